// The kept indexes: found by name, checked by identity, dropped by age.
#include "platform/file_index_store.h"

namespace murlo {

namespace {

constexpr int64_t kSecondNs = 1'000'000'000;

// Rounds down, also below zero, where % alone would round towards zero: 1'500'000'000 gives
// 1'000'000'000, and -1 gives -1'000'000'000.
int64_t WholeSeconds(int64_t ns) {
  return ns - ((ns % kSecondNs) + kSecondNs) % kSecondNs;
}

}  // namespace

void FileIndexStore::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  // With null no index is spared. The entries themselves stay, so their names still count as read.
  FitBudget(nullptr);
}

FileIdentity FileIndexStore::AsKept(const FileIdentity& identity) const {
  if (!wholeSeconds_) return identity;
  FileIdentity coarse = identity;
  coarse.modifiedNs = WholeSeconds(identity.modifiedNs);
  coarse.changedNs = WholeSeconds(identity.changedNs);
  return coarse;
}

FileIndexStore::Entry* FileIndexStore::Lookup(std::string_view path) {
  auto found = entries_.find(path);
  return found == entries_.end() ? nullptr : &found->second;
}

// At the limit this erases another entry, so an Entry pointer obtained earlier from Lookup may
// dangle afterwards.
FileIndexStore::Entry& FileIndexStore::EntryFor(std::string_view path) {
  if (Entry* entry = Lookup(path)) return *entry;
  if (entries_.size() >= kMaxEntries) {
    // The name least recently used goes, with its index.
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    // Must come before the erase, which would free the index but leave its bytes counted in used_.
    DropIndex(oldest->second);
    entries_.erase(oldest);
  }
  return entries_.emplace(std::string(path), Entry{}).first->second;
}

void FileIndexStore::DropIndex(Entry& entry) {
  // Relies on MemoryBytes still giving the figure that Keep added; a different one would leave
  // used_ wrong, and it is unsigned.
  if (entry.index) used_ -= entry.index->MemoryBytes();
  entry.index.reset();
}

void FileIndexStore::FitBudget(const Entry* keep) {
  while (used_ > budget_) {
    Entry* oldest = nullptr;
    for (auto& [path, entry] : entries_) {
      if (&entry == keep || !entry.index) continue;
      if (oldest == nullptr || entry.lastUse < oldest->lastUse) oldest = &entry;
    }
    if (oldest == nullptr) break;
    DropIndex(*oldest);
  }
}

FileIndex* FileIndexStore::IndexFor(Entry* entry, const FileIdentity& identity) {
  if (entry == nullptr || !entry->index || !identity.Known()) return nullptr;
  const FileIdentity kept = AsKept(identity);
  // The window is strict: with two seconds, a change at 10 s and a reading begun at 12 s is still
  // unproven. The entry's start time was already rounded by Keep if whole seconds were on.
  if (!(entry->identity == kept) || !ReadingProven(kept, entry->readStartNs, racyWindowNs_)) {
    return nullptr;
  }
  entry->lastUse = ++uses_;
  ++found_;
  return entry->index.get();
}

bool FileIndexStore::Proven(const FileIdentity& identity, int64_t readStartNs) const {
  const FileIdentity kept = AsKept(identity);
  // The start is rounded like the timestamps. With whole seconds and a window of 0, a change at
  // 5.2 s read from 5.9 s compares 5 with 5 and stays unproven.
  return ReadingProven(kept, wholeSeconds_ ? WholeSeconds(readStartNs) : readStartNs,
                       racyWindowNs_);
}

const FileIndex* FileIndexStore::KeptIndex(const Entry* entry) {
  return entry != nullptr ? entry->index.get() : nullptr;
}

bool FileIndexStore::Refused(const Entry* entry, const FileIdentity& identity) const {
  return entry != nullptr && entry->refused && entry->identity == AsKept(identity);
}

void FileIndexStore::NoteRead(std::string_view path) {
  if (budget_ == 0) return;
  EntryFor(path).lastUse = ++uses_;
}

void FileIndexStore::NoteRefused(std::string_view path, const FileIdentity& identity) {
  if (budget_ == 0) return;
  Entry& entry = EntryFor(path);
  // The old index has to go before the identity is replaced, or IndexFor could return it for a
  // file it was not built from.
  DropIndex(entry);
  entry.identity = AsKept(identity);
  entry.refused = true;
  entry.lastUse = ++uses_;
}

FileIndex* FileIndexStore::Keep(std::string_view path, const FileIdentity& identity,
                                int64_t readStartNs, std::unique_ptr<FileIndex> index) {
  if (!index || !identity.Known()) return nullptr;
  // Checked first so that FitBudget below can always succeed by dropping other indexes only.
  if (index->MemoryBytes() > budget_) {
    NoteRefused(path, identity);
    return nullptr;
  }
  Entry& entry = EntryFor(path);
  DropIndex(entry);
  entry.identity = AsKept(identity);
  entry.readStartNs = wholeSeconds_ ? WholeSeconds(readStartNs) : readStartNs;
  entry.refused = false;
  entry.lastUse = ++uses_;
  // Counted before the move, which leaves `index` null.
  used_ += index->MemoryBytes();
  entry.index = std::move(index);
  ++kept_;
  FitBudget(&entry);
  return entry.index.get();
}

}  // namespace murlo
