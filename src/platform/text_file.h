// Text files with the system's byte-level rules: lines end with CR LF, a lone
// LF is an ordinary character, and a byte 26 ends the file. A file for
// reading is backed either by a file on disk, streamed through a fixed buffer
// (so a file of any size costs the same memory), or by bytes in memory (unit
// tests and fuzz targets feed the readers that way).
//
// Letter case in file names does not matter: a name that does not exist as
// written is looked up case-insensitively in its directory.
//
// A file larger than kMaxReadBytes does not open for reading, and at most
// that much of a file that grows while it is read is read. Reading stops
// short at a pending break key or end signal (checked at each refill of the
// buffer), so that the console acts on it within moments however large the
// files that a line searches.
//
// Files that the program rewrites are replaced atomically: OutputFile writes
// a temporary file in the same directory, flushes it and renames it over the
// old one on Close, so a crash or a full disk never leaves a truncated file.
// A symbolic link is followed: the file it leads to is replaced, in its own
// directory, and the link stays. A file the process may not write is not
// replaced; the old file's owner, group and mode are kept where the process
// may keep them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/file_identity.h"

namespace murlo {

constexpr uint8_t kEndOfFileMark = 26;
constexpr uint64_t kMaxReadBytes = uint64_t{64} << 20;  // 64 MiB

// Writes into `out` (at most `outSize` bytes with its NUL) the name under
// which `path` exists, matching its last component case-insensitively when
// the name as written does not exist; `path` itself when nothing matches.
// Of several spellings that exist, the one all in lower case is taken, then
// the one all in upper case, else the first that the directory lists.
// Returns false only when the result does not fit.
bool ResolveFileName(const char* path, char* out, std::size_t outSize);

// Writes into `out` the name of the file that a save of `path` replaces: its
// spelling resolved as by ResolveFileName, then its symbolic links followed
// to the file they lead to (which need not exist yet; a relative link is
// taken from the link's directory). False when a name does not fit or the
// links go round in a loop.
bool ReplacedFileName(const char* path, char* out, std::size_t outSize);

// Opens `path` (the name as given) for reading when it is a regular file of
// at most kMaxReadBytes. Returns the descriptor, or -1 with errno set (EISDIR
// for anything but a regular file, EFBIG for a larger one); a FIFO in the
// file's place is refused at once, not waited on. Gives the identity of the
// file opened when `identity` is not null.
int OpenRegularFile(const char* path, FileIdentity* identity = nullptr);

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { Close(); }

  // Opens a regular file for reading (case-insensitive lookup). Returns 0 on
  // success, otherwise an error number; directories and other non-regular
  // files do not open, nor does a file larger than kMaxReadBytes (EFBIG).
  int OpenRead(const char* path);
  // Reads from `size` bytes at `bytes`, which must outlive the reading.
  void OpenMemory(const void* bytes, std::size_t size);
  // The same for bytes that an earlier reading delivered, so that no end
  // mark is among them: they are not searched for one.
  void OpenDeliveredBytes(const void* bytes, std::size_t size);
  // The same, but served `chunkSize` bytes at a time through the buffer, as a
  // file on disk is read (tests of reads that straddle a refill).
  void OpenMemoryInChunks(const void* bytes, std::size_t size, std::size_t chunkSize);
  void Close();
  bool IsOpen() const { return open_; }
  // The identity of the file on disk as it was opened (read right after the
  // open); unknown for bytes in memory.
  const FileIdentity& Identity() const { return identity_; }

  // Goes on reading at byte `offset` of the data, which an earlier reading
  // of a file of the same identity reached (so it lies before any end mark).
  // A place inside the buffer costs no call to the system; elsewhere the
  // next refill reads a page from there, as what is read there is short.
  void SeekTo(uint64_t offset);
  // Up to `count` bytes as they are, line ends included, into `out`;
  // returns how many (fewer only at the end of the data).
  std::size_t ReadBytes(void* out, std::size_t count);

