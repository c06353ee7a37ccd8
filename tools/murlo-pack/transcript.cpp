// Reading transcripts (see transcript.h).
#include "transcript.h"

#include <string_view>

#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Turns a transcript's lines into header, exchange and stray items, with at most two lines held in
// advance. Next decides from the line at the front what begins there, copies what it needs and
// uses the line up with Drop. HeaderStarts alone looks at the second line. ParseTranscript learns
// the format first, then collects the items until Next returns false.
constexpr std::string_view kUserLabel = "User....: ";
constexpr std::string_view kChatterLabel = "Pimra...: ";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsExchangeStart(std::string_view line) {
  return line == ">" || StartsWith(line, "> ");
}

bool IsComment(std::string_view line) {
  return !line.empty() && line[0] == '#';
}

// Appends `more` to a reply, which keeps kKeptLineBytes.
void AppendKept(std::string& text, std::string_view more) {
  // The size test also keeps the subtraction from wrapping. One byte below the limit, a CR LF
  // leaves just its CR.
  if (text.size() < kKeptLineBytes) text.append(more.substr(0, kKeptLineBytes - text.size()));
}

}  // namespace

// `ahead` must be 0 or 1, for ahead_ has two slots. The pointer leads into a slot that Drop and
// later Peeks overwrite, so callers copy the text or peek again.
const TranscriptReader::Line* TranscriptReader::Peek(std::size_t ahead) {
  while (buffered_ <= ahead) {
    Line& line = ahead_[buffered_];
    if (!lines_.Next(raw_, line.number)) return nullptr;
    if (format_.utf8) {
      line.text = FromUtf8(raw_);
      line.shown = raw_;
    } else {
      line.text = raw_;
      line.shown = ToUtf8(raw_);
    }
    ++buffered_;
  }
  return &ahead_[ahead];
}

// The swap brings the second line to the front; buffered_ then marks the other slot as free.
void TranscriptReader::Drop() {
  if (buffered_ == 0) return;
  if (buffered_ == 2) std::swap(ahead_[0], ahead_[1]);
  --buffered_;
}

// A "---" without the user label below it is no header, so such a line within a log reply stays in
// the reply.
bool TranscriptReader::HeaderStarts() {
  const Line* first = Peek(0);
  if (first == nullptr || first->text != "---") return false;
  const Line* second = Peek(1);
  return second != nullptr && StartsWith(second->text, kUserLabel);
}

bool TranscriptReader::Next(TranscriptItem& item) {
  for (;;) {
    const Line* line = Peek(0);
    if (line == nullptr) return false;
    item = TranscriptItem{};
    if (HeaderStarts()) {
      item.kind = TranscriptItem::Kind::kHeader;
      item.line = line->number;
      Drop();
      // Not null: HeaderStarts has buffered both lines and one was dropped.
      const std::string user = Peek(0)->text.substr(kUserLabel.size());
      Drop();
      // The log writes the first name, a blank and the last name.
      const std::size_t blank = user.rfind(' ');
      // The last blank divides, so "Anna Maria Berg" gives "Anna Maria" and "Berg".
      item.firstName = blank == std::string::npos ? user : user.substr(0, blank);
      item.lastName = blank == std::string::npos ? "" : user.substr(blank + 1);
      if ((line = Peek(0)) != nullptr && StartsWith(line->text, kChatterLabel)) {
        item.chatterName = line->text.substr(kChatterLabel.size());
        Drop();
      }
      if ((line = Peek(0)) != nullptr && line->text == ".........") Drop();
      return true;
    }
    if (IsExchangeStart(line->text)) {
      item.kind = TranscriptItem::Kind::kExchange;
      item.line = line->number;
      item.person = line->text.size() > 2 ? line->text.substr(2) : "";
      Drop();
      while ((line = Peek(0)) != nullptr && IsComment(line->text)) Drop();  // ask --explain
      if (line != nullptr && StartsWith(line->text, "  ")) {
        item.hasReply = true;
        item.replyLine = line->number;
        item.reply = line->text.substr(2);
        Drop();
        // The rest of a log reply after the user's age.
        while (format_.log && (line = Peek(0)) != nullptr && !IsExchangeStart(line->text) &&
               !HeaderStarts()) {
          AppendKept(item.reply, "\r\n");
          AppendKept(item.reply, line->text);
          Drop();
        }
      }
      return true;
    }
    // Blank lines and comments end here unreported, and the loop goes on to the next line.
    const bool stray = !line->text.empty() && !IsComment(line->text);
    if (stray) {
      item.kind = TranscriptItem::Kind::kStray;
      item.line = line->number;
      item.text = line->shown;
    }
    Drop();
    if (stray) return true;
  }
}

Transcript ParseTranscript(const std::string& bytes, bool cp437) {
  Transcript transcript;
  TranscriptSource source(bytes);
  const TranscriptFormat format = SniffTranscript(source, cp437);
  // Sniffing has read the source to its end.
  source.Rewind();
  transcript.utf8 = format.utf8;
  TranscriptReader reader(source, format);
  TranscriptItem item;
  while (reader.Next(item)) transcript.items.push_back(std::move(item));
  return transcript;
}

}  // namespace murlo::tools
