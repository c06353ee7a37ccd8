// The benchmark packs. Keywords are spelled from two-letter syllables so that
// no keyword can be found inside another word of a line: a block keyword
// begins with q, x or z, a topic keyword with j, and none of those letters
// occurs anywhere else (later syllables and filler words avoid them). So a
// block pattern "<keyword> *" matches exactly the lines that hold that
// keyword as a word followed by more words, and each topic keyword (all of
// one length) matches only its own row.
#include "pack_generator.h"

#include <cstdio>
#include <utility>

namespace murlo::bench {

namespace {

// KeywordOfNumber picks from these by number % 6, so adding or removing a syllable here means
// changing that divisor as well. Each holds q, x or z, letters that kSyllables, kFillers,
// kTopicLeads and the lead-in tables must stay free of.
constexpr const char* kLeadSyllables[] = {"za", "ze", "zo", "xa", "xi", "qu"};
constexpr const char* kTopicLeads[] = {"ja", "je", "ji", "jo", "ju"};
constexpr const char* kSyllables[] = {"ba", "de", "fi", "go", "ku", "la", "me", "ni", "po", "ru",
                                      "sa", "te", "vi", "bo", "du", "ke", "lo", "mi", "na", "to"};
constexpr int kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
constexpr const char* kFillers[] = {
    "well", "the",    "weather", "is",    "really", "nice",  "today", "I",        "think",
    "that", "my",     "friend",  "said",  "it",     "and",   "then",  "we",       "went",
    "home", "you",    "know",    "what",  "mean",   "do",    "like",  "a",        "lot",
    "of",   "people", "here",    "there", "maybe",  "again", "with",  "tomorrow", "some",
    "more", "time",   "about",   "very",  "good",   "after", "all",   "never",    "mind"};
constexpr int kFillerCount = sizeof kFillers / sizeof kFillers[0];

// The lead-in shape: four lead-ins, and keywords of three syllables of
// common letters (80 syllables, so 512 000 keywords of six letters each).
constexpr const char* kLeadIns[] = {"tell me about", "do you like", "what do you think of",
                                    "i want to talk about"};
constexpr int kLeadInCount = sizeof kLeadIns / sizeof kLeadIns[0];
// Sixteen consonants times five vowels give the 80 syllables that CommonKeyword counts in. With j,
// q, x and z left out, no keyword made from these letters can contain a topic keyword or a topic
// block's keyword.
constexpr char kConsonants[] = "bcdfghklmnprstvw";
constexpr char kVowels[] = "aeiou";

// Keyword numbers: the blocks of the general files interleave N and Q; the
// topic files' blocks come after every general block of the largest pack.
constexpr long kTopicBlockBase = 2L * 1000 * 1000;
// The span of numbers set aside for one topic and kind. TopicBlockKeyword takes the index modulo
// this, so a topic file's keywords are distinct up to 1 000 blocks and block 1000 would repeat
// block 0.
constexpr int kMaxTopicBlocks = 1000;

// A repeatable generator (splitmix64): the same numbers on every machine.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed) {}
  // Steps the state by a constant and mixes a copy of it; the arithmetic is unsigned, so it wraps
  // in a defined way. Callers share one sequence, so a draw added, dropped or reordered changes
  // the lines generated after it.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1. It divides by n, so n must be at least 1: callers drawing a block
  // need a shape with at least one block.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

// The syllables of `number` in base 20, lowest first, at least `minimum` of them.
void AppendSyllables(std::string& word, long number, int minimum) {
  int written = 0;
  // The minimum pads with "ba", the zero digit: 1 with a minimum of 2 gives "deba", and 25 gives
  // "lade" (5, then 1). A longer number ends in a non-zero digit, so two numbers never share a
  // spelling. `number` must not be negative.
  while (number > 0 || written < minimum) {
    word += kSyllables[number % kSyllableCount];
    number /= kSyllableCount;
    ++written;
  }
}

// Splits the number into a lead (number % 6) and base-20 syllables of number / 6, which makes the
// keyword unique to it. Number 11 has lead 5, "qu", and quotient 1, "deba": "qudeba".
std::string KeywordOfNumber(long number) {
  std::string word = kLeadSyllables[number % 6];
  AppendSyllables(word, number / 6, 2);
  return word;
}

// Puts `items` in a repeatable random order.
template <typename Item>
void Shuffle(std::vector<Item>& items, Sequence& sequence) {
  // Fisher-Yates from the last item down. Below(n + 1) lets an item stay where it is, which an
  // even shuffle needs; with fewer than two items nothing is drawn.
  for (int n = static_cast<int>(items.size()) - 1; n > 0; --n) {
    std::swap(items[static_cast<std::size_t>(n)],
              items[static_cast<std::size_t>(sequence.Below(n + 1))]);
  }
}

const char* Filler(Sequence& sequence) {
  return kFillers[sequence.Below(kFillerCount)];
}

void AppendFillers(std::string& line, Sequence& sequence, int count) {
  for (int i = 0; i < count; ++i) {
    // No space goes before the first word of an empty line, so GenerateLines can start from an
    // empty text and still add later words with a leading space.
    if (!line.empty()) line += ' ';
    line += Filler(sequence);
  }
}

// Keyword `number` of the lead-in shape: three consonant-vowel syllables.
std::string CommonKeyword(long number) {
  std::string word;
  for (int syllable = 0; syllable < 3; ++syllable) {
    // Takes base-80 digits, lowest first. Number 87 gives 7, 1 and 0: 7 is consonant 1 and vowel
    // 2, "ci", then "be" and "ba", so "cibeba". From 512 000 on the keywords repeat.
    const long digit = number % 80;
    number /= 80;
    word += kConsonants[digit / 5];
    word += kVowels[digit % 5];
  }
  return word;
}

// Appends the pattern, two reply lines and the "---" that closes the block. `number` only varies
// the wording: its remainder by 4 picks the first reply and its quotient the second, so 16 pairs
// come round in turn. Number 6 takes the third first line and the second second line.
void AppendBlock(std::string& file, const std::string& keyword, long number,
                 const std::string& pattern) {
  static constexpr const char* kFirst[] = {"Why do you mention %s, ~F?", "So %s, then. Go on.",
                                           "I know a little about %s.", "Hmm, %s? Tell me more."};
  static constexpr const char* kSecond[] = {"Tell me more about *.", "What else about *?",
                                            "And * makes you think of what?", "Is * true, ~F?"};
  char line[96];
  file += pattern;
  file += "\r\n";
  // Only the first reply is a format string, so its entries must hold exactly one %s and no other
  // per cent sign. The second replies are appended as they stand, leaving "*" and "~F" in the file
  // for the engine.
  std::snprintf(line, sizeof line, kFirst[number % 4], keyword.c_str());
  file += line;
  file += "\r\n";
  file += kSecond[(number / 4) % 4];
  file += "\r\n---\r\n";
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed after a short write too. Its
  // own result counts because buffered bytes may reach the disk only here, and a full disk can
  // show up as late as this.
  return std::fclose(file) == 0 && written;
}

std::string TopicFileName(int topic) {
  return "topic" + std::to_string(topic);
}

std::string FallbackFile(const char* start, int lines) {
  std::string file;
  for (int i = 1; i <= lines; ++i) {
    file += start;
    file += " (" + std::to_string(i) + ")\r\n";
  }
  return file + "---\r\n";
}

}  // namespace

std::string BlockKeyword(char kind, int index) {
  // Statements take the even numbers and questions the odd ones, so the two general files share no
  // keyword. Index 5 is number 10 for 'N' and 11, "qudeba", for 'Q'.
  return KeywordOfNumber(2L * index + (kind == 'Q' ? 1 : 0));
}

std::string TopicBlockKeyword(int topic, char kind, int index) {
  // Each topic and kind gets its own run of 1 000 numbers above the base: topic 3, kind 'Q', index
  // 7 is 2 000 000 + 7 * 1 000 + 7 = 2 007 007. General blocks stay below the base as long as
  // their index is under 1 000 000.
  const long number = kTopicBlockBase + (2L * topic + (kind == 'Q' ? 1 : 0)) * kMaxTopicBlocks +
                      index % kMaxTopicBlocks;
  return KeywordOfNumber(number);
}

std::string LeadInPattern(int index) {
  // One index fixes both the lead-in and the keyword, so GenerateLeadInLines must pair them in the
  // same way for its lines to match: index 87 gives "i want to talk about cibeba *".
  return std::string(kLeadIns[index % kLeadInCount]) + " " + CommonKeyword(index) + " *";
}

std::string TopicKeyword(int topic) {
  // The three syllables run through 5 * 20 * 20 = 2 000 topics before a keyword repeats. Topic 7
  // is "ji", then 7 / 5 = 1 "de", then "ba": "jideba".
  std::string word = kTopicLeads[topic % 5];
  word += kSyllables[(topic / 5) % kSyllableCount];
  word += kSyllables[(topic / 5 / kSyllableCount) % kSyllableCount];
  return word;
}

bool WritePack(const std::string& directory, const PackShape& shape) {
  std::string root = directory;
  if (root.empty() || root.back() != '/') root += '/';
  bool ok = true;

  // Results are gathered with &=, which does not short-circuit, so the remaining files are still
  // attempted after one fails and the return value reports a failure of any.
  ok &= WriteBytes(root + "Language.enl",
                   "Sunday\r\nMonday\r\nTuesday\r\nWednesday\r\nThursday\r\nFriday\r\nSaturday\r\n"
                   "---\r\nJanuary\r\nFebruary\r\nMarch\r\nApril\r\nMay\r\nJune\r\nJuly\r\n"
                   "August\r\nSeptember\r\nOctober\r\nNovember\r\nDecember\r\n");
  std::string table;
  for (int topic = 0; topic < shape.topics; ++topic) {
    table += "_" + TopicKeyword(topic) + "_\r\n" + TopicFileName(topic) + "\r\n";
  }
  ok &= WriteBytes(root + "topic.ent", table + "---\r\n");
  ok &= WriteBytes(root + "unknown.enn", FallbackFile("I see. Please go on", 30));
  ok &= WriteBytes(root + "unknown.enq", FallbackFile("I cannot say, ~F", 30));
  ok &= WriteBytes(root + "wait.enw", FallbackFile("Are you still there?", 10));

  for (char kind : {'N', 'Q'}) {
    std::string file;
    file.reserve(static_cast<std::size_t>(shape.blocks) * 100);
    for (int index = 0; index < shape.blocks; ++index) {
      // This branch does not use `kind`, so the N and Q general files are identical in the lead-in
      // shape. The topic files below keep the keyword shape in both cases.
      if (shape.leadIns) {
        AppendBlock(file, CommonKeyword(index), index, LeadInPattern(index));
      } else {
        const std::string keyword = BlockKeyword(kind, index);
        AppendBlock(file, keyword, index, keyword + " *");
      }
    }
    ok &= WriteBytes(root + "Resource.en" + kind, file);
    for (int topic = 0; topic < shape.topics; ++topic) {
      std::string topicFile;
      for (int index = 0; index < shape.topicBlocks; ++index) {
        const std::string keyword = TopicBlockKeyword(topic, kind, index);
        AppendBlock(topicFile, keyword, index, keyword + " *");
      }
      ok &= WriteBytes(root + TopicFileName(topic) + ".en" + kind, topicFile);
    }
  }
  return ok;
}

namespace {

std::vector<GeneratedLine> GenerateLeadInLines(const PackShape& shape, int count) {
  Sequence sequence(0x4C656164496E7321ull);
  std::vector<char> hits(static_cast<std::size_t>(count), 1);
  for (int n = 0; n < count / 10; ++n) hits[static_cast<std::size_t>(n)] = 0;
  Shuffle(hits, sequence);
  std::vector<GeneratedLine> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    const bool hit = hits[static_cast<std::size_t>(n)] != 0;
    // Drawn for a miss as well, because the index also picks the lead-in. A miss then puts a
    // filler in the keyword's place, and no filler has the three consonant-vowel pairs of a
    // keyword.
    const int index = sequence.Below(shape.blocks);
    std::string text = kLeadIns[index % kLeadInCount];
    text += ' ';
    text += hit ? CommonKeyword(index) : Filler(sequence);
    // At least one word must follow the keyword, to give the pattern's "*" something to capture.
    // The longest possible line here is 66 characters, so no cutting is needed as in
    // GenerateLines.
    AppendFillers(text, sequence, 1 + sequence.Below(4));
    if (sequence.Below(10) < 3) text += '.';
    lines.push_back({text, hit ? GeneratedLine::kGeneralBlock : GeneratedLine::kFallback});
  }
  return lines;
}

}  // namespace

