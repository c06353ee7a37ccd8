// Which way a reply file is read. A kept index is trusted only when the
// store finds it standing for the file (the same identity, a proven
// reading); an index that holds the file's bytes is checked by the file's
// identity alone, read by name without opening the file, and searched in
// memory. An index is built only from a reading that is proven already: a
// file changed within the last couple of seconds is scanned, every time,
// until its change is old enough.
#include "conversation/reply_file_reading.h"

#include <memory>

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "conversation/reply_block_reader.h"
#include "conversation/reply_index.h"
#include "platform/console.h"

namespace murlo {

namespace {

// Searches through `index`: in its bytes when it holds them, else in the
// open file it was built from. Leaves the handle closed.
int ReadThroughIndex(ChatState& state, const ReplyIndex& index, const MatchLine& line) {
  TextFile& file = state.dataFile;
  if (index.HoldsBytes()) file.OpenDeliveredBytes(index.Bytes().data(), index.Bytes().size());
  const int offered = ReadIndexedReplyBlock(state, file, index, line);
  file.Close();
  return offered;
}

// The index of `entry` when it holds the file's bytes and stands for the
// file found under `path` now.
const ReplyIndex* KeptBytes(FileIndexStore& store, FileIndexStore::Entry* entry, const char* path) {
  const auto* kept = dynamic_cast<const ReplyIndex*>(FileIndexStore::KeptIndex(entry));
  if (kept == nullptr || !kept->HoldsBytes()) return nullptr;
  return store.IndexFor(entry, IdentityOfPath(path)) == kept ? kept : nullptr;
}

}  // namespace

int ReadReplyFile(ChatState& state, const char* path, const MatchLine& line) {
  FileIndexStore& store = state.fileIndexes;
  FileIndexStore::Entry* entry = store.Lookup(path);
  if (const ReplyIndex* index = KeptBytes(store, entry, path)) {
    if (state.trace) state.trace->ReplyFileOpened(path, true);
    return ReadThroughIndex(state, *index, line);
  }

  TextFile& file = state.dataFile;
  const bool opened = file.OpenRead(path) == 0;
  if (state.trace) state.trace->ReplyFileOpened(path, opened);
  if (!opened) return -1;
  const FileIdentity identity = file.Identity();
  if (const auto* index = dynamic_cast<const ReplyIndex*>(store.IndexFor(entry, identity))) {
    return ReadThroughIndex(state, *index, line);
  }

  const int64_t readStart = FileClockNow();
  const bool build = store.budget() > 0 && entry != nullptr && !store.Refused(entry, identity) &&
                     store.Proven(identity, readStart);
  if (build) {
    auto built = std::make_unique<ReplyIndex>();
    const bool keepBytes = identity.size <= static_cast<int64_t>(ReplyIndex::kKeptBytesLimit);
    if (built->Build(file, keepBytes, store.budget())) {
      if (const auto* index = static_cast<const ReplyIndex*>(
              store.Keep(path, identity, readStart, std::move(built)))) {
        return ReadThroughIndex(state, *index, line);
      }
    } else if (StopRequested()) {
      file.Close();  // the break key or the end signal acts at the next write
      return -1;
    } else {
      store.NoteRefused(path, identity);
    }
    file.SeekTo(0);
  } else {
    store.NoteRead(path);
  }
  const int offered = ReadReplyBlock(state, file, line);
  file.Close();
  return offered;
}

}  // namespace murlo
