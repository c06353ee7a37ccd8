// Parts of a reply pattern that fail or fire at the line's end (see
// alternative_traps.h).
#include "alternative_traps.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Lines about nothing in particular: an alternative that answers them
// answers almost anything.
constexpr const char* kOrdinaryLines[] = {"what a strange thing to say",
                                          "let us talk about the weather",
                                          "the quick brown fox jumps over the lazy dog"};

// An alternative that no line holds: in place of one, it shows what the
// others answer without it.
constexpr char kNeverTyped[] = "\x01";

// The longest line the matcher is given: the typed characters and the end mark.
constexpr std::size_t kLineLength = kInputCells - 1;

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = text.find(separator, start);
    parts.emplace_back(text.substr(start, stop == std::string_view::npos ? text.npos : stop - start));
    if (stop == std::string_view::npos) return parts;
    start = stop + 1;
  }
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? separator : "") + parts[i];
  return text;
}

// The words a part needs in a line: "_" a blank, a capture the word "x"; a
// blank before them when the part begins with one (a word start).
std::string Rendered(std::string_view part) {
  std::string text;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '#') {
      text += 'x';
      ++i;  // the slot's digit
    } else {
      text += part[i] == '*' ? 'x' : part[i] == '_' ? ' ' : part[i];
    }
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t leading = part.find_first_not_of('_');
  const bool wordStart = leading != std::string_view::npos && part[leading] == ' ';
  return (wordStart ? " " : "") + text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The same for a part that ends the line: its last character ("_" or an end
// mark) is the line's end mark.
std::string RenderedAtEnd(std::string_view part) {
  std::string text = Rendered(part.substr(0, part.size() - 1));
  return text + (part.back() == '_' ? '.' : part.back());
}

// A line of the pieces that are not empty, a blank between them; one that
// must begin a word does so after "so".
std::string LineOf(const std::vector<std::string>& pieces) {
  std::string line;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    line += (line.empty() || piece[0] == ' ' ? "" : " ") + piece;
  }
  return !line.empty() && line[0] == ' ' ? "so" + line : line;
}

// Whether a pattern character can meet the last character of a line that
// ends in `endMark` ("." for the N files, whose lines may end in "!" too).
bool MeetsTheEndMark(char c, char endMark) {
  return endMark == '.' ? c == '_' || c == '.' || c == '!' : c == endMark;
}

}  // namespace

// A pattern as the matcher meets its parts: the separator of a continuation
// pattern, the parts before the first "^" (split at "@"), the alternatives;
// and the words of each part of the head, which every line it answers holds.
struct PatternShape {
  std::string prefix;                     // "\text|", or empty
  std::vector<std::string> head;          // at least one part, maybe empty
  std::vector<std::string> alternatives;  // empty: no "^"
  std::vector<std::string> headWords;

  // nullopt for a continuation pattern without a separator or bar text.
  static std::optional<PatternShape> Of(std::string_view pattern) {
    PatternShape shape;
    if (!pattern.empty() && pattern[0] == '\\') {
      const std::size_t separator = pattern.find('|');
      if (separator == std::string_view::npos || separator == 1) return std::nullopt;
      shape.prefix = std::string(pattern.substr(0, separator + 1));
      pattern.remove_prefix(separator + 1);
    }
    std::vector<std::string> parts = Split(pattern, '^');
    shape.head = Split(parts[0], '@');
    shape.alternatives.assign(parts.begin() + 1, parts.end());
    for (const std::string& part : shape.head) shape.headWords.push_back(Rendered(part));
    return shape;
  }

  std::string Head() const { return prefix + Joined(head, "@"); }
  std::string WithAlternatives(const std::vector<std::string>& chosen) const {
    return chosen.empty() ? Head() : Head() + "^" + Joined(chosen, "^");
  }
};

AlternativeTrapFinder::AlternativeTrapFinder() : state_(std::make_unique<ChatState>()) {}

AlternativeTrapFinder::~AlternativeTrapFinder() = default;

bool AlternativeTrapFinder::Matches(const std::string& pattern, const std::string& line) {
  ChatState& state = *state_;
  ClearText(state.patternLine);
  AssignText(state.patternLine, pattern);
  int start = 0;
  if (!pattern.empty() && pattern[0] == '\\') {
    const std::string hidden = pattern.substr(1, pattern.find('|') - 1);
    ClearText(state.captureSlots.barText);
    AssignText(state.captureSlots.barText, "|" + hidden + "|");
    start = ContinuationStart(state);
    if (start < 0) return false;
  }
  ClearText(state.inputLine.cells);
  AssignText(state.inputLine.cells, line);
  return MatchReplyPattern(state, start);
}

std::vector<std::string> AlternativeTrapFinder::Find(const std::string& pattern, char endMark) {
  std::vector<std::string> messages;
  const std::optional<PatternShape> shape = PatternShape::Of(pattern);
  if (!shape) return messages;
  for (std::size_t i = 0; i < shape->head.size(); ++i) {
    std::string message = PartTrap(pattern, *shape, i, endMark);
    if (!message.empty()) messages.push_back(std::move(message));
  }
  for (std::size_t i = 0; i + 1 < shape->alternatives.size(); ++i) {
    std::string message = AlternativeTrap(pattern, *shape, i, endMark);
    if (!message.empty()) messages.push_back(std::move(message));
  }
  return messages;
}

