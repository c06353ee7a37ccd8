// What the program keeps of files it reads again and again (the index of a
// reply file): one entry per file name. A kept index stands for its file
// only while the file has the identity it had when the index's bytes were
// read and that reading is proven (file_identity.h); any other file of that
// name is read afresh. The indexes together stay within a memory budget:
// past it the least recently used are dropped.
//
// A name read once gets an entry without an index, so that an index is only
// built for a file that is read a second time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_identity.h"

namespace murlo {

// An index of one file's bytes, kept by a FileIndexStore.
class FileIndex {
 public:
  virtual ~FileIndex() = default;
  // The memory it holds, in bytes.
  virtual std::size_t MemoryBytes() const = 0;
};

class FileIndexStore {
 public:
  // Enough for the indexes of the general reply files of packs of 100 000
  // blocks and every topic file beside them.
  static constexpr std::size_t kDefaultBudget = 8u << 20;
  // Names remembered at most (with or without an index).
  static constexpr std::size_t kMaxEntries = 4096;

  // 0 keeps nothing: every file is read afresh. Drops what no longer fits.
  void SetBudget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  // What the kept indexes hold, in bytes.
  std::size_t MemoryBytes() const { return used_; }

  // The entry of a name: what the store knows of it.
  struct Entry;
  // The entry of `path`, null when the name was never read.
  Entry* Lookup(std::string_view path);
  // The index of `entry` when it stands for a file of `identity`: the same
  // identity, and a proven reading. Null otherwise (or for a null entry).
  FileIndex* IndexFor(Entry* entry, const FileIdentity& identity);
  // The index of `entry`, whatever file it stands for (null if none).
  static const FileIndex* KeptIndex(const Entry* entry);
  // Whether an index of the file of `identity` was refused for `entry` as
  // too large for the budget: it is not built again for the same identity.
  bool Refused(const Entry* entry, const FileIdentity& identity) const;

  // Notes that `path` was read without keeping an index.
  void NoteRead(std::string_view path);
  // Notes that no index of the file of `identity` fits the budget.
  void NoteRefused(std::string_view path, const FileIdentity& identity);
  // Keeps `index` of the file of `identity` under `path`, its bytes read
  // from `readStartNs` on; drops the least recently used other indexes while
  // over the budget. Returns the index, which the store owns; null (and the
  // index dropped, the file noted as refused) when it alone exceeds the budget.
  FileIndex* Keep(std::string_view path, const FileIdentity& identity, int64_t readStartNs,
                  std::unique_ptr<FileIndex> index);

  // How many indexes were found standing for their file, and how many kept.
  uint64_t found() const { return found_; }
  uint64_t kept() const { return kept_; }

  // Whether a reading of a file of `identity` from `readStartNs` on is
  // proven (file_identity.h), with the store's window.
  bool Proven(const FileIdentity& identity, int64_t readStartNs) const;

  // For tests: every file timestamp read as whole seconds, as a coarse file
  // system keeps them (edits that leave the identity as it was); and the
  // window after a change within which a reading is unproven (0: proven
  // from the next nanosecond on, as fine timestamps allow).
  void SetWholeSecondTimestamps(bool whole) { wholeSeconds_ = whole; }
  void SetRacyWindow(int64_t windowNs) { racyWindowNs_ = windowNs; }

 private:
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
      return std::hash<std::string_view>{}(path);
    }
  };

  FileIdentity AsKept(const FileIdentity& identity) const;
  Entry& EntryFor(std::string_view path);
  void DropIndex(Entry& entry);
  // Drops least recently used indexes (other than `keep`) while over budget.
  void FitBudget(const Entry* keep);

  std::unordered_map<std::string, Entry, PathHash, std::equal_to<>> entries_;
  std::size_t budget_ = kDefaultBudget;
  std::size_t used_ = 0;
  uint64_t uses_ = 0;
  uint64_t found_ = 0;
  uint64_t kept_ = 0;
  bool wholeSeconds_ = false;
  int64_t racyWindowNs_ = kRacyWindowNs;
};

struct FileIndexStore::Entry {
  FileIdentity identity;
  int64_t readStartNs = 0;
  std::unique_ptr<FileIndex> index;
  bool refused = false;
  uint64_t lastUse = 0;
};

}  // namespace murlo
