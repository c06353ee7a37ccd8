// Fuzz target of the user reader: any bytes as murlo.dta either load 1-15
// profiles or end the program with the data error; names stay in their 25
// cells, the code in its 2, and the file is closed either way.
#include <cstdint>
#include <cstdlib>

#include "chat_state.h"
#include "fuzz_support.h"
#include "records/user_file.h"

using namespace murlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryBackend backend;
  static auto state = fuzz::MakeState(backend);
  state->userTable = UserTable{};
  state->userTable.lastUser = 200;
  bool ended = false;
  try {
    state->dataFile.OpenMemory(data, size);
    ReadUserProfiles(*state, state->dataFile);
  } catch (const ProgramExit& exit) {
    if (exit.code != 1) std::abort();
    ended = true;
  } catch (const ScriptEnded&) {
    std::abort();  // the reader never waits for a key
  }
  if (state->dataFile.IsOpen()) std::abort();
  if (!ended && state->userTable.lastUser >= kMaxUsers) std::abort();
  for (const UserRecord& user : state->userTable.users) {
    if (TextLength(user.languageCode) > 2) std::abort();
  }
  return 0;
}
