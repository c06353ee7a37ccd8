// Fuzz target of the language pack readers: any bytes as a Language file, a
// topic table file and a fallback file. The readers must stop at every bound
// and at the end of the data, and leave every name and file name terminated.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "chat_state.h"
#include "language/language_pack.h"

namespace {

template <std::size_t N>
void RequireTerminated(const char (&cells)[N]) {
  if (murlo::TextLength(cells) >= N) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  auto pack = std::make_unique<LanguagePack>();
  TextFile file;

  file.OpenMemory(data, size);
  ReadLanguageNames(file, *pack);
  for (auto& name : pack->weekdayNames) RequireTerminated(name);
  for (int month = 1; month <= 12; ++month) RequireTerminated(pack->monthNames[month]);

  file.OpenMemory(data, size);
  int16_t lastTopic = ReadTopicTable(file, *pack);
  if (lastTopic < -1 || lastTopic > kTopicRows - 2) std::abort();
  for (int row = 0; row <= lastTopic; ++row) {
    RequireTerminated(pack->topics[row].fileName);
    IsSafeBaseName(pack->topics[row].fileName);
  }

  file.OpenMemory(data, size);
  if (CountReplyLines(file) < 0) std::abort();
  return 0;
}
