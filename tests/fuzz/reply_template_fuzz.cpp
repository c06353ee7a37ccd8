// Fuzz target of the reply template interpreter. The input is split at LF
// bytes: the first byte picks the candidate count, then come the candidate
// rows, the ten numbered phrases, the star phrase and the first name. Every
// row is typed on the memory backend with the log off; the quit code and a
// key wait with no key left end a run as they would in a test.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_template.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  MemoryBackend backend;
  auto state = fuzz::MakeState(backend);
  state->console.SetWindow(1, 3, 80, 23);
  state->settings.typeRate = static_cast<int16_t>(data[0] & 3);
  const int16_t count = static_cast<int16_t>(1 + data[0] % kReplyRows);
  backend.Type("ab");  // keys for a few ~~W codes

  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  auto next = [&rest] { return fuzz::NextPart(rest); };
  for (int row = 0; row < count; ++row) {
    AssignText(state->responseBuffer.rows[row], next().substr(0, kReplyCells - 1));
  }
  for (auto& phrase : state->captureSlots.numbered) AssignText(phrase, next());
  AssignText(state->captureSlots.starPhrase, next());
  AssignText(state->userTable.users[0].firstName, next());
  for (int month = 1; month <= 12; ++month) AssignText(state->languagePack.monthNames[month], "M");

  try {
    TypeReply(*state, count);
  } catch (const ProgramExit&) {
  } catch (const ScriptEnded&) {
  }
  if (TextLength(state->captureSlots.barText) >= sizeof state->captureSlots.barText) std::abort();
  uint8_t nav = state->navCode;
  if (nav != 0 && nav != kNavClear && nav != kNavMainMenu) std::abort();
  return 0;
}
