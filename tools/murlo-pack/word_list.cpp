// Reading a language's word list (see word_list.h).
#include "word_list.h"

#include "chat_state.h"
#include "file_lines.h"
#include "platform/cp437.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Inflections and the derivations that keep the word's sense (cook, cooks,
// cooked, cooking, cooker; help, helpful, helpless).
const LanguageRules kEnglish{
    "en",
    "/usr/share/dict/american-english",
    "wamerican",
    false,
    {"S",   "ES",    "D",    "ED",    "ING",  "INGS",  "R",    "RS",   "ER",    "ERS",
     "ST",  "EST",   "Y",    "LY",    "ILY",  "IER",   "IEST", "IES",  "IED",   "NESS",
     "FUL", "FULLY", "LESS", "ISH",   "MENT", "MENTS", "ABLE", "ABLY", "AL",    "ALLY",
     "IC",  "ICAL",  "IST",  "ISTS",  "ISM",  "ITY",   "ION",  "IONS", "ATION", "ATIONS",
     "IVE", "OUS",   "SHIP", "SHIPS", "HOOD", "DOM",   "IAN",  "IANS"},
    true,
    "",
    false,
    true,
    {"ED", "ING"}};

// Declension, conjugation, comparison and the derivations that keep the
// word's sense (lieb, liebe, lieber, liebste; Freund, Freundin, freundlich).
const LanguageRules kGerman{
    "de",
    "/usr/share/dict/ngerman",
    "wngerman",
    true,
    {"E",     "EN",    "ER",    "ES",   "EM",    "ERN",   "ENS",    "N",      "S",      "R",
     "M",     "ST",    "T",     "TE",   "TEN",   "TES",   "TER",    "TEM",    "TEST",   "TET",
     "ET",    "EST",   "END",   "ENDE", "ENDEN", "ENDER", "ENDES",  "ENDEM",  "ERE",    "EREN",
     "ERER",  "ERES",  "EREM",  "STE",  "STEN",  "STER",  "STES",   "STEM",   "ESTE",   "ESTEN",
     "ESTER", "ESTES", "STENS", "CHEN", "LEIN",  "LING",  "LINGE",  "LINGEN", "IN",     "INNEN",
     "UNG",   "UNGEN", "HEIT",  "KEIT", "LICH",  "LICHE", "LICHEN", "LICHER", "LICHES", "IG",
     "IGE",   "IGEN",  "IGER",  "IGES", "ISCH",  "ISCHE", "ISCHEN", "BAR",    "LOS"},
    false,
    "GE",
    true,
    false,
    {"N"}};

const LanguageRules* const kLanguages[] = {&kEnglish, &kGerman};

// A capital letter: A-Z or one of CP437's accented capitals.
bool IsCapital(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  switch (byte) {
    case 0x80:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x92:
    case 0x99:
    case 0x9A:
    case 0xA5:
      return true;
    default:
      return byte >= 'A' && byte <= 'Z';
  }
}

}  // namespace

const LanguageRules* RulesFor(const std::string& code) {
  for (const LanguageRules* rules : kLanguages) {
    if (code.size() == 2 && UpperCase(code[0]) == UpperCase(rules->code[0]) &&
        UpperCase(code[1]) == UpperCase(rules->code[1]))
      return rules;
  }
  return nullptr;
}

bool IsWordLetter(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

void WordList::Read(std::string_view bytes, const LanguageRules& rules) {
  rules_ = &rules;
  // About one word in ten bytes: room for them all at once.
  words_.reserve(words_.size() + bytes.size() / 10);
  // The packages have shipped the lists in ISO-8859-1 and in UTF-8; a
  // Latin-1 byte is the code point of the same number.
  const bool utf8 = LooksLikeUtf8(bytes);
  std::string entry;
  std::string cp437;
  for (std::string_view line : TextLines(bytes)) {
    if (line.empty()) continue;
    bool ascii = true;
    for (char c : line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      cp437.assign(line);
    } else {
      if (utf8) {
        entry.assign(line);
      } else {
        entry.clear();
        for (char c : line) AppendUtf8(entry, static_cast<unsigned char>(c));
      }
      if (Utf8ToCp437(entry, cp437) > 0) continue;  // a character CP437 lacks
    }
    bool letters = true;
    for (char c : cp437) letters = letters && IsWordLetter(c);
    if (!letters) continue;
    if (!rules.keepCapitalized && IsCapital(cp437[0])) continue;
    // A spelling other than all lower case is kept as it stands (Jahr, ABC).
    bool lowerCase = true;
    for (char c : cp437) lowerCase = lowerCase && !(c >= 'A' && c <= 'Z');
    words_.emplace(Folded(cp437), lowerCase ? std::string() : cp437);
  }
}

bool WordList::Load(const std::string& path, const LanguageRules& rules) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  Read(bytes, rules);
  return true;
}

std::string WordList::Spelling(std::string_view folded) const {
  const auto found = words_.find(std::string(folded));
  if (found != words_.end() && !found->second.empty()) return found->second;
  std::string lower(folded);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

}  // namespace murlo::tools
