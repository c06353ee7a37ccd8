// A language's word list for the keyword check: Debian's list for the
// language (wamerican, wngerman), read in either of the encodings those
// packages have used (UTF-8, ISO-8859-1), and the language's rules for what
// counts as a keyword's own form (an inflection: cat, cats; koch, gekocht)
// rather than another word.
//
// Words are kept as the matcher compares them: CP437 bytes with a-z folded to
// A-Z and nothing else folded. A word with a character CP437 lacks, or with
// one that is not a letter (an apostrophe, a digit), is left out.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace murlo::tools {

// What a language's words look like to the keyword check.
struct LanguageRules {
  const char* code;                  // the pack's language code
  const char* path;                  // the Debian word list
  const char* package;               // the Debian package that holds it
  bool keepCapitalized;              // false: a capitalized entry is a name (English), left out
  std::vector<std::string> endings;  // folded: what an inflection adds (S, ED, ING; E, EN, ER)
  bool doubledConsonant;             // an ending may double the last letter first (stop, stopped)
  std::string participlePrefix;      // folded: "GE" for koch -> gekocht; empty for none
  bool compoundsAfterKeyword;        // a compound the keyword begins is its own form (Hundefutter)
  // English spelling decides which endings follow a word as it stands: "d",
  // "r" and "st" only a final "e" (loved), a vowel never a final "e" (loving),
  // "es" only a hiss or an "o" (boxes), and after one short vowel a vowel
  // ending doubles the consonant (stopped): "cater" is no form of "cat".
  bool englishSpelling;
  // folded: what the list adds to a longer word that is a word of its own
  // but never to one of the keyword's forms (number: numbered, numbering).
  std::vector<std::string> formsOfOtherWords;
};

// The rules of the language `code`; nullptr when it has no word list here.
const LanguageRules* RulesFor(const std::string& code);

class WordList {
 public:
  // Reads the bytes of a list, one word a line (LF or CR LF).
  void Read(std::string_view bytes, const LanguageRules& rules);
  // Reads the file at `path`; false when it cannot be read.
  bool Load(const std::string& path, const LanguageRules& rules);

  bool Holds(std::string_view folded) const { return words_.count(std::string(folded)) > 0; }
  // The entry as the list spells it (letter case), for a folded word it holds.
  std::string Spelling(std::string_view folded) const;
  std::size_t size() const { return words_.size(); }

  const LanguageRules& rules() const { return *rules_; }

 private:
  // folded -> the spelling where it is not all lower case (else empty)
  std::unordered_map<std::string, std::string> words_;
  const LanguageRules* rules_ = nullptr;
};

// Whether a CP437 byte is a letter (ASCII or one of CP437's accented ones).
bool IsWordLetter(char c);

}  // namespace murlo::tools
