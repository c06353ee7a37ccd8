// Transcripts in the conversation log's own format: "> " and the person's
// line, then two blanks and the chatter's reply. A MURLO.LOG is one (its
// header blocks name the user and the chatter), and so is the output of
// murlo-pack ask (its "# " explanation lines are passed over).
//
// A log has CR LF line ends; there a reply that wrote the user's age goes on
// over the following lines (the log ends a line after the age), which are
// joined back with CR LF. In a transcript with LF line ends a reply is one
// line and blank lines are passed over. A transcript that is valid UTF-8 with
// non-ASCII characters is read as UTF-8, any other as CP437.
#pragma once

#include <string>
#include <vector>

#include "transcript_lines.h"

namespace murlo::tools {

struct TranscriptItem {
  enum class Kind { kHeader, kExchange, kStray };
  Kind kind = Kind::kStray;
  int line = 0;  // of the "---" of a header, the "> " of an exchange, or the stray line
  // A header: the names it gives (CP437).
  std::string firstName, lastName, chatterName;
  // An exchange (CP437): the person's line, and the reply if one follows.
  std::string person;
  bool hasReply = false;
  int replyLine = 0;
  std::string reply;
  // A stray line (UTF-8 for the message).
  std::string text;
};

struct Transcript {
  std::vector<TranscriptItem> items;
  bool utf8 = false;
};

// The items of a transcript one at a time, as they are read from a source
// (transcript_lines.h): a transcript of any size costs the same memory.
// Lines are kept to kKeptLineBytes, and so is a reply's text.
class TranscriptReader {
 public:
  // `source` must stand at its start and have `format` (SniffTranscript).
  TranscriptReader(TranscriptSource& source, TranscriptFormat format)
      : lines_(source, format.log), format_(format) {}

  // The next item; false at the end.
  bool Next(TranscriptItem& item);

 private:
  struct Line {
    std::string text;  // CP437 (converted from UTF-8 in a UTF-8 transcript)
    std::string shown;  // UTF-8, for messages
    int number;
  };
  // The line `ahead` lines after the next one; null past the end.
  const Line* Peek(std::size_t ahead);
  void Drop();  // the next line is used up
  bool HeaderStarts();

  TranscriptLines lines_;
  TranscriptFormat format_;
  Line ahead_[2];
  std::size_t buffered_ = 0;
  std::string raw_;
};

// All items of `bytes` at once; `cp437` forces the bytes to be taken as CP437.
Transcript ParseTranscript(const std::string& bytes, bool cp437);

}  // namespace murlo::tools
