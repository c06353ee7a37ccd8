// Byte-level text files. Reading streams through one fixed buffer, so the
// cost in memory is the same for a 50-byte and a 50-megabyte file, and every
// read stops at the end of the data: nothing here can run past a buffer or
// wait for bytes that never come. A byte 26 ends the file wherever it stands:
// the data is cut at the first one as it arrives, so the readers below only
// look for the end of the data. Lines are found with memchr over the buffer
// rather than byte by byte; a line split by a refill is finished after it.
#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/file_lock.h"

namespace murlo {

namespace {

constexpr int kAppendLockWaitMs = 1000;

bool Exists(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0;
}

bool CopyInto(const char* text, char* out, std::size_t outSize) {
  std::size_t length = std::strlen(text);
  if (length + 1 > outSize) return false;
  std::memcpy(out, text, length + 1);
  return true;
}

// Follows `path` through symbolic links to the name of the file they lead to
// (which need not exist yet); a relative link is taken from the directory of
// the link. False when a name does not fit or the links go round in a loop.
bool FollowLinks(const char* path, char* out, std::size_t outSize) {
  if (!CopyInto(path, out, outSize)) return false;
  constexpr int kMostLinks = 40;  // as the kernel allows in one path
  for (int followed = 0; followed < kMostLinks; ++followed) {
    struct stat info;
    if (::lstat(out, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[1024];
    const ssize_t length = ::readlink(out, link, sizeof link - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link - 1) return false;
    link[length] = '\0';
    const char* slash = std::strrchr(out, '/');
    const std::size_t kept = link[0] == '/' || slash == nullptr
                                 ? 0
                                 : static_cast<std::size_t>(slash - out) + 1;
    if (kept + static_cast<std::size_t>(length) + 1 > outSize) return false;
    std::memcpy(out + kept, link, static_cast<std::size_t>(length) + 1);
  }
  return false;
}

// The name of `path` with its last component matched case-insensitively in
// its directory, which exists as written (see ResolveFileName).
bool ResolveLastComponent(const char* path, char* out, std::size_t outSize) {
  if (!CopyInto(path, out, outSize)) return false;
  if (path[0] == '\0' || Exists(path)) return true;
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  if (*base == '\0') return true;
  // The usual other spellings first, the name all in lower case and all in
  // upper case: a look at each is much cheaper than reading the directory.
  const std::size_t prefix = static_cast<std::size_t>(base - path);
  for (const bool upper : {false, true}) {
    bool changed = false;
    for (std::size_t i = prefix; out[i] != '\0'; ++i) {
      const char c = path[i];
      const char wanted = upper ? (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c)
                                : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
      changed |= wanted != c;
      out[i] = wanted;
    }
    if (changed && Exists(out)) return true;
  }
  CopyInto(path, out, outSize);
  char directory[1024];
  if (slash) {
    std::size_t length = static_cast<std::size_t>(slash - path) + 1;
    if (length + 1 > sizeof directory) return true;
    std::memcpy(directory, path, length);
    directory[length] = '\0';
  } else {
    std::strcpy(directory, ".");
  }
  DIR* listing = ::opendir(directory);
  if (listing == nullptr) return true;
  while (const dirent* entry = ::readdir(listing)) {
    if (::strcasecmp(entry->d_name, base) != 0) continue;
    std::size_t nameLength = std::strlen(entry->d_name);
    if (prefix + nameLength + 1 <= outSize) {
      std::memcpy(out + prefix, entry->d_name, nameLength + 1);
    }
    break;
  }
  ::closedir(listing);
  return true;
}

}  // namespace

bool ResolveFileName(const char* path, char* out, std::size_t outSize) {
  if (!CopyInto(path, out, outSize)) return false;
  if (path[0] == '\0' || Exists(path)) return true;
  // A directory of the path may be spelt otherwise too ("DATA/" for "Data/"):
  // it is resolved first, from the nearest one that exists down.
  const char* slash = std::strrchr(path, '/');
  char directory[1024];
  const std::size_t length = slash != nullptr ? static_cast<std::size_t>(slash - path) : 0;
  if (length > 0 && length < sizeof directory) {
    std::memcpy(directory, path, length);
    directory[length] = '\0';
    char resolved[1024];
    if (!Exists(directory) && ResolveFileName(directory, resolved, sizeof resolved) &&
        std::strcmp(resolved, directory) != 0 && Exists(resolved)) {
      const std::size_t resolvedLength = std::strlen(resolved);
      if (resolvedLength + std::strlen(slash) + 1 > sizeof directory) return true;
      std::memcpy(directory, resolved, resolvedLength);
      std::strcpy(directory + resolvedLength, slash);
      return CopyInto(directory, out, outSize) && ResolveLastComponent(directory, out, outSize);
    }
  }
  return ResolveLastComponent(path, out, outSize);
}

bool ReplacedFileName(const char* path, char* out, std::size_t outSize) {
  char named[1024];
  return ResolveFileName(path, named, sizeof named) && FollowLinks(named, out, outSize);
}

int OpenRegularFile(const char* path, FileIdentity* identity) {
  // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  int refused = 0;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    refused = EISDIR;
  else if (static_cast<uint64_t>(info.st_size) > kMaxReadBytes)
    refused = EFBIG;
  if (refused == 0) {
    if (identity != nullptr) *identity = IdentityOfStat(info);
    return fd;
  }
  ::close(fd);
  errno = refused;
  return -1;
}

// --- TextFile ------------------------------------------------------------

int TextFile::OpenRead(const char* path) {
  Close();
  // The name as written first: only a name that does not exist is looked up
  // case-insensitively, which spares the usual open a second walk of its path.
  int fd = OpenRegularFile(path, &identity_);
  if (fd < 0 && errno == ENOENT) {
    char resolved[1024];
    if (!ResolveFileName(path, resolved, sizeof resolved)) return ENAMETOOLONG;
    fd = OpenRegularFile(resolved, &identity_);
  }
  if (fd < 0) return errno != 0 ? errno : ENOENT;
  fd_ = fd;
  open_ = true;
  return 0;
}

void TextFile::OpenMemory(const void* bytes, std::size_t size) {
  OpenDeliveredBytes(bytes, size);
  CutAtEndMark();
}

void TextFile::OpenDeliveredBytes(const void* bytes, std::size_t size) {
  Close();
  memory_ = true;
  open_ = true;
  // No bytes at all (an empty view has no data pointer) reads as an empty
  // file; the buffer never points at null, which memchr and memcpy refuse.
  buffer_ = bytes != nullptr ? static_cast<const uint8_t*>(bytes) : storage_;
  limit_ = bytes != nullptr ? size : 0;
}

void TextFile::OpenMemoryInChunks(const void* bytes, std::size_t size, std::size_t chunkSize) {
  Close();
  open_ = true;
  memoryNext_ = static_cast<const uint8_t*>(bytes);
  memoryLeft_ = memoryNext_ != nullptr ? size : 0;
  memoryStart_ = memoryNext_;
  memorySize_ = memoryLeft_;
  chunkSize_ = std::clamp<std::size_t>(chunkSize, 1, kBufferSize);
}

void TextFile::Close() {
  if (open_) consumedTotal_ += ConsumedHere();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
  memory_ = false;
  ended_ = false;
  interrupted_ = false;
  buffer_ = storage_;
  position_ = 0;
  limit_ = 0;
  consumedBefore_ = 0;
  consumedBeforeSeek_ = 0;
  seekedTo_ = 0;
  nextReadSize_ = kBufferSize;
  memoryNext_ = nullptr;
  memoryLeft_ = 0;
  memoryStart_ = nullptr;
  memorySize_ = 0;
  chunkSize_ = 0;
  identity_ = FileIdentity{};
}

void TextFile::SeekTo(uint64_t offset) {
  if (!open_) return;
  consumedBeforeSeek_ = ConsumedHere();
  if (offset >= consumedBefore_ && offset <= consumedBefore_ + limit_) {
    position_ = static_cast<std::size_t>(offset - consumedBefore_);
  } else if (memory_) {
    position_ = limit_;  // past the end of the bytes
  } else {
    // The buffer is dropped; the next refill reads from `offset`.
    bool placed = true;
    if (chunkSize_ > 0) {
      const std::size_t start = static_cast<std::size_t>(std::min<uint64_t>(offset, memorySize_));
      memoryNext_ = memoryStart_ + start;
      memoryLeft_ = memorySize_ - start;
    } else {
      placed = ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }
    consumedBefore_ = offset;
    position_ = 0;
    limit_ = 0;
    ended_ = !placed;  // a place the system refuses ends the reading
    nextReadSize_ = kSeekReadSize;
  }
  seekedTo_ = Offset();
}

std::size_t TextFile::ReadBytes(void* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && !AtEnd()) {
    const std::size_t take = std::min(limit_ - position_, count - done);
    std::memcpy(static_cast<uint8_t*>(out) + done, buffer_ + position_, take);
    position_ += take;
    done += take;
  }
  return done;
}

void TextFile::CutAtEndMark() {
  if (const void* mark = std::memchr(buffer_, kEndOfFileMark, limit_)) {
    limit_ = static_cast<std::size_t>(static_cast<const uint8_t*>(mark) - buffer_);
    ended_ = true;  // nothing after the mark is ever read
  }
}

bool TextFile::Refill() {
  if (ended_ || memory_ || !open_) return false;
  consumedBefore_ += limit_;
  position_ = 0;
  limit_ = 0;
  // One look at the flags per buffer: nothing the readers would notice.
  if (StopRequested()) interrupted_ = true;
  if (interrupted_ || consumedBefore_ >= kMaxReadBytes) {
    ended_ = true;
    return false;
  }
  if (chunkSize_ > 0) {
    const std::size_t count = std::min(chunkSize_, memoryLeft_);
    if (count > 0) std::memcpy(storage_, memoryNext_, count);
    memoryNext_ += count;
    memoryLeft_ -= count;
    limit_ = count;
  } else {
    // After a seek a page; else the buffer's size; never past the limit.
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<uint64_t>(nextReadSize_, kMaxReadBytes - consumedBefore_));
    nextReadSize_ = kBufferSize;
    for (;;) {
      ssize_t count = ::read(fd_, storage_, wanted);
      if (count > 0) {
        limit_ = static_cast<std::size_t>(count);
        break;
      }
      if (count < 0 && errno == EINTR) continue;
      break;  // end of file, or a read error: both end the reading
    }
  }
  CutAtEndMark();
  if (limit_ == 0) ended_ = true;
  return limit_ > 0;
}

int TextFile::ReadTextAcrossRefills(char* out, int maxCount) {
  int count = 0;
  while (count < maxCount) {
    if (position_ == limit_ && !Refill()) break;
    const uint8_t* start = buffer_ + position_;
    std::size_t span = limit_ - position_;
    if (span > static_cast<std::size_t>(maxCount - count))
      span = static_cast<std::size_t>(maxCount - count);
    const void* cr = std::memchr(start, 13, span);
    const std::size_t taken =
        cr ? static_cast<std::size_t>(static_cast<const uint8_t*>(cr) - start) : span;
    std::memcpy(out + count, start, taken);
    count += static_cast<int>(taken);
    position_ += taken;
    if (cr) break;
  }
  return count;
}

void TextFile::SkipLine() {
  for (;;) {
    if (position_ == limit_ && !Refill()) return;
    const void* cr = std::memchr(buffer_ + position_, 13, limit_ - position_);
    if (cr == nullptr) {
      position_ = limit_;
      continue;
    }
    position_ = static_cast<std::size_t>(static_cast<const uint8_t*>(cr) - buffer_) + 1;
    if (!AtEnd() && buffer_[position_] == 10) ++position_;
    return;
  }
}

bool TextFile::SkipLineComparing(std::string_view line) {
  for (std::size_t i = 0;; ++i) {
    if (AtEnd()) return i == line.size();
    const uint8_t c = buffer_[position_];
    if (c == 13) {
      SkipLine();
      return i == line.size();
    }
    if (i >= line.size() || c != static_cast<uint8_t>(line[i])) {
      SkipLine();
      return false;
    }
    ++position_;
  }
}

bool TextFile::SkipPastLineSearching(std::string_view line) {
  // An empty line, or one that begins with the LF that may follow a CR,
  // cannot be told from the bytes around it: tested line by line.
  if (line.empty() || line[0] == 10) {
    while (!AtEnd()) {
      if (SkipLineComparing(line)) return true;
    }
    return false;
  }
  const uint8_t first = static_cast<uint8_t>(line[0]);
  const std::size_t length = line.size();
  for (;;) {
    if (position_ == limit_ && !Refill()) return false;
    // position_ is a line start. A line begins there, after a CR, or after a
    // CR and its LF; only such places holding the line's first byte are
    // looked at, and a whole line in the buffer is compared in place.
    const std::size_t lineStart = position_;
    std::size_t from = position_;
    bool handedOver = false;
    while (const void* hit = std::memchr(buffer_ + from, first, limit_ - from)) {
      const std::size_t p = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - buffer_);
      from = p + 1;
      if (!StartsLine(p, lineStart)) continue;
      if (p + length >= limit_) {
        // Its end lies beyond the buffer: compared as the data comes.
        position_ = p;
        if (SkipLineComparing(line)) return true;
        handedOver = true;
        break;
      }
      if (buffer_[p + length] == 13 && SameBytes(buffer_ + p, line)) {
        position_ = p + length + 1;
        if (!AtEnd() && buffer_[position_] == 10) ++position_;
        return true;
      }
    }
    if (handedOver) continue;
    // No line of the buffer is the one looked for: go on at the start of its
    // last line, or past the one line that runs on beyond the buffer.
    const void* lastCr = ::memrchr(buffer_ + lineStart, 13, limit_ - lineStart);
    if (lastCr == nullptr) {
      SkipLine();
      continue;
    }
    position_ = static_cast<std::size_t>(static_cast<const uint8_t*>(lastCr) - buffer_) + 1;
    if (!AtEnd() && buffer_[position_] == 10) ++position_;
  }
}