std::string AlternativeTrapFinder::PartTrap(const std::string& pattern, const PatternShape& shape,
                                            std::size_t i, char endMark) {
  const std::vector<std::string>& head = shape.head;
  const std::vector<std::string>& alternatives = shape.alternatives;
  const std::string& part = head[i];
  const bool beforeAt = i + 1 < head.size();
  if ((!beforeAt && alternatives.empty()) || part.empty() || !MeetsTheEndMark(part.back(), endMark))
    return "";
  // A line of the other parts' words, the first alternative's among them,
  // and the part's at the end.
  std::vector<std::string> pieces;
  std::vector<std::string> others;
  for (std::size_t other = 0; other < head.size(); ++other) {
    if (other == i) continue;
    pieces.push_back(shape.headWords[other]);
    if (!head[other].empty()) others.push_back(head[other]);
  }
  if (!alternatives.empty()) {
    const auto first = std::find_if(alternatives.begin(), alternatives.end(), [](const auto& a) {
      return a.find('@') == std::string::npos && !Rendered(a).empty();
    });
    if (first == alternatives.end()) return "";
    pieces.push_back(Rendered(*first));
    others.push_back(*first);
  }
  const std::string end(1, endMark);
  const std::string withoutPart = LineOf(pieces) + end;
  pieces.push_back(RenderedAtEnd(part));
  const std::string line = LineOf(pieces);
  if (line.size() + 3 > kLineLength || Matches(pattern, line) ||
      !Matches(pattern, line + " x" + end))
    return "";
  // The part last, after the others: an "@" after alternatives would tie it
  // to the last one alone, so alternatives need a block each.
  const std::string rewritten = shape.prefix + Joined(others, "@") + "@" + part;
  const bool rewriteWorks = rewritten.size() <= kPatternCells && Matches(rewritten, line) &&
                            !Matches(rewritten, withoutPart);
  const std::string shown = rewriteWorks ? Quote(rewritten) : "";
  return "the part " + Quote(part) + " never matches where it ends the line (as in " +
         Quote(line) + "): the test ends at the line's last character, before " +
         (beforeAt ? "the part after \"@\" is" : "the alternatives are") + " looked for; " +
         (alternatives.empty()
              ? "make it the pattern's last part" + (shown.empty() ? "" : ": " + shown)
              : "give each alternative a block of its own with the part last" +
                    (shown.empty() ? "" : ", as " + shown));
}

std::string AlternativeTrapFinder::AlternativeTrap(const std::string& pattern,
                                                   const PatternShape& shape, std::size_t i,
                                                   char endMark) {
  const std::string& alternative = shape.alternatives[i];
  if (alternative.empty() || alternative.find('@') != std::string::npos) return "";
  const std::string end(1, endMark);
  const std::string headLine = LineOf(shape.headWords);
  std::vector<std::string> without = shape.alternatives;
  without[i] = kNeverTyped;
  const std::string others = shape.WithAlternatives(without);
  const std::string alone = shape.WithAlternatives({alternative});
  // A line that this alternative answers only because it is under way at
  // the line's end, as it would not be as the last alternative.
  auto answeredUnderWay = [&](const std::string& line) {
    return line.size() <= kLineLength && Matches(pattern, line) && !Matches(others, line) &&
           !Matches(alone, line);
  };
  const std::string lastOnly =
      "an alternative under way at the line's end counts as found unless it is the last; make it "
      "the last alternative, or give it a block of its own";

  if (alternative[0] == '_' && endMark == '.') {
    // Any line where an attempt at it fails: ordinary ones, its first letter and an x.
    std::vector<std::string> lines(std::begin(kOrdinaryLines), std::end(kOrdinaryLines));
    const std::string first = Rendered(alternative).substr(0, 1);
    if (!first.empty()) lines.push_back(first + "x");
    for (const std::string& words : lines) {
      const std::string line = LineOf({headLine, words}) + end;
      if (!answeredUnderWay(line)) continue;
      return "the alternative " + Quote(alternative) +
             " answers nearly every line that ends in \".\" (as " + Quote(line) +
             "): after a failed attempt at it, its \"_\" meets the final \".\", and " + lastOnly;
    }
  }
  for (std::size_t p = 1; p + 1 < alternative.size(); ++p) {
    if (!MeetsTheEndMark(alternative[p], endMark) || alternative[p - 1] == '#') continue;
    const std::string ending = RenderedAtEnd(alternative.substr(0, p + 1));
    const std::string line = LineOf({headLine, ending});
    if (!answeredUnderWay(line)) continue;
    return "the alternative " + Quote(alternative) + " also answers lines that end in " +
           Quote(ending) + (line == ending ? "" : " (as " + Quote(line) + ")") + ": " + lastOnly;
  }
  if (MeetsTheEndMark(alternative.back(), endMark)) {
    const std::string line = LineOf({headLine, RenderedAtEnd(alternative)});
    if (line.size() + 3 <= kLineLength && !Matches(pattern, line) &&
        Matches(pattern, line + " x" + end)) {
      return "the alternative " + Quote(alternative) +
             " never matches where it ends the line (as in " + Quote(line) +
             "): an alternative that reaches the line's last character counts only when it is "
             "the last; make it the last, or give it a block of its own";
    }
  }
  return "";
}

}  // namespace murlo::tools
