// The language list file: the counting of LoadLanguageList (n - 2, at most
// 19 usable), the header columns, and the exact, first-wins code lookup of
// FindLanguageDirectory with its fallback to the program directory.
#include "records/language_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::TempDir;

// `count` entries "cK Language K" / "dirK/", then `tail`.
std::string Entries(int count, std::string_view tail = "---\r\n") {
  // An entry takes two lines, so Entries(2) with the default tail is five lines long. The codes
  // run "aA", "bB" up to "tT" for twenty entries and never repeat, so a slot can be traced back to
  // its entry.
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string code = {static_cast<char>('a' + i), static_cast<char>('A' + i)};
    text += code + " Language " + std::to_string(i) + "\r\ndir" + std::to_string(i) + "/\r\n";
  }
  return text + std::string(tail);
}

class LanguageListTest : public ::testing::Test {
 protected:
  TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

TEST_F(LanguageListTest, CountsTheEntriesBeforeTheMarker) {
  // The count leaves out the last header read, whether or not it is the marker. Two entries and a
  // marker are three headers and count 2; three entries without a marker also count 2, and a lone
  // entry counts 0.
  struct Case {
    const char* name;
    // A std::string with an explicit length, because the binary case starts with a zero byte that
    // would end a C string at once.
    std::string bytes;
    int count;
  } cases[] = {
      {"marker first", "---\r\nen English\r\nen/\r\n", 0},
      {"two and a marker", Entries(2), 2},
      {"nineteen and a marker", Entries(19), 19},
      {"twenty and a marker", Entries(20), 19},
      {"twenty, no marker", Entries(20, ""), 19},
      {"three, no marker", Entries(3, ""), 2},
      {"one, no marker", Entries(1, ""), 0},
      {"marker needs its separator", Entries(1, "--x\r\nd/\r\n---\r\n"), 2},
      {"marker without line end", Entries(2, "---"), 2},
      {"empty file", "", 0},
      {"line feeds only", "en English\nen/\nde Deutsch\nde/\n---\n", 0},
      {"binary", std::string("\0\xff\r\r\n\032en", 8), 0},
  };
  for (const Case& c : cases) {
    testing::WriteFile("murlo.lan", c.bytes);
    LanguageList list = LoadLanguageList(*state);
    EXPECT_EQ(list.count, c.count) << c.name;
    EXPECT_FALSE(state->dataFile.IsOpen()) << c.name;
  }
  // Slots are numbered from 1 while Entries numbers from 0, so slot 19 holds "Language 18". The
  // twentieth entry, "Language 19", is beyond the cap.
  testing::WriteFile("murlo.lan", Entries(20));
  LanguageList list = LoadLanguageList(*state);
  EXPECT_EQ(TextView(list.entries[1].code), "aA");
  EXPECT_EQ(TextView(list.entries[19].name), "Language 18");
}

TEST_F(LanguageListTest, HeaderColumns) {
  // The first two characters are the code, the third is dropped whatever it is, and the rest is
  // the name, cut at 15 characters: 20 times 'n' comes back as 15.
  struct Case {
    std::string header;
    std::string code, name;
  } cases[] = {
      {"en English", "en", "English"},
      {"en", "en", ""},
      {"e", "e", ""},
      {"deXDeutsch", "de", "Deutsch"},  // any separator character
      {"fr " + std::string(20, 'n'), "fr", std::string(15, 'n')},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // With the marker in place even an empty header counts as an entry, so slot 1 can be checked
    // in each case.
    testing::WriteFile("murlo.lan", c.header + "\r\ndir/\r\n---\r\n");
    LanguageList list = LoadLanguageList(*state);
    ASSERT_EQ(list.count, 1) << c.header;
    EXPECT_EQ(TextView(list.entries[1].code), c.code) << c.header;
    EXPECT_EQ(TextView(list.entries[1].name), c.name) << c.header;
  }
}

TEST_F(LanguageListTest, FindsTheDirectoryOfTheFirstExactCode) {
  // "en" stands twice to show which one wins, and two entries follow the marker because the
  // lookup, unlike the count, reads past it.
  const std::string file = Crlf(
      "en English\nlang/en/\nde Deutsch\n\nen Again\nother/\n---\nmarker-dir/\n"
      "EE Upper\n" +
      std::string(300, 'p') + "\n");
  struct Case {
    const char* code;
    std::string expected;
  } cases[] = {
      {"en", "lang/en/"},             // the first of two entries
      {"de", ""},                     // an empty directory line counts
      {"EN", "prog/"},                // case-sensitive: falls back
      {"e", "prog/"},                 // the length counts too
      {"--", "marker-dir/"},          // the marker is compared like any header
      {"EE", std::string(255, 'p')},  // cut at 255 characters
      {"xy", "prog/"},
  };
  ASSERT_EQ(::mkdir("prog", 0755), 0);
  testing::WriteFile("prog/murlo.lan", file);
  AssignText(state->settings.programDirectory, "prog/");
  for (const Case& c : cases) {
    // The old value must go in every case, also where the result is empty, so a lookup that leaves
    // the field alone fails here.
    AssignText(state->languageDirectory, "stale");
    char code[3] = {};
    AssignText(code, c.code);
    FindLanguageDirectory(*state, code);
    EXPECT_EQ(TextView(state->languageDirectory), c.expected) << c.code;
    EXPECT_FALSE(state->dataFile.IsOpen()) << c.code;
  }
}

TEST_F(LanguageListTest, AFileThatCannotBeReadGivesNoLanguages) {
  // The program directory is a plain prefix: "sub" + "murlo.lan" does not exist.
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  testing::WriteFile("sub/murlo.lan", Entries(2));
  const char code[3] = "aA";
  AssignText(state->settings.programDirectory, "sub/");
  EXPECT_EQ(LoadLanguageList(*state).count, 2);
  FindLanguageDirectory(*state, code);
  EXPECT_EQ(TextView(state->languageDirectory), "dir0/");

  // These prefixes lead to "submurlo.lan", to a directory that does not exist, and to the current
  // directory, which has no language file yet. The fallback is the prefix itself, unchanged.
  for (const char* directory : {"sub", "missing/", ""}) {
    AssignText(state->settings.programDirectory, directory);
    EXPECT_EQ(LoadLanguageList(*state).count, 0) << directory;
    FindLanguageDirectory(*state, code);
    EXPECT_EQ(TextView(state->languageDirectory), directory);
    EXPECT_FALSE(state->dataFile.IsOpen());
  }
  // An empty file holds no entry, not even one of the empty code.
  testing::WriteFile("murlo.lan", "");
  AssignText(state->settings.programDirectory, "");
  const char empty[3] = "";
  // The expected result is empty, so only a value set beforehand shows that the lookup wrote the
  // field.
  AssignText(state->languageDirectory, "stale");
  FindLanguageDirectory(*state, empty);
  EXPECT_EQ(TextView(state->languageDirectory), "");
}

TEST_F(LanguageListTest, LineFeedsAloneMakeOneLine) {
  testing::WriteFile("murlo.lan", "en English\nen/\nde Deutsch\nde/\n---\n");
  // A fallback of "./" differs from both "de/" and an empty text, so the check tells a failed
  // lookup from a found entry.
  AssignText(state->settings.programDirectory, "./");
  const char code[3] = "de";
  FindLanguageDirectory(*state, code);
  EXPECT_EQ(TextView(state->languageDirectory), "./");
  EXPECT_EQ(LoadLanguageList(*state).count, 0);
}

}  // namespace
}  // namespace murlo
