// Advisory locks (flock) between the programs that share a program
// directory: around a save's read, check and write of a data file, and around
// each append to the log.
//
// A lock is waited for a bounded time only, so that a program stopped while
// it holds one cannot hold up the others for ever; a pending break key or end
// signal ends the wait at once.
#pragma once

namespace murlo {

// Takes the exclusive lock of the open file `fd`, waiting at most
// `timeoutMs`; returns whether it is held.
bool LockDescriptor(int fd, int timeoutMs);

// The lock of a lock file, created when missing (and never removed: removing
// it would let two programs hold locks on two different files of one name).
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Opens `path` and takes its lock; false when the file cannot be opened
  // or the lock is not had within `timeoutMs`.
  bool Acquire(const char* path, int timeoutMs);
  // The same for the lock file `lockName` beside the file that a save of
  // `dataPath` replaces (through its links), so that programs reaching one
  // file through links of their own share its lock.
  bool AcquireBeside(const char* dataPath, const char* lockName, int timeoutMs);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace murlo
