// The language pack loader: the readers fed bytes directly (counts, limits,
// markers, long and short lines), the whole load from a pack directory, and
// the message and exit code for each missing file.
#include "language/language_pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;

// Reads `bytes` with `reader` through a memory-backed TextFile.
template <typename Reader>
auto ReadBytes(const std::string& bytes, Reader reader) {
  // The TextFile gets a pointer into `bytes`, which stays alive until the caller's full expression
  // ends. The file itself is local, so `reader` has to hand back a plain value and nothing that
  // refers to the file.
  TextFile file;
  file.OpenMemory(bytes.data(), bytes.size());
  return reader(file);
}

// An entry is two lines, a pattern and then a file name: Entries(2) is key0, file0, key1, file1.
// The line ends are bare \n, so callers pass the text through Crlf, which lets them add a marker
// first.
std::string Entries(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "key" + std::to_string(i) + "\nfile" + std::to_string(i) + "\n";
  return text;
}

// --- topic table ---------------------------------------------------------

struct TopicCase {
  const char* name;
  std::string bytes;
  // Index of the last row to be examined, not a count: -1 stands for no topic.
  int lastTopic;
};

// A marker after n entries gives n - 1, so three entries give 2. Without a marker the last entry
// is not counted, and the same three give 1. Whatever the number of entries, the result stops at
// 199. The marker has to be exactly three hyphens; a line with a blank or a fourth hyphen is read
// as a pattern.
TEST(ReadTopicTable, LastTopicFollowsMarkerAndRowLimit) {
  const TopicCase cases[] = {
      {"marker first", Crlf("---\nignored\n"), -1},
      {"empty file", "", -1},
      {"three entries, no marker", Crlf(Entries(3)), 1},
      {"three entries, marker", Crlf(Entries(3) + "---\n"), 2},
      {"marker without line end", Crlf(Entries(2)) + "---", 1},
      {"250 entries", Crlf(Entries(250) + "---\n"), 199},
      {"200 entries and marker", Crlf(Entries(200) + "---\n"), 199},
      {"marker with a blank is an entry", Crlf("--- \nf\n---\n"), 0},
      {"four hyphens are an entry", Crlf("----\nf\n---\n"), 0},
      {"lines after the marker ignored", Crlf(Entries(1) + "---\n" + Entries(5)), 0},
  };
  for (const TopicCase& c : cases) {
    // A zeroed pack for each case keeps rows of an earlier, longer table out of the next one.
    LanguagePack pack{};
    EXPECT_EQ(ReadBytes(c.bytes, [&](TextFile& f) { return ReadTopicTable(f, pack); }), c.lastTopic)
        << c.name;
  }
}

TEST(ReadTopicTable, RowsHoldPatternAndFileName) {
  LanguagePack pack{};
  std::string bytes = Crlf(Entries(250));
  // There is no marker here, so 250 entries would give 248; the limit brings this down to 199. Row
  // 200 is still filled, so the table needs room for more than the 200 rows that count.
  EXPECT_EQ(ReadBytes(bytes, [&](TextFile& f) { return ReadTopicTable(f, pack); }), 199);
  EXPECT_EQ(TextView(pack.topics[0].pattern), "key0");
  EXPECT_EQ(TextView(pack.topics[199].fileName), "file199");
  EXPECT_EQ(TextView(pack.topics[200].pattern), "key200");  // read, never examined
}