bool TextFile::ReadNumber(int64_t* value) {
  *value = 0;
  while (!AtEnd() && buffer_[position_] <= 32) ++position_;
  bool negative = false;
  bool digits = false;
  bool valid = true;
  bool first = true;
  uint64_t number = 0;
  while (!AtEnd() && buffer_[position_] > 32) {
    uint8_t c = buffer_[position_++];
    if (first && (c == '-' || c == '+')) {
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      number = number * 10 + static_cast<uint64_t>(c - '0');
      digits = true;
    } else {
      valid = false;
    }
    first = false;
  }
  if (!valid || !digits) return false;
  if (negative) number = ~number + 1;
  *value = static_cast<int64_t>(number);
  return true;
}

// --- OutputFile ----------------------------------------------------------

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    if (replacing_)
      Abandon();
    else
      Close();
  }
}

bool OutputFile::CreateReplacing(const char* path) {
  if (fd_ >= 0) Abandon();
  failed_ = false;
  used_ = 0;
  // A link stays a link: the file it leads to is the one replaced, beside itself.
  if (!ReplacedFileName(path, target_, sizeof target_)) return false;
  struct stat info;
  const bool exists = ::stat(target_, &info) == 0;
  // The rename needs only the directory's permission: a file the person may
  // not write is not replaced all the same.
  if (exists && ::faccessat(AT_FDCWD, target_, W_OK, AT_EACCESS) != 0) return false;
  if (std::snprintf(temporary_, sizeof temporary_, "%s.XXXXXX", target_) >=
      static_cast<int>(sizeof temporary_))
    return false;
  int fd = ::mkostemp(temporary_, O_CLOEXEC);
  if (fd < 0) return false;
  // The old file's owner, group and mode, as far as this process may give
  // them (the group alone when the owner is another); a new file gets the
  // usual mode. The mode comes last, as a change of owner clears set-id bits.
  if (exists && ::fchown(fd, info.st_uid, info.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  ::fchmod(fd, exists ? info.st_mode & 07777 : 0644);
  fd_ = fd;
  replacing_ = true;
  return true;
}

bool OutputFile::OpenAppend(const char* path) {
  if (fd_ >= 0) Close();
  failed_ = false;
  used_ = 0;
  replacing_ = false;
  if (!ResolveFileName(path, target_, sizeof target_)) return false;
  // O_NONBLOCK keeps a FIFO in the file's place from blocking; only regular
  // files are appended to.
  int fd = ::open(target_, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  // Held until Close, so that a failed append can be taken back without
  // cutting what another program appended meanwhile.
  LockDescriptor(fd, kAppendLockWaitMs);
  appended_ = 0;
  fd_ = fd;
  return true;
}

bool OutputFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < used_ && !failed_) {
    ssize_t count = ::write(fd_, buffer_ + done, used_ - done);
    if (count < 0 && errno == EINTR) continue;
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      if (!replacing_) appended_ += static_cast<std::size_t>(count);
    }
    // An append is one write or none: the rest of a short one would come
    // after whatever another program appends in between.
    if (count <= 0 || (!replacing_ && done < used_)) failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

void OutputFile::TakeBackAppended() {
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);  // just past this file's own bytes
  struct stat info;
  if (appended_ == 0 || end < 0 || ::fstat(fd_, &info) != 0 || info.st_size != end) return;
  (void)::ftruncate(fd_, end - static_cast<off_t>(appended_));
  appended_ = 0;
}

void OutputFile::Write(std::string_view text) {
  if (fd_ < 0) {
    failed_ = true;
    return;
  }
  for (char c : text) {
    if (used_ == kBufferSize) FlushBuffer();
    buffer_[used_++] = c;
  }
}

void OutputFile::WriteChar(char character) {
  Write(std::string_view(&character, 1));
}

void OutputFile::WriteNumber(long long number) {
  char digits[24];
  int length = std::snprintf(digits, sizeof digits, "%lld", number);
  Write(std::string_view(digits, static_cast<std::size_t>(length)));
}

bool OutputFile::Close() {
  if (fd_ < 0) return false;
  bool ok = FlushBuffer();
  if (!replacing_ && !ok) TakeBackAppended();
  if (replacing_ && ok && ::fsync(fd_) != 0) ok = false;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (replacing_) {
    replacing_ = false;
    if (ok && ::rename(temporary_, target_) != 0) ok = false;
    if (!ok) ::unlink(temporary_);
  }
  return ok;
}

void OutputFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (replacing_) ::unlink(temporary_);
  replacing_ = false;
  used_ = 0;
}

bool CreateIfMissing(const char* path) {
  char resolved[1024];
  if (!ResolveFileName(path, resolved, sizeof resolved)) return false;
  if (Exists(resolved)) return true;
  int fd = ::open(resolved, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace murlo
