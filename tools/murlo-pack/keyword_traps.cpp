// Finding the words a keyword fires inside (see keyword_traps.h).
#include "keyword_traps.h"

#include <algorithm>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "conversation/topic_detection.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// What German puts between the parts of a compound (Hundefutter,
// Geburtstagskind, Sonnenschein); also what English rarely does (craftsman).
constexpr std::string_view kLinks[] = {"S", "ES", "N", "EN", "ER", "E"};

// The endings of a past participle after "ge" (gekocht, gekochte, gelaufen).
constexpr std::string_view kParticipleEndings[] = {"T", "ET", "EN"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

bool IsAnyOf(std::string_view text, std::initializer_list<std::string_view> choices) {
  return std::find(choices.begin(), choices.end(), text) != choices.end();
}

// A word of one syllable that ends in one vowel and one consonant (stop,
// big, up, quit): a vowel ending doubles that consonant (stopped, bigger).
bool EndsInShortSyllable(std::string_view word) {
  const std::size_t n = word.size();
  if (n < 2 || IsVowel(word[n - 1]) || IsAnyOf(word.substr(n - 1), {"W", "X", "Y"}) ||
      !IsVowel(word[n - 2]))
    return false;
  for (std::size_t i = 0; i + 2 < n; ++i) {
    const bool quietU = word[i] == 'U' && i > 0 && word[i - 1] == 'Q';  // quit
    if (IsVowel(word[i]) && !quietU) return false;
  }
  return true;
}

// Whether English spells the keyword with `ending` as the word holds it
// (folded; `doubled`: with the keyword's last letter doubled before it).
bool FitsEnglishSpelling(std::string_view keyword, std::string_view ending, bool doubled) {
  // These replace a final "y" (happier, studies): the word is a form of another.
  if (IsAnyOf(ending, {"IER", "IEST", "IES", "IED", "ILY"})) return false;
  const bool vowelFirst = IsVowel(ending[0]) || ending[0] == 'Y';
  const bool afterE = EndsWith(keyword, "E");
  if (IsAnyOf(ending, {"D", "R", "RS", "ST"})) return afterE && !doubled;  // loved, nicer
  if (afterE) {
    if (doubled) return false;
    if (!vowelFirst) return true;  // lovely, careful
    // A vowel ending drops the "e" (loving), but not after another vowel (seeing).
    return IsAnyOf(ending, {"ING", "INGS", "ABLE", "ABLY"}) &&
           (EndsWith(keyword, "EE") || EndsWith(keyword, "OE") || EndsWith(keyword, "YE"));
  }
  if (ending == "ES") {
    return IsAnyOf(keyword.substr(keyword.size() - 1), {"S", "X", "Z", "O"}) ||
           EndsWith(keyword, "CH") || EndsWith(keyword, "SH");
  }
  if (ending == "S") {
    return !IsAnyOf(keyword.substr(keyword.size() - 1), {"S", "X", "Z"}) &&
           !EndsWith(keyword, "CH") && !EndsWith(keyword, "SH");
  }
  if (!vowelFirst) return !doubled;
  return doubled || !EndsInShortSyllable(keyword);
}

}  // namespace

std::optional<Keyword> KeywordOf(std::string_view run) {
  Keyword keyword;
  keyword.run = std::string(run);
  std::size_t i = 0;
  while (i < run.size() && (run[i] == '_' || run[i] == ' ')) ++i;
  keyword.lead = std::string(run.substr(0, i));
  // A leading "_" is no boundary (see the header); a blank is.
  keyword.leftOpen = keyword.lead.find(' ') == std::string::npos;
  // A digit is part of the word a person types ("n8", "gr8"): the matchers
  // compare it like a letter, so what follows the word begins after it.
  auto inWord = [](char c) { return IsWordLetter(c) || (c >= '0' && c <= '9'); };
  const std::size_t start = i;
  bool letters = false;
  for (; i < run.size() && inWord(run[i]); ++i) letters = letters || IsWordLetter(run[i]);
  if (!letters) return std::nullopt;  // a number is no keyword
  keyword.word = std::string(run.substr(start, i - start));
  keyword.tail = std::string(run.substr(i));
  for (char c : keyword.tail) {
    if (inWord(c)) return std::nullopt;  // a second word, or one with an apostrophe
  }
  keyword.rightOpen = keyword.tail.empty();
  return keyword;
}