// Patterns keep 79 characters and file names 8. The rest of a long line has to be skipped up to
// its line end; if it were left in the file, the 21 'd's of p100 would be taken as the file name
// and each later row would be off by a line. "hundred" in row 2 shows that this does not happen.
TEST(ReadTopicTable, LongPatternAndFileNameLinesAreCutAndFollowed) {
  const std::string p78(78, 'a'), p79(79, 'b'), p100 = std::string(79, 'c') + std::string(21, 'd');
  std::string bytes = Crlf(p78 + "\nseventy8\n" + p79 + "\nseventy9\n" + p100 +
                           "\nhundred\n  blank  \nabcdefghij\n---\n");
  LanguagePack pack{};
  // Four entries stand before the marker, so the last index is 3 however long their lines are.
  EXPECT_EQ(ReadBytes(bytes, [&](TextFile& f) { return ReadTopicTable(f, pack); }), 3);
  EXPECT_EQ(TextView(pack.topics[0].pattern), p78);
  EXPECT_EQ(TextView(pack.topics[0].fileName), "seventy8");
  EXPECT_EQ(TextView(pack.topics[1].pattern), p79);  // fills all 79 cells, no NUL
  EXPECT_EQ(TextView(pack.topics[1].fileName), "seventy9");
  EXPECT_EQ(TextView(pack.topics[2].pattern), std::string(79, 'c'));
  EXPECT_EQ(TextView(pack.topics[2].fileName), "hundred");
  EXPECT_EQ(TextView(pack.topics[3].pattern), "  blank  ");  // stored as it stands
  EXPECT_EQ(TextView(pack.topics[3].fileName), "abcdefgh");
}

// --- fallback and idle counts --------------------------------------------

TEST(CountReplyLines, CountsLinesBeforeTheMarker) {
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\n";
  const struct {
    const char* name;
    std::string bytes;
    // Expected number of lines before the marker. Without a marker the last line is left out, so
    // twelve lines give 11, and cutting the final CR LF off with substr does not change that.
    int count;
  } cases[] = {
      {"12 lines and marker", Crlf(twelve + "---\n"), 12},
      {"12 lines, no marker", Crlf(twelve), 11},
      {"12 lines, last without line end", Crlf(twelve).substr(0, Crlf(twelve).size() - 2), 11},
      {"only the marker", Crlf("---\n"), 0},
      {"marker without line end", "---", 0},
      {"empty file", "", 0},
      {"empty lines count", Crlf("\n\nx\n---\n"), 3},
      {"'--- ' and '----' are lines", Crlf("--- \n----\n---\n"), 2},
      {"lines after the marker ignored", Crlf("a\n---\nb\nc\n---\n"), 1},
      {"a 300-character line is one line", Crlf(std::string(300, '-') + "\n---\n"), 1},
      {"a marker after 253 hyphens is no marker", Crlf(std::string(253, '-') + "---\n---\n"), 1},
  };
  // The two hyphen cases are about lines too long for one short read. 253 hyphens followed by
  // "---" make a single line of 256, and its last three characters must not pass for a marker; the
  // real one on the next line ends the count at 1.
  for (const auto& c : cases)
    EXPECT_EQ(ReadBytes(c.bytes, [](TextFile& f) { return CountReplyLines(f); }), c.count)
        << c.name;
}

// --- Language file ---------------------------------------------------------

const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
// Counted from 0, while LanguagePack::monthNames is used from 1 to 12.
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// Twenty lines: seven days from Sunday on, one line that the reader passes over, then twelve
// months. The extra line repeats "Sunday", so a reader that fails to skip it would put that into
// January.
std::string LanguageFileText() {
  std::string text;
  for (const char* day : kDays) text += std::string(day) + "\n";
  text += "Sunday\n";  // line 8: skipped whatever it holds
  for (const char* month : kMonths) text += std::string(month) + "\n";
  return Crlf(text);
}

TEST(ReadLanguageNames, DaysSkipLineEightMonthsAndDecemberWithoutLineEnd) {
  std::string bytes = LanguageFileText();
  // Removes the two bytes of the last CR LF.
  bytes.resize(bytes.size() - 2);  // December ends the file
  LanguagePack pack{};
  ReadBytes(bytes, [&](TextFile& f) {
    ReadLanguageNames(f, pack);
    return 0;
  });
  for (int d = 0; d < 7; ++d) EXPECT_EQ(TextView(pack.weekdayNames[d]), kDays[d]);
  // Month m is compared with kMonths[m - 1]; monthNames[0] is not looked at.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(TextView(pack.monthNames[m]), kMonths[m - 1]);
}

