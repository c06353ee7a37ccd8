// Fuzz target of SearchReplyFile over an arbitrary reply file. The input is a
// flag byte, the person's line up to the first LF, and the rest as the reply
// file. The block reader runs on the bytes in memory, whole and served a few
// bytes at a time (the two must agree), then the whole search runs on them
// written to a file, typing through the reply interpreter on the memory
// backend. Every search must end, close the file, and leave the offered rows
// and the pattern line terminated within their cells.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_block_reader.h"
#include "conversation/reply_matching.h"
#include "fuzz_support.h"

namespace {

std::unique_ptr<murlo::ChatState> MakeState(murlo::MemoryBackend& backend, uint8_t flags,
                                            std::string_view line) {
  using namespace murlo;
  auto state = fuzz::MakeState(backend);
  state->console.SetWindow(1, 3, 80, 23);
  AssignText(state->inputLine.cells, line.substr(0, kInputCells - 1));
  state->userTable.users[0].sex = (flags & 1) ? 'F' : 'M';
  state->barMode = (flags & 2) != 0;
  AssignText(state->captureSlots.barText, (flags & 4) ? "||" : "|pets|");
  AssignText(state->languageDirectory, fuzz::ScratchDirectory());
  AssignText(state->replyFileName, "Resource");
  AssignText(state->activeLanguageCode, "en");
  state->lineKind = 'N';
  for (int month = 1; month <= 12; ++month) AssignText(state->languagePack.monthNames[month], "M");
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  const std::string_view bytes =
      end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

  {
    MemoryBackend backend;
    auto state = MakeState(backend, flags, line);
    TextFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    const int offered = ReadReplyBlock(*state, file);
    if (offered < -1 || offered > kOfferedRows) std::abort();
    if (offered >= 0 && state->barMode) std::abort();
    if (state->patternLine[sizeof state->patternLine - 1] != '\0') std::abort();
    for (int row = 0; row < offered; ++row) {
      if (TextLength(state->responseBuffer.rows[row]) >= kReplyCells) std::abort();
    }

    // The same bytes served a few at a time, as refills of a file on disk
    // come: the same block, rows and captures.
    MemoryBackend chunkedBackend;
    auto chunked = MakeState(chunkedBackend, flags, line);
    file.OpenMemoryInChunks(bytes.data(), bytes.size(), 1 + (flags >> 3));
    if (ReadReplyBlock(*chunked, file) != offered) std::abort();
    for (int row = 0; row < offered; ++row) {
      if (TextView(chunked->responseBuffer.rows[row]) !=
          TextView(state->responseBuffer.rows[row])) {
        std::abort();
      }
    }
    if (std::memcmp(&chunked->captureSlots, &state->captureSlots, sizeof state->captureSlots) !=
        0) {
      std::abort();
    }
  }

  const std::string path = fuzz::ScratchDirectory() + "Resource.enN";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);

  MemoryBackend backend;
  backend.Type("ab");  // keys for a few wait codes
  auto state = MakeState(backend, flags, line);
  try {
    SearchReplyFile(*state);
  } catch (const ProgramExit&) {
  } catch (const ScriptEnded&) {
  }
  if (state->dataFile.IsOpen()) std::abort();
  return 0;
}
