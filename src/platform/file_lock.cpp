// File locks (see file_lock.h). flock() locks belong to the open file, so
// they end with its descriptor, also when the program is killed.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/console.h"
#include "platform/text_file.h"

namespace murlo {

namespace {

constexpr int kRetryMs = 2;  // between tries while another program holds the lock

}  // namespace

bool LockDescriptor(int fd, int timeoutMs) {
  for (int waited = 0;; waited += kRetryMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (waited >= timeoutMs || StopRequested()) return false;
    const timespec pause{0, kRetryMs * 1'000'000L};
    ::nanosleep(&pause, nullptr);
  }
}

bool FileLock::Acquire(const char* path, int timeoutMs) {
  Release();
  // Beside the files it guards, whose directory may be spelt otherwise too.
  char resolved[1024];
  if (!ResolveFileName(path, resolved, sizeof resolved)) return false;
  // A lock file that cannot be written (a read-only folder) can still be locked.
  int fd = ::open(resolved, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  if (!LockDescriptor(fd, timeoutMs)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool FileLock::AcquireBeside(const char* dataPath, const char* lockName, int timeoutMs) {
  char path[1024];
  if (!ReplacedFileName(dataPath, path, sizeof path)) return false;
  const char* slash = std::strrchr(path, '/');
  const std::size_t kept = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
  const std::size_t length = std::strlen(lockName);
  if (kept + length + 1 > sizeof path) return false;
  std::memcpy(path + kept, lockName, length + 1);
  return Acquire(path, timeoutMs);
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // ends the lock
  fd_ = -1;
}

}  // namespace murlo