std::vector<std::string> PatternRuns(std::string_view pattern) {
  std::vector<std::string> runs;
  if (!pattern.empty() && pattern[0] == '\\') {
    const std::size_t separator = pattern.find('|');
    if (separator == std::string_view::npos) return runs;
    pattern.remove_prefix(separator + 1);
  }
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t stop = pattern.find_first_of("^@", start);
    if (stop == std::string_view::npos) stop = pattern.size();
    std::string_view part = pattern.substr(start, stop - start);
    part = part.substr(0, part.find_first_of("#*"));
    if (!part.empty()) runs.emplace_back(part);
    start = stop + 1;
  }
  return runs;
}

void PackVocabulary::Add(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordLetter(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && IsWordLetter(text[i])) ++i;
    if (i - start >= 2) ++counts_[Folded(text.substr(start, i - start))];
  }
}

std::vector<std::pair<std::string, int>> PackVocabulary::Ranked(const WordList& list) const {
  std::vector<std::pair<std::string, int>> ranked;
  for (const auto& [word, count] : counts_) {
    if (list.Holds(word)) ranked.emplace_back(word, count);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
    return a.first < b.first;
  });
  return ranked;
}

TrapFinder::TrapFinder(const WordList& list, const PackVocabulary& vocabulary)
    : list_(list), words_(vocabulary.Ranked(list)), state_(std::make_unique<ChatState>()) {}

TrapFinder::~TrapFinder() = default;

bool TrapFinder::IsEnding(const std::string& keyword, std::string_view ending) const {
  if (ending.empty()) return false;
  const std::vector<std::string>& endings = list_.rules().endings;
  auto listed = [&](std::string_view e) {
    return std::find(endings.begin(), endings.end(), e) != endings.end();
  };
  if (listed(ending)) return true;
  // stop -> stopped, sun -> sunny
  return list_.rules().doubledConsonant && ending.size() >= 2 && !keyword.empty() &&
         ending[0] == keyword.back() && listed(ending.substr(1));
}

bool TrapFinder::IsRegularForm(const std::string& keyword, std::string_view rest) const {
  if (!IsEnding(keyword, rest)) return false;
  const LanguageRules& rules = list_.rules();
  if (rules.englishSpelling) {
    const std::vector<std::string>& endings = rules.endings;
    const bool listed = std::find(endings.begin(), endings.end(), rest) != endings.end();
    if (!FitsEnglishSpelling(keyword, listed ? rest : rest.substr(1), !listed)) return false;
  }
  // A longer word on the way that is a word of its own makes the rest its
  // form, not the keyword's: number (numbered) in numbers, Mutter (Muttern).
  for (std::size_t n = 1; n <= rest.size(); ++n) {
    const std::string_view added = rest.substr(0, n);
    const std::string word = keyword + std::string(added);
    if (!list_.Holds(word)) continue;
    for (const std::string& form : rules.formsOfOtherWords) {
      if (IsEnding(keyword, std::string(added) + form)) continue;  // still the keyword's own
      if (list_.Holds(word + form)) return false;
      // A final "e" merges with the form's vowel (enable: enabled, enabling).
      if (rules.englishSpelling && EndsWith(word, "E") && IsVowel(form[0]) &&
          (list_.Holds(word + form.substr(1)) ||
           list_.Holds(word.substr(0, word.size() - 1) + form)))
        return false;
    }
  }
  return true;
}

bool TrapFinder::HoldsWithLink(std::string_view part) const {
  if (part.size() < 3) return false;
  if (list_.Holds(part) || list_.Holds(std::string(part) + "E")) return true;  // Sach(e)buch
  for (std::string_view link : kLinks) {
    if (part.size() >= link.size() + 3 && EndsWith(part, link) &&
        list_.Holds(part.substr(0, part.size() - link.size())))
      return true;
  }
  return false;
}

bool TrapFinder::IsCompoundTail(std::string_view rest) const {
  for (std::string_view link :
       {std::string_view(""), kLinks[0], kLinks[1], kLinks[2], kLinks[3], kLinks[4], kLinks[5]}) {
    if (!StartsWith(rest, link)) continue;
    const std::string_view word = rest.substr(link.size());
    for (std::size_t n = word.size(); n >= 3; --n) {
      const std::string head(word.substr(0, n));
      if (list_.Holds(head) && (n == word.size() || IsEnding(head, word.substr(n)))) return true;
    }
  }
  return false;
}

