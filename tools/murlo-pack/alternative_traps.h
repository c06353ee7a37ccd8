// Parts of a reply pattern that the matcher treats otherwise than they read,
// all at the line's end, which is the line's end mark ("." or "!" in the N
// files, "?" in the Q files):
//
// - A part that reaches the line's last character ends the test there: a
//   part before "@" or before the first "^", and the alternative just before
//   the last, never match where they end the line (^hi_^hello and "hi.").
//   (An earlier alternative does: the scan passes over the next one and its
//   "^" counts the match still under way.)
// - An alternative other than the last that is still under way when the line
//   ends counts as found. One whose "_" or end mark can meet the final mark
//   then answers lines that end in its first words ("no_way": "... no."),
//   and one that begins with "_" nearly every line: once an attempt at it
//   has failed, the scan tries its "_" again at each position, and the "_"
//   meets the final ".".
//
// Each trap is shown on a line built from the pattern and confirmed by the
// engine's own matcher, so that a pattern the scan happens to rescue is not
// reported.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace murlo {
struct ChatState;
}

namespace murlo::tools {

struct PatternShape;

class AlternativeTrapFinder {
 public:
  AlternativeTrapFinder();
  ~AlternativeTrapFinder();

  // What is wrong with the block pattern `pattern` in a reply file whose
  // lines end in `endMark` ("." or "?"), a message for each trap.
  std::vector<std::string> Find(const std::string& pattern, char endMark);

 private:
  // Whether the block pattern answers `line` (a continuation pattern as
  // after the question whose bar text it names).
  bool Matches(const std::string& pattern, const std::string& line);
  // The message for part i of the head (before "@" or the first "^"), or
  // for alternative i (not the last); empty when it falls into no trap.
  std::string PartTrap(const std::string& pattern, const PatternShape& shape, std::size_t i,
                       char endMark);
  std::string AlternativeTrap(const std::string& pattern, const PatternShape& shape, std::size_t i,
                              char endMark);

  std::unique_ptr<ChatState> state_;
};

}  // namespace murlo::tools
