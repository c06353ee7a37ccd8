// Keywords that fire inside other words: "hi" in "this", "yes" in "eyes",
// "no" in "nothing". A keyword here is a single word (its digits included,
// as in "n8") that a topic row, or one part of a reply pattern (an
// alternative, a part after "@"), begins with;
// the words tried are those the pack itself uses that the language's word
// list holds (the words a person commonly types to it), and each is put
// through the engine's own matcher in a line of its own.
//
// Neither matcher can tie a keyword to the start of the line: a leading "_"
// is passed over there, and the scan goes on without the boundary until an
// attempt that matched a part of the keyword has failed. So a leading "_"
// counts as no boundary; a blank does, and a "_" after the word does.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "word_list.h"

namespace murlo {
struct ChatState;
}

namespace murlo::tools {

// The keyword a run of pattern text starts with, when it is a single word.
struct Keyword {
  std::string run;   // the run as the pattern holds it ("_hi", "no,", " eat")
  std::string lead;  // what stands before the word: "_", " " or nothing
  std::string word;  // the word as written
  std::string tail;  // what follows it in the run: "_", " ", "," or nothing
  bool leftOpen;     // the word may match the end or the inside of a longer word
  bool rightOpen;    // the word may match the start of a longer word
};

// The keyword of a topic row or of a run (nullopt: not a single word).
std::optional<Keyword> KeywordOf(std::string_view run);

// The runs of a reply pattern that parts begin with: after a continuation
// pattern's separator, the text of each alternative and each part after "@"
// up to its first capture.
std::vector<std::string> PatternRuns(std::string_view pattern);

// The words of a pack and how often its files use each: what a person who
// talks to it commonly types, as far as the word list knows them.
class PackVocabulary {
 public:
  // Counts the words of a line of pack text (CP437).
  void Add(std::string_view text);
  // The words the list holds, most used first (then shorter, then A-Z).
  std::vector<std::pair<std::string, int>> Ranked(const WordList& list) const;

 private:
  std::unordered_map<std::string, int> counts_;  // folded
};

enum class KeywordMatcher { kTopicRow, kReplyPattern };

struct KeywordTrap {
  std::vector<std::string> words;   // folded, most used first
  bool firesAfterLetters = false;   // one of them holds the keyword after other letters
  bool firesBeforeLetters = false;  // one of them goes on after the keyword
};

class TrapFinder {
 public:
  TrapFinder(const WordList& list, const PackVocabulary& vocabulary);
  ~TrapFinder();

  // The pack's words that the keyword fires inside and that are not its own
  // forms. `endMark` ends the test lines ("." or "?", as the file's lines
  // end); `caughtEarlier`, when given, says whether a test line is taken by
  // an earlier row or block, so that it never reaches this keyword.
  KeywordTrap Find(const Keyword& keyword, KeywordMatcher matcher, char endMark,
                   const std::function<bool(const std::string&)>& caughtEarlier = {});

  // Whether `word` (folded) holds the folded keyword only as its own form
  // (an inflection, or a compound with it) where it can fire.
  bool IsOwnForm(const std::string& keyword, const std::string& word, std::size_t at) const;

 private:
  bool Fires(const Keyword& keyword, KeywordMatcher matcher, const std::string& line);
  bool IsEnding(const std::string& keyword, std::string_view ending) const;
  // Whether the keyword with `rest` after it is one of its regular forms
  // (cooks, stopped; not cater, not number, which is a word of its own).
  bool IsRegularForm(const std::string& keyword, std::string_view rest) const;
  bool HoldsWithLink(std::string_view part) const;
  bool IsCompoundTail(std::string_view rest) const;

  const WordList& list_;
  std::vector<std::pair<std::string, int>> words_;
  std::unique_ptr<ChatState> state_;
};

// The keyword written so that it no longer fires where `trap` found it.
std::string BoundedForm(const Keyword& keyword, const KeywordTrap& trap);

}  // namespace murlo::tools
