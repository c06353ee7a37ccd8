// The identity of a file as the system keeps it: which file it is (device
// and inode), its size, and when its bytes and its inode last changed, to
// the nanosecond. Whatever is kept of a file's bytes between two readings
// (an index) stands for the file only while the file's identity is the one
// it had when those bytes were read, and only when that reading came late
// enough after the file's last change: timestamps can be coarse (whole
// seconds, or two) or set late, so a change made within a couple of seconds
// of the reading could leave the identity as it was. Such a reading is
// unproven and must not be trusted later (git's rule for racy timestamps).
#pragma once

#include <cstdint>

struct stat;

namespace murlo {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = -1;  // -1: no file (not found, not a regular file, in memory)
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;

  bool Known() const { return size >= 0; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// How long after a file's last change a reading of it counts as proven:
// timestamps of whole seconds, or of two, or set a little late.
constexpr int64_t kRacyWindowNs = 2'000'000'000;

FileIdentity IdentityOfStat(const struct stat& info);

// The identity of the regular file that TextFile::OpenRead(path) would open,
// found by the same lookup of its name (as written, else case-insensitively);
// unknown when there is none. One call to the system when the name exists as
// written.
FileIdentity IdentityOfPath(const char* path);

// The wall clock that file timestamps are set from, in nanoseconds.
int64_t FileClockNow();

// Whether bytes of the file read from `readStartNs` on are, for as long as
// the identity stays `identity`, those of any later reading: the reading
// began more than `windowNs` after the file's last change.
bool ReadingProven(const FileIdentity& identity, int64_t readStartNs,
                   int64_t windowNs = kRacyWindowNs);

}  // namespace murlo
