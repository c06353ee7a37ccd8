// Reading a transcript's lines (see transcript_lines.h).
#include "transcript_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace murlo::tools {

TranscriptSource::~TranscriptSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TranscriptSource::Read(char* buffer, std::size_t size) {
  if (fd_ < 0) {
    const std::size_t count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  for (;;) {
    const ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;
  }
}

bool TranscriptSource::Rewind() {
  position_ = 0;
  return fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) == 0;
}

TranscriptFormat SniffTranscript(TranscriptSource& source, bool cp437) {
  TranscriptFormat format;
  bool valid = !cp437;
  bool wide = false;
  bool lastWasCr = false;
  // A UTF-8 sequence may be split by a refill: its first bytes wait in `carry`.
  char buffer[64 * 1024 + 4];
  std::size_t carried = 0;
  for (;;) {
    const std::size_t count = source.Read(buffer + carried, sizeof buffer - 4 - carried);
    if (count == 0) break;
    const std::string_view piece(buffer + carried, count);
    if (!format.log) {
      format.log = (lastWasCr && piece[0] == '\n') || piece.find("\r\n") != std::string_view::npos;
      lastWasCr = piece.back() == '\r';
    }
    std::string_view rest(buffer, carried + count);
    carried = 0;
    while (valid && !rest.empty()) {
      if (static_cast<unsigned char>(rest[0]) < 0x80) {
        rest.remove_prefix(1);
        continue;
      }
      const Utf8Char decoded = DecodeUtf8(rest);
      if (decoded.length == 0 && rest.size() < 4) {  // begun here, ended in the next piece
        carried = rest.size();
        std::memmove(buffer, rest.data(), carried);
        break;
      }
      if (decoded.length <= 1) valid = false;
      wide = true;
      rest.remove_prefix(static_cast<std::size_t>(decoded.length));
    }
  }
  format.utf8 = valid && wide && carried == 0;
  return format;
}

bool TranscriptLines::Fill() {
  if (ended_) return false;
  position_ = 0;
  limit_ = source_.Read(buffer_, sizeof buffer_);
  if (limit_ == 0) ended_ = true;
  return limit_ > 0;
}

bool TranscriptLines::Next(std::string& line, int& number) {
  line.clear();
  bool any = false;
  bool crLf = false;
  std::size_t length = 0;  // of the whole line, also what is not kept
  char previous = 0;       // the last byte of the line so far
  auto keep = [&](const char* bytes, std::size_t count) {
    if (line.size() < kKeptLineBytes) line.append(bytes, std::min(count, kKeptLineBytes - line.size()));
    length += count;
    if (count > 0) previous = bytes[count - 1];
  };
  for (;;) {
    if (position_ == limit_ && !Fill()) break;
    any = true;
    const char* start = buffer_ + position_;
    const void* found = std::memchr(start, '\n', limit_ - position_);
    const std::size_t taken = found ? static_cast<std::size_t>(static_cast<const char*>(found) - start)
                                    : limit_ - position_;
    keep(start, taken);
    position_ += taken;
    if (!found) continue;
    ++position_;
    // In a log only CR LF ends a line: a lone LF belongs to it.
    if (log_ && previous != '\r') {
      keep("\n", 1);
      continue;
    }
    crLf = log_;
    break;
  }
  if (!any) return false;
  if (crLf && line.size() >= length) line.pop_back();  // the CR, when it was kept
  number = ++number_;
  return true;
}

}  // namespace murlo::tools