bool TrapFinder::IsOwnForm(const std::string& keyword, const std::string& word,
                           std::size_t at) const {
  const std::string_view rest = std::string_view(word).substr(at + keyword.size());
  const LanguageRules& rules = list_.rules();
  if (at == 0) {
    if (IsRegularForm(keyword, rest)) return true;
    // A stem that is no word (apolog, lonel) is written to begin words.
    if (!list_.Holds(keyword)) return true;
    if (!rules.compoundsAfterKeyword) return false;
    // A compound it begins, maybe in one of its forms (Hundefutter, Lieblingsfilm).
    for (std::size_t split = 0; split < rest.size(); ++split) {
      if ((split == 0 || IsEnding(keyword, rest.substr(0, split))) &&
          IsCompoundTail(rest.substr(split)))
        return true;
    }
    return false;
  }
  const std::string_view before = std::string_view(word).substr(0, at);
  // A participle or a noun of the verb (gekocht, ausgeschlafen, Gefühl).
  const std::string_view prefix = rules.participlePrefix;
  if (!prefix.empty() && EndsWith(before, prefix) &&
      (before.size() == prefix.size() ||
       HoldsWithLink(before.substr(0, before.size() - prefix.size())))) {
    if (rest.empty() || IsRegularForm(keyword, rest)) return true;
    for (std::string_view ending : kParticipleEndings) {
      if (rest == ending ||
          (StartsWith(rest, ending) && IsEnding(keyword, rest.substr(ending.size()))))
        return true;
    }
  }
  // A compound that ends in the keyword is one of its kind (grandmother, Schäferhund).
  return HoldsWithLink(before) && (rest.empty() || IsRegularForm(keyword, rest));
}

bool TrapFinder::Fires(const Keyword& keyword, KeywordMatcher matcher, const std::string& line) {
  ChatState& state = *state_;
  ClearText(state.inputLine.cells);
  AssignText(state.inputLine.cells, line);
  if (matcher == KeywordMatcher::kTopicRow) {
    char pattern[kPatternCells] = {};
    AssignText(pattern, keyword.run);
    return TopicPatternMatches(pattern, state.inputLine.cells);
  }
  ClearText(state.patternLine);
  AssignText(state.patternLine, keyword.run);
  return MatchReplyPattern(state, 0);
}

KeywordTrap TrapFinder::Find(const Keyword& keyword, KeywordMatcher matcher, char endMark,
                             const std::function<bool(const std::string&)>& caughtEarlier) {
  KeywordTrap trap;
  const std::string folded = Folded(keyword.word);
  for (const auto& [word, count] : words_) {
    if (word.size() <= folded.size()) continue;
    bool fires = false;
    bool own = false;
    bool afterLetters = false;
    bool beforeLetters = false;
    for (std::size_t at = word.find(folded); at != std::string::npos;
         at = word.find(folded, at + 1)) {
      const bool lettersBefore = at > 0;
      const bool lettersAfter = at + folded.size() < word.size();
      if ((lettersBefore && !keyword.leftOpen) || (lettersAfter && !keyword.rightOpen)) continue;
      if (IsOwnForm(folded, word, at)) {
        own = true;
        break;
      }
      fires = true;
      afterLetters = afterLetters || lettersBefore;
      beforeLetters = beforeLetters || lettersAfter;
    }
    if (own || !fires) continue;
    // The matcher has the last word: the word alone, amid others, and
    // followed by the character the keyword ends in ("no," in "piano, no").
    std::vector<std::string> lines = {word + endMark, "0 " + word + " 0" + endMark};
    const char after = keyword.tail.empty() ? ' ' : keyword.tail[0];
    if (after != ' ' && after != '_') lines.push_back("0 " + word + after + " 0" + endMark);
    bool reached = false;
    for (const std::string& line : lines) {
      if (Fires(keyword, matcher, line) && !(caughtEarlier && caughtEarlier(line))) reached = true;
    }
    if (!reached) continue;
    trap.words.push_back(word);
    trap.firesAfterLetters = trap.firesAfterLetters || afterLetters;
    trap.firesBeforeLetters = trap.firesBeforeLetters || beforeLetters;
  }
  return trap;
}

std::string BoundedForm(const Keyword& keyword, const KeywordTrap& trap) {
  return (trap.firesAfterLetters ? std::string(" ") : keyword.lead) + keyword.word +
         (trap.firesBeforeLetters ? std::string("_") : keyword.tail);
}

}  // namespace murlo::tools