  // End of file: no byte left, or the next byte is the mark 26 (the data is
  // cut at the first 26 as it comes in, so no byte of it is ever a 26).
  bool AtEnd() { return position_ == limit_ && !Refill(); }
  // One byte, CR and LF included; 26 at the end of file (which it does not pass).
  uint8_t ReadChar() {
    if (AtEnd()) return kEndOfFileMark;
    return buffer_[position_++];
  }
  // The next byte without consuming it; 26 at the end of file.
  uint8_t PeekChar() { return AtEnd() ? kEndOfFileMark : buffer_[position_]; }
  // At most `maxCount` bytes into `out`, stopping before a CR or the end of
  // file; the line end is not consumed. Returns the count (no NUL is added).
  int ReadText(char* out, int maxCount) {
    // The common case, a text that ends inside the buffer, without a call.
    if (maxCount > 0 && limit_ - position_ >= static_cast<std::size_t>(maxCount)) {
      const uint8_t* start = buffer_ + position_;
      const void* cr = std::memchr(start, 13, static_cast<std::size_t>(maxCount));
      const std::size_t taken =
          cr ? static_cast<std::size_t>(static_cast<const uint8_t*>(cr) - start)
             : static_cast<std::size_t>(maxCount);
      std::memcpy(out, start, taken);
      position_ += taken;
      return static_cast<int>(taken);
    }
    return ReadTextAcrossRefills(out, maxCount);
  }
  // Skips the rest of the line, up to and including the CR and an LF right after it.
  void SkipLine();
  // From the start of a line: skips whole lines until one that is exactly
  // `line` (which holds no CR) has been skipped with its line end, and
  // returns true; false when the file ends first. The same as testing each
  // line in turn, but searched for across the buffer.
  bool SkipPastLine(std::string_view line) {
    // The common case, the first place after this one that holds the line's
    // first byte begins that very line, whole inside the buffer.
    const std::size_t length = line.size();
    if (length > 0 && line[0] != 10 && position_ < limit_) {
      const void* hit =
          std::memchr(buffer_ + position_, static_cast<uint8_t>(line[0]), limit_ - position_);
      if (hit != nullptr) {
        const std::size_t p = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - buffer_);
        const std::size_t end = p + length;  // where its CR must stand
        if (end + 1 < limit_ && buffer_[end] == 13 && StartsLine(p, position_) &&
            SameBytes(buffer_ + p, line)) {
          position_ = end + 1;
          if (buffer_[position_] == 10) ++position_;
          return true;
        }
      }
    }
    return SkipPastLineSearching(line);
  }
  // Skips every byte of value 32 or less, line ends included, then reads the
  // bytes above 32 as a signed decimal number. Returns false (value 0) when
  // that token is not a whole number; the token is consumed either way. The
  // value wraps modulo 2^64, so its low bits are always right.
  bool ReadNumber(int64_t* value);

  // Whether the reading stopped short at a break key or an end signal (the
  // data read so far is not the whole file).
  bool Interrupted() const { return interrupted_; }

  // Bytes consumed so far (for tools that report positions).
  uint64_t Offset() const { return consumedBefore_ + position_; }
  // Bytes the readers have consumed of every file this handle has read since
  // it was made, the open one included (benchmarks report the bytes a
  // search reads); bytes passed over by SeekTo are not consumed.
  uint64_t BytesConsumed() const { return consumedTotal_ + (open_ ? ConsumedHere() : 0); }

 private:
  bool Refill();
  // Bytes consumed of the open file: those before the last seek, and those
  // after it.
  uint64_t ConsumedHere() const { return consumedBeforeSeek_ + (Offset() - seekedTo_); }
  // Cuts the data in the buffer at its first byte 26, which ends the file.
  void CutAtEndMark();
  // Skips the line at the current position (a line start) with its line
  // end, byte by byte; true when it was exactly `line`.
  bool SkipLineComparing(std::string_view line);
  // The general cases of ReadText and SkipPastLine.
  int ReadTextAcrossRefills(char* out, int maxCount);
  bool SkipPastLineSearching(std::string_view line);
  // Whether a line begins at `p` of the buffer, given that one begins at
  // `lineStart` (at or before p): there, after a CR, or after a CR and its LF.
  bool StartsLine(std::size_t p, std::size_t lineStart) const {
    return p == lineStart || buffer_[p - 1] == 13 ||
           (buffer_[p - 1] == 10 && p >= lineStart + 2 && buffer_[p - 2] == 13);
  }
  // Whether the bytes at `bytes` are those of `text` (a short line: compared
  // in place rather than by a library call).
  static bool SameBytes(const uint8_t* bytes, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (bytes[i] != static_cast<uint8_t>(text[i])) return false;
    }
    return true;
  }

  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kSeekReadSize = 4096;
  int fd_ = -1;
  bool open_ = false;
  bool memory_ = false;
  bool ended_ = false;
  bool interrupted_ = false;
  const uint8_t* buffer_ = storage_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  uint64_t consumedBefore_ = 0;
  uint64_t consumedTotal_ = 0;       // of the files closed so far
  uint64_t consumedBeforeSeek_ = 0;  // of the open file, before the last seek
  uint64_t seekedTo_ = 0;            // where the last seek went
  std::size_t nextReadSize_ = kBufferSize;
  const uint8_t* memoryNext_ = nullptr;  // chunked memory: the bytes not served yet
  std::size_t memoryLeft_ = 0;
  const uint8_t* memoryStart_ = nullptr;  // chunked memory: all of its bytes
  std::size_t memorySize_ = 0;
  std::size_t chunkSize_ = 0;
  FileIdentity identity_;
  uint8_t storage_[kBufferSize];
};

// A file being written: either replacing a file atomically (CreateReplacing)
// or appended to (OpenAppend). Writes are buffered; the first failure sticks
// and Close reports it. What is appended between OpenAppend and Close goes
// out in one write when it fits the buffer (kBufferSize bytes), under the
// file's lock, so it never mixes with what other programs append; a write
// that fails or falls short is taken back, and the file ends as before.
class OutputFile {
 public:
  static constexpr std::size_t kBufferSize = 4096;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Starts a replacement of `path` (or of the file its links lead to): a
  // temporary file in the same directory that Close renames over it. Returns
  // false when it cannot be created or the file may not be written.
  bool CreateReplacing(const char* path);
  // Opens `path` for appending, creating it when missing (links are followed).
  bool OpenAppend(const char* path);

  void Write(std::string_view text);
  void WriteChar(char character);
  void WriteNumber(long long number);
  void WriteLineEnd() { Write("\r\n"); }

  // Flushes; for a replacement also syncs and renames. Returns true when
  // everything was written and (for a replacement) the file was replaced.
  // After a failed replacement the old file is untouched.
  bool Close();
  // Drops a replacement in progress without touching the old file.
  void Abandon();

 private:
  bool FlushBuffer();
  // After a failed append: cuts off the bytes appended so far, unless
  // something else has been appended after them.
  void TakeBackAppended();

  int fd_ = -1;
  bool failed_ = false;
  bool replacing_ = false;
  std::size_t used_ = 0;
  std::size_t appended_ = 0;  // bytes this append has written
  char target_[1024] = {};
  char temporary_[1100] = {};
  char buffer_[kBufferSize];
};

// Creates `path` empty when no file of that name exists (case-insensitively).
// Returns false when it could not be created.
bool CreateIfMissing(const char* path);

}  // namespace murlo
