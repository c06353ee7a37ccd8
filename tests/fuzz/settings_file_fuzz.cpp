// Fuzz target of the settings reader: any bytes as murlo.ini must read
// within bounds, without a hang, to a typing delay of 0-500 and a program
// directory that ends with a NUL inside its cells.
#include <cstdint>
#include <cstdlib>

#include "chat_state.h"
#include "fuzz_support.h"
#include "records/settings_file.h"

using namespace murlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryBackend backend;
  static auto state = fuzz::MakeState(backend);
  state->settings = Settings{};
  try {
    state->dataFile.OpenMemory(data, size);
    ReadSettingsLines(*state, state->dataFile);
    state->dataFile.Close();
  } catch (const ProgramExit&) {
  } catch (const ScriptEnded&) {
  }
  const Settings& s = state->settings;
  if (s.typeRate < 0 || s.typeRate > 500) std::abort();
  if (TextLength(s.programDirectory) > kDirectoryLength) std::abort();
  return 0;
}