TEST(ReadLanguageNames, LongNamesKeep24CharactersAndShortFilesGiveEmptyNames) {
  const std::string n24(24, 'x'), n30 = std::string(24, 'y') + "zzzzzz";
  std::string bytes = Crlf(n24 + "\n" + n30 + "\n Tue sday \nWed\n");  // the file ends here
  LanguagePack pack{};
  // The file ends long before December, so this old name has to be replaced by an empty one. A
  // reader that just stopped at the end of the file would leave it standing.
  AssignText(pack.monthNames[12], "old");
  ReadBytes(bytes, [&](TextFile& f) {
    ReadLanguageNames(f, pack);
    return 0;
  });
  // A name of exactly 24 characters is kept whole, and one of 30 loses its last six, which must
  // not turn up as the next day.
  EXPECT_EQ(TextView(pack.weekdayNames[0]), n24);
  EXPECT_EQ(TextView(pack.weekdayNames[1]), std::string(24, 'y'));
  EXPECT_EQ(TextView(pack.weekdayNames[2]), " Tue sday ");  // not shifted, blanks kept
  EXPECT_EQ(TextView(pack.weekdayNames[3]), "Wed");
  EXPECT_EQ(TextView(pack.weekdayNames[6]), "");
  EXPECT_EQ(TextView(pack.monthNames[12]), "");
}

// --- whole load ------------------------------------------------------------

struct PackFixture {
  // `state` is built from `backend`, so `backend` has to be declared before it: members are
  // initialised in the order of their declaration.
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);

  // Writes a complete pack for `code` into dir/<code>/, with the given
  // capitalisation of the file names.
  void WritePack(const std::string& code, bool upperCaseNames) {
    // dir.path() is joined without a separator, so it has to end in one.
    std::string directory = dir.path() + code + "/";
    std::filesystem::create_directory(directory);
    // For code "en", base "Language" and letter 'l' give Language.enl, or LANGUAGE.ENL in
    // capitals. Just the file name changes case; the directory keeps the code as given.
    auto name = [&](std::string base, char letter) {
      std::string n = base + "." + code + letter;
      if (upperCaseNames)
        for (char& c : n) c = UpperCase(c);
      return directory + n;
    };
    testing::WriteFile(name("Language", 'l'), LanguageFileText());
    // Two entries, three statements, two questions and one idle line. The load test expects these
    // numbers, with lastTopic one below the number of entries.
    testing::WriteFile(name("topic", 't'), Crlf("_pet\npets\nweather\nweather\n---\n"));
    testing::WriteFile(name("unknown", 'n'), Crlf("a\nb\nc\n---\n"));
    testing::WriteFile(name("unknown", 'q'), Crlf("a?\nb?\n---\n"));
    testing::WriteFile(name("wait", 'w'), Crlf("Hello?\n---\n"));
    AssignText(state->languageDirectory, directory);
    // Slot 2 rather than 0 makes sure that the code comes from the current user and not simply
    // from the first one.
    state->userTable.currentUser = 2;
    AssignText(state->userTable.users[2].languageCode, code);
    // Row 1 of this window is screen row 3, which is where the error test looks for the message.
    state->console.SetWindow(1, 3, 80, 23);
  }
};

TEST(LoadLanguagePack, LoadsEveryFileOfThePackWhateverTheCaseOfItsNames) {
  for (bool upperCase : {false, true}) {
    PackFixture fixture;
    fixture.WritePack("en", upperCase);
    ChatState& state = *fixture.state;
    // -1 means that the call returned by itself; a load that ends the program gives its exit code
    // instead, as in the next test.
    EXPECT_EQ(testing::RunUntilExit([&] { LoadLanguagePack(state); }), -1);
    EXPECT_EQ(TextView(state.activeLanguageCode), "en");
    EXPECT_EQ(TextView(state.languagePack.weekdayNames[4]), "Thursday");
    EXPECT_EQ(TextView(state.languagePack.monthNames[12]), "December");
    EXPECT_EQ(state.languagePack.lastTopic, 1);
    EXPECT_EQ(TextView(state.languagePack.topics[0].pattern), "_pet");
    EXPECT_EQ(TextView(state.languagePack.topics[1].fileName), "weather");
    EXPECT_EQ(state.languagePack.statementCount, 3);
    EXPECT_EQ(state.languagePack.questionCount, 2);
    EXPECT_EQ(state.languagePack.idleCount, 1);
    EXPECT_FALSE(state.dataFile.IsOpen());
  }
}