std::vector<GeneratedLine> GenerateLines(const PackShape& shape, int count) {
  if (shape.leadIns) return GenerateLeadInLines(shape, count);
  Sequence sequence(0x4D75726C6F42656Eull);
  // The outcomes in their exact shares, in a repeatable random order.
  std::vector<GeneratedLine::Outcome> outcomes(static_cast<std::size_t>(count),
                                               GeneratedLine::kGeneralBlock);
  // Fills the front of the list in pairs and leaves the rest as general blocks: 1 000 lines get
  // 100 fallbacks, 100 topic blocks and 800 general ones; 25 lines get 2, 2 and 21.
  for (int n = 0; n < count / 10; ++n) {
    outcomes[static_cast<std::size_t>(2 * n)] = GeneratedLine::kFallback;
    outcomes[static_cast<std::size_t>(2 * n + 1)] = GeneratedLine::kTopicBlock;
  }
  Shuffle(outcomes, sequence);
  std::vector<GeneratedLine> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    const GeneratedLine::Outcome outcome = outcomes[static_cast<std::size_t>(n)];
    const char kind = sequence.Below(3) == 0 ? 'Q' : 'N';
    const bool namesTopic =
        shape.topics > 0 && (outcome == GeneratedLine::kTopicBlock || sequence.Below(4) == 0);
    // The same topic supplies the topic keyword and the topic block's keyword, so a topic-block
    // line names the topic whose file holds its block.
    const int topic = shape.topics > 0 ? sequence.Below(shape.topics) : 0;
    std::string keyword;
    if (outcome == GeneratedLine::kGeneralBlock) {
      keyword = BlockKeyword(kind, sequence.Below(shape.blocks));
    } else if (outcome == GeneratedLine::kTopicBlock) {
      keyword = TopicBlockKeyword(topic, kind, sequence.Below(shape.topicBlocks));
    }
    // Fillers around the words that count, cut until the line fits 78
    // characters with its end mark.
    for (int fillers = 6;; --fillers) {
      std::string text;
      // The bound shrinks with each retry: one to three words a side at 6, one or two at 5 and 4,
      // one from 3 down. The whole line is drawn afresh each time, its end mark included.
      AppendFillers(text, sequence, 1 + sequence.Below(fillers > 1 ? fillers / 2 : 1));
      if (namesTopic) text += " " + TopicKeyword(topic);
      AppendFillers(text, sequence, sequence.Below(2));
      if (!keyword.empty()) text += " " + keyword;
      AppendFillers(text, sequence, 1 + sequence.Below(fillers > 1 ? fillers / 2 : 1));
      // A question draws no mark, and its 0 would read as a full stop below, so the '?' test has
      // to come first. Of the other lines about 20 % end in '.', 10 % in '!' and the rest in
      // nothing.
      const int mark = kind == 'Q' ? 0 : sequence.Below(10);
      if (kind == 'Q') {
        text += '?';
      } else if (mark < 2) {
        text += '.';
      } else if (mark == 2) {
        text += '!';
      }
      // The second condition ends the loop after at most six tries. By then a line with a
      // 12-letter topic-block keyword has at most 47 characters, so the resize is just a last
      // bound.
      if (text.size() <= 78 || fillers <= 1) {
        text.resize(text.size() < 78 ? text.size() : 78);
        lines.push_back({text, outcome});
        break;
      }
    }
  }
  return lines;
}

bool WriteLines(const std::string& path, const std::vector<GeneratedLine>& lines) {
  std::string bytes;
  // A bare LF, unlike the pack's CRLF: std::getline strips only the LF and would leave a carriage
  // return in the line to be answered.
  for (const GeneratedLine& line : lines) bytes += line.text + "\n";
  return WriteBytes(path, bytes);
}

}  // namespace murlo::bench
