// Reading transcripts (see transcript.h).
#include "transcript.h"

#include <string_view>

#include "text_encoding.h"

namespace murlo::tools {

namespace {

constexpr std::string_view kUserLabel = "User....: ";
constexpr std::string_view kChatterLabel = "Pimra...: ";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsExchangeStart(std::string_view line) {
  return line == ">" || StartsWith(line, "> ");
}

bool IsHeaderStart(const std::vector<std::string>& lines, std::size_t i) {
  return lines[i] == "---" && i + 1 < lines.size() && StartsWith(lines[i + 1], kUserLabel);
}

bool IsComment(std::string_view line) {
  return !line.empty() && line[0] == '#';
}

std::vector<std::string> SplitLines(const std::string& bytes, bool crlf) {
  std::vector<std::string> lines;
  const std::string_view end = crlf ? "\r\n" : "\n";
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find(end, start);
    if (stop == std::string::npos) stop = bytes.size();
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + end.size();
  }
  return lines;
}

}  // namespace

Transcript ParseTranscript(const std::string& bytes, bool cp437) {
  Transcript transcript;
  transcript.utf8 = !cp437 && LooksLikeUtf8(bytes);
  const bool log = bytes.find("\r\n") != std::string::npos;
  std::vector<std::string> lines = SplitLines(bytes, log);
  std::vector<std::string> shown = lines;  // as they stand, for messages
  if (transcript.utf8) {
    for (std::string& line : lines) line = FromUtf8(line);
  } else {
    for (std::string& line : shown) line = ToUtf8(line);
  }

  std::size_t i = 0;
  while (i < lines.size()) {
    const int number = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    if (IsHeaderStart(lines, i)) {
      TranscriptItem header;
      header.kind = TranscriptItem::Kind::kHeader;
      header.line = number;
      std::string user = lines[i + 1].substr(kUserLabel.size());
      // The log writes the first name, a blank and the last name.
      const std::size_t blank = user.rfind(' ');
      header.firstName = blank == std::string::npos ? user : user.substr(0, blank);
      header.lastName = blank == std::string::npos ? "" : user.substr(blank + 1);
      i += 2;
      if (i < lines.size() && StartsWith(lines[i], kChatterLabel)) {
        header.chatterName = lines[i].substr(kChatterLabel.size());
        ++i;
      }
      if (i < lines.size() && lines[i] == ".........") ++i;
      transcript.items.push_back(std::move(header));
      continue;
    }
    if (IsExchangeStart(line)) {
      TranscriptItem exchange;
      exchange.kind = TranscriptItem::Kind::kExchange;
      exchange.line = number;
      exchange.person = line.size() > 2 ? line.substr(2) : "";
      ++i;
      while (i < lines.size() && IsComment(lines[i])) ++i;  // ask --explain
      if (i < lines.size() && StartsWith(lines[i], "  ")) {
        exchange.hasReply = true;
        exchange.replyLine = static_cast<int>(i) + 1;
        exchange.reply = lines[i].substr(2);
        ++i;
        // The rest of a log reply after the user's age.
        while (log && i < lines.size() && !IsExchangeStart(lines[i]) && !IsHeaderStart(lines, i)) {
          exchange.reply += "\r\n" + lines[i];
          ++i;
        }
      }
      transcript.items.push_back(std::move(exchange));
      continue;
    }
    if (!line.empty() && !IsComment(line)) {
      TranscriptItem stray;
      stray.kind = TranscriptItem::Kind::kStray;
      stray.line = number;
      stray.text = shown[i];
      transcript.items.push_back(std::move(stray));
    }
    ++i;
  }
  return transcript;
}

}  // namespace murlo::tools