TEST(LoadLanguagePack, MissingFileShowsItsMessageAndEndsWithOne) {
  const struct {
    const char* file;
    // The message has the base name and the last letter in capitals but the language code as it is
    // stored, whatever the name on disk: topic.det is reported as TOPIC.deT.
    const char* message;
  } cases[] = {
      {"Language.del", "Error opening LANGUAGE.deL"}, {"topic.det", "Error opening TOPIC.deT"},
      {"unknown.den", "Error opening UNKNOWN.deN"},   {"unknown.deq", "Error opening UNKNOWN.deQ"},
      {"wait.dew", "Error opening WAIT.deW"},
  };
  for (const auto& c : cases) {
    PackFixture fixture;
    fixture.WritePack("de", false);
    std::filesystem::remove(fixture.dir.path() + "de/" + c.file);
    ChatState& state = *fixture.state;
    // Text left from before, to show that the window is cleared: row 3 must hold the message and
    // nothing else.
    state.console.Write("old text in the work window");
    EXPECT_EQ(testing::RunUntilExit([&] { LoadLanguagePack(state); }), 1) << c.file;
    EXPECT_EQ(testing::ScreenRow(state, 3), c.message);
    EXPECT_EQ(testing::ScreenRow(state, 4), "Make sure its in the default directory.");
    EXPECT_EQ(testing::ScreenRow(state, 5), "");
    // Counted within the window. Its rows 1 to 3, screen rows 3 to 5, hold the two messages and
    // the empty line.
    EXPECT_EQ(state.console.screen().CursorRow(), 4);  // after the empty line
    EXPECT_FALSE(state.dataFile.IsOpen());
  }
}

// --- base names ------------------------------------------------------------

TEST(IsSafeBaseName, RefusesSeparatorsAndParentReferences) {
  // Either slash and two dots in a row are refused wherever they stand, so "x..y" fails although
  // it names no parent directory. A single dot and the empty name pass.
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"pets", true}, {"", true},      {"my.pets", true}, {"a/b", false},    {"\\windows", false},
      {"..", false},  {"x..y", false}, {"/etc", false},   {"pets\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeBaseName(c.name), c.safe) << c.name;
}

TEST(PackFilePath, JoinsDirectoryNameCodeAndLetterCutAtItsCells) {
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
  AssignText(state->languageDirectory, "/packs/en/");
  AssignText(state->activeLanguageCode, "en");
  const struct {
    // Size of the buffer including the closing NUL. The full path has 18 characters and needs 19
    // cells; with 18 the final N is lost, and with 1 there is room for the NUL alone.
    std::size_t cells;
    const char* path;
  } cases[] = {{64, "/packs/en/pets.enN"}, {19, "/packs/en/pets.enN"}, {18, "/packs/en/pets.en"},
               {11, "/packs/en/"},         {10, "/packs/en"},          {1, ""}};
  for (const auto& c : cases) {
    // One cell more than the largest size, 64, so that path[c.cells] below stays inside the array
    // in every case.
    char path[65];
    std::memset(path, 'x', sizeof path);
    PackFilePath(*state, "pets", 'N', path, c.cells);
    EXPECT_STREQ(path, c.path) << c.cells;
    EXPECT_EQ(path[c.cells], 'x') << c.cells;  // nothing written past the cells
  }
}

}  // namespace
}  // namespace murlo
