// File identities from stat, and the rule that proves a reading.
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/text_file.h"

namespace murlo {

namespace {

int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// What OpenRegularFile opens: a regular file of at most kMaxReadBytes.
FileIdentity IdentityIfOpened(const struct stat& info) {
  if (!S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > kMaxReadBytes) {
    return FileIdentity{};
  }
  return IdentityOfStat(info);
}

}  // namespace

FileIdentity IdentityOfStat(const struct stat& info) {
  FileIdentity identity;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<int64_t>(info.st_size);
  identity.modifiedNs = Nanoseconds(info.st_mtim);
  identity.changedNs = Nanoseconds(info.st_ctim);
  return identity;
}

FileIdentity IdentityOfPath(const char* path) {
  // As OpenRead: the name as written, and only a name that does not exist
  // looked up case-insensitively.
  struct stat info;
  if (::stat(path, &info) == 0) return IdentityIfOpened(info);
  if (errno != ENOENT) return FileIdentity{};
  char resolved[1024];
  if (!ResolveFileName(path, resolved, sizeof resolved)) return FileIdentity{};
  return ::stat(resolved, &info) == 0 ? IdentityIfOpened(info) : FileIdentity{};
}

int64_t FileClockNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

bool ReadingProven(const FileIdentity& identity, int64_t readStartNs, int64_t windowNs) {
  const int64_t lastChange =
      identity.modifiedNs > identity.changedNs ? identity.modifiedNs : identity.changedNs;
  return identity.Known() && readStartNs - lastChange > windowNs;
}

}  // namespace murlo
