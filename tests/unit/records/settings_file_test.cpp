// The settings file: reading by position (clamping, low bits, reworded
// labels, an early end), the start values of a turn, the open-error message,
// and the atomic round trip through SaveSettings.
#include "records/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "screen/colour_pair.h"
#include "screen/screen_frame.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::TempDir;

// The 21 lines, each colour with a value of its own so that a field read
// from the wrong line shows.
std::array<std::string, 21> StandardLines() {
  // Indexes 2, 3, 11, 12 and 19 are blank lines and headings that carry no value. In the others
  // the value starts after 25 characters, which is the width of every label with its colon and
  // blank.
  return {"Reaction delay (min)...: 3",
          "Pimra Type Rate........: 30",
          "",
          "Foreground Colors.......",
          "Top menu...............: 1",
          "Bottom menu............: 2",
          "Text...................: 3",
          "Computer chatter.......: 4",
          "Highlight..............: 5",
          "Edit...................: 6",
          "Edit highlight.........: 7",
          "",
          "Background Colors.......",
          "Top menu...............: 8",
          "Bottom menu............: 9",
          "Background.............: 10",
          "Highlight..............: 11",
          "Edit...................: 12",
          "Edit highlight.........: 13",
          "",
          "Murlo directory........: data/"};
}

std::string Join(const std::array<std::string, 21>& lines) {
  std::string text;
  // The last line gets a line end too; a test that wants it missing cuts off two characters.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Reads `bytes` as the settings file into a state whose settings are not 0.
  void Read(std::string_view bytes) {
    // The fill turns a 16-bit field into 23130 and a colour into 90, so a field that the reader
    // skips cannot pass for a zero or a correct value.
    std::memset(&state->settings, 0x5A, sizeof state->settings);
    TextFile file;
    // The bytes stay alive long enough: a temporary passed to Read lasts until the call is over,
    // and the file is local to it.
    file.OpenMemory(bytes.data(), bytes.size());
    ReadSettingsLines(*state, file);
  }

  TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

TEST_F(SettingsFileTest, ReadsEveryFieldFromItsLine) {
  Read(Join(StandardLines()));
  const Settings& s = state->settings;
  EXPECT_EQ(s.respondDelay, 3);
  EXPECT_EQ(s.typeRate, 30);
  const ColourScheme& c = s.colours;
  // Listed in the order of the lines and widened to int, so that a mismatch is printed as numbers
  // and not as characters.
  std::array<int, 13> got = {
      c.topMenuFore,   c.bottomMenuFore,    c.textFore,         c.chatterFore,    c.highlightFore,
      c.editFore,      c.editHighlightFore, c.topMenuBack,      c.bottomMenuBack, c.background,
      c.highlightBack, c.editBack,          c.editHighlightBack};
  EXPECT_EQ(got, (std::array<int, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(TextView(s.programDirectory), "data/");
}

// One value line changed; the field it lands in.
TEST_F(SettingsFileTest, ValueLinesByPosition) {
  enum Field { kDelay, kRate, kTopMenuFore, kBackground };
  struct Case {
    int line;  // 0-based
    std::string text;
    Field field;
    // Numbers are first cut to the width of the field: 70000 - 65536 = 4464 for the delay, 300 -
    // 256 = 44 for a colour. Only then is the type rate held to 0..500, so 32768 ends as 0 and not
    // as 500. The delay has no such limits and keeps -7. A number must end at a blank or the
    // line's end, so "12abc" reads as 0.
    int expected;
  } cases[] = {
      {1, "Pimra Type Rate........: 750", kRate, 500},
      {1, "Pimra Type Rate........: -20", kRate, 0},
      {1, "Pimra Type Rate........: 500", kRate, 500},
      {1, "Pimra Type Rate........: 65556", kRate, 20},  // low 16 bits first
      {1, "Pimra Type Rate........: 32768", kRate, 0},   // wraps to -32768
      {0, "Reaction delay (min)...: 0", kDelay, 0},
      {0, "Reaction delay (min)...: -7", kDelay, -7},
      {0, "Reaction delay (min)...: 70000", kDelay, 4464},
      {4, "Top menu...............: 300", kTopMenuFore, 44},
      {4, "Top menu...............: -1", kTopMenuFore, 255},
      {4, "Top menu...............:    12  blue, really", kTopMenuFore, 12},
      {4, "Top menu...............: twelve", kTopMenuFore, 0},
      {4, "Top menu...............: 12abc", kTopMenuFore, 0},
      {4, "Oberes Menue, Vordergr.: 14", kTopMenuFore, 14},  // reworded label
      {4, "Top menu: 14             9", kTopMenuFore, 9},    // only the count matters
      {15, "Background.............: 6", kBackground, 6},
      {12, "Couleurs du fond........", kBackground, 10},  // header text is skipped
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that a changed line does not carry over into the next one.
    auto lines = StandardLines();
    lines[c.line] = c.text;
    Read(Join(lines));
    const Settings& s = state->settings;
    int got = c.field == kDelay         ? s.respondDelay
              : c.field == kRate        ? s.typeRate
              : c.field == kTopMenuFore ? s.colours.topMenuFore
                                        : s.colours.background;
    EXPECT_EQ(got, c.expected) << c.text;
    EXPECT_EQ(s.colours.bottomMenuFore, 2) << c.text;  // the next line is not disturbed
  }
}

TEST_F(SettingsFileTest, DirectoryLine) {
  // All that follows the first 25 characters is the directory, up to 255 of them. A line of only
  // 24 characters has nothing there and gives an empty text.
  struct Case {
    std::string line;
    std::string expected;
  } cases[] = {
      {"Murlo directory........: ", ""},
      {"Murlo directory........: /home/a b/ ", "/home/a b/ "},  // blanks kept
      {"Murlo directory........: " + std::string(300, 'd'), std::string(255, 'd')},
      {"Murlo directory........:", ""},  // shorter than its label
  };
  for (const Case& c : cases) {
    auto lines = StandardLines();
    lines[20] = c.line;
    Read(Join(lines));
    EXPECT_EQ(TextView(state->settings.programDirectory), c.expected);
  }
  // The last line without its line end reads the same.
  std::string text = Join(StandardLines());
  // Takes off the final carriage return and line feed.
  Read(text.substr(0, text.size() - 2));
  EXPECT_EQ(TextView(state->settings.programDirectory), "data/");
}

TEST_F(SettingsFileTest, AnEarlyEndReadsZerosAndAnEmptyDirectory) {
  Read(Crlf("Reaction delay (min)...: 4\nPimra Type Rate........: 25\n"));
  const Settings& s = state->settings;
  EXPECT_EQ(s.respondDelay, 4);
  EXPECT_EQ(s.typeRate, 25);
  // The colours are compared as one block, so a single one left at the fill value of Read fails
  // the test.
  const ColourScheme zero{};
  EXPECT_EQ(std::memcmp(&s.colours, &zero, sizeof zero), 0);
  EXPECT_EQ(TextView(s.programDirectory), "");

  // Line feeds alone do not end lines: the file is one line.
  std::string lfOnly = Join(StandardLines());
  // The one line left starts with "Reaction delay (min)...: 3" and a line feed. The delay still
  // reads as 3, so a line feed ends a number though it does not end a line; all later fields find
  // the end of the file.
  std::erase(lfOnly, '\r');
  Read(lfOnly);
  EXPECT_EQ(s.respondDelay, 3);
  EXPECT_EQ(s.typeRate, 0);
  EXPECT_EQ(s.colours.editHighlightBack, 0);
  EXPECT_EQ(TextView(s.programDirectory), "");

  Read("");
  EXPECT_EQ(s.respondDelay, 0);
  EXPECT_EQ(TextView(s.programDirectory), "");
}

TEST_F(SettingsFileTest, LoadSetsTheStartValuesAndLoadsTheUsersFromTheDirectory) {
  testing::WriteFile("MURLO.INI", Join(StandardLines()));  // any letter case
  ASSERT_EQ(::mkdir("data", 0755), 0);
  testing::WriteFile("data/murlo.dta", Crlf("First Name.......: Ann\n"
                                            "Last Name........: Lee\n"
                                            "Chatter..........: Murlo\n"
                                            "City.............: Leeds\n"
                                            "Male/Female......: F\n"
                                            "Age..............: 30\n"
                                            "Language.........: en\n"
                                            "***\n"));
  ChatState& s = *state;
  // Everything LoadSettings has to reset starts out with a value other than its start value;
  // otherwise the checks below would hold without any reset.
  s.languagePack.lastTopic = 9;
  s.languagePack.statementCount = 9;
  s.languagePack.questionCount = 9;
  s.languagePack.idleCount = 9;
  s.currentTopic = 9;
  s.userTable.currentUser = 3;
  s.barMode = s.chatMode = s.logOn = true;
  // Every slot is filled, also those the file has no profile for, to show that loading clears the
  // whole table and not just the slots it uses.
  for (UserRecord& user : s.userTable.users) {
    AssignText(user.firstName, std::string(25, 'x'));
    AssignText(user.lastName, "x");
    AssignText(user.chatterName, "x");
    AssignText(user.city, "x");
  }
  LoadSettings(s);
  EXPECT_EQ(s.languagePack.lastTopic, 0);
  EXPECT_EQ(s.languagePack.statementCount + s.languagePack.questionCount + s.languagePack.idleCount,
            0);
  EXPECT_EQ(s.currentTopic, 0);
  EXPECT_EQ(s.userTable.currentUser, 0);
  EXPECT_FALSE(s.barMode || s.chatMode || s.logOn);
  EXPECT_EQ(s.settings.typeRate, 30);
  // The index of the last profile, not a count: 0 means that one user was loaded.
  EXPECT_EQ(s.userTable.lastUser, 0);
  EXPECT_EQ(TextView(s.userTable.users[0].firstName), "Ann");
  for (int slot = 1; slot < kMaxUsers; ++slot) {
    const UserRecord& user = s.userTable.users[slot];
    // Compares all the cells and not the text, because characters left behind a terminating zero
    // would not show in a text comparison.
    for (const char* cells : {user.firstName, user.lastName, user.chatterName, user.city}) {
      EXPECT_EQ(std::string(cells, kNameCells), std::string(kNameCells, '\0')) << slot;
    }
  }
  EXPECT_FALSE(s.dataFile.IsOpen());
}

TEST_F(SettingsFileTest, LoadReseedsTheRandomGeneratorFromTheTimeOfDay) {
  auto lines = StandardLines();
  lines[20] = "Murlo directory........: ";
  testing::WriteFile("murlo.ini", Join(lines));
  // LoadSettings goes on to the user file, so there has to be one it can read. A single profile
  // with empty names is enough.
  testing::WriteFile("murlo.dta", Crlf("\n\n\n\n\nAge..............: 1\n\n***\n"));
  MemoryBackend otherBackend;
  auto other = testing::MakeState(otherBackend);
  backend.SetTimeOfDay(10, 20, 30);
  otherBackend.SetTimeOfDay(10, 20, 30);
  // Different seeds make the two generators disagree beforehand. If the load did not reseed them
  // from the same clock time, eight equal draws in a row would be very unlikely.
  state->random.Seed(1);
  other->random.Seed(2);
  LoadSettings(*state);
  LoadSettings(*other);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state->random.Next(1000), other->random.Next(1000));
}

TEST_F(SettingsFileTest, AMissingFileIsReportedInWhiteOnBlackInTheCurrentWindow) {
  state->settings.colours.topMenuBack = 1;
  // The frame and the old text give the error something to keep and something to clear: the menu
  // row lies outside the window, the text inside it.
  SetFrameTexts(*state, " Main Menu", " help");
  DrawFrame(*state);
  state->console.Write("old text");
  testing::WriteFile("murlo.dta", "");  // must not be opened: it would be a data error
  // RunUntilExit hands back the exit status, so 1 means that LoadSettings ended the program and
  // did not return.
  EXPECT_EQ(testing::RunUntilExit([&] { LoadSettings(*state); }), 1);
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");  // outside the window: kept
  EXPECT_EQ(testing::ScreenRow(*state, 3), "Error opening MURLO.INI");
  EXPECT_EQ(testing::ScreenRow(*state, 4), "Make sure its in the default directory.");
  EXPECT_EQ(testing::ScreenRow(*state, 5), "");
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(screen.At(1, 3).attribute, ColourAttribute(15, 0));
  EXPECT_EQ(screen.At(80, 23).attribute, ColourAttribute(15, 0));  // the whole window cleared
  // Counted within the window, which starts at screen row 3: two message lines and an empty one
  // fill window rows 1 to 3, and the cursor waits on row 4.
  EXPECT_EQ(screen.CursorRow(), 4);                                // after the empty line
  EXPECT_EQ(screen.attribute(), ColourAttribute(7, 0));
  EXPECT_FALSE(state->dataFile.IsOpen());
}

Settings SomeSettings(int variant) {
  Settings s{};
  // Variants 0 and 1 take the two ends of the 16-bit range, since the delay is stored without
  // clamping. The type rate stays within 0..500, or reading it back would change it.
  s.respondDelay = variant == 0 ? -32768 : variant == 1 ? 32767 : 0;
  s.typeRate = variant == 0 ? 0 : 500;
  uint8_t* colour = &s.colours.topMenuFore;
  // Walks the colours as consecutive bytes, which needs topMenuFore to be the first of thirteen
  // one-byte fields. Values wrap at 256: variant 1 gives 100 + 9 * 19 = 271, stored as 15.
  for (int i = 0; i < 13; ++i) colour[i] = static_cast<uint8_t>(variant * 100 + i * 19);
  const char* directories[] = {"", " spaced dir/ ", nullptr};
  if (directories[variant] != nullptr) {
    AssignText(s.programDirectory, directories[variant]);
  } else {
    // 254 characters and the slash make 255, the longest directory that survives reading.
    AssignText(s.programDirectory, std::string(254, 'q') + "/");
  }
  return s;
}

TEST_F(SettingsFileTest, WhatSaveWritesReadsBackTheSame) {
  for (int variant = 0; variant < 3; ++variant) {
    state->settings = SomeSettings(variant);
    ASSERT_TRUE(SaveSettings(*state));
    // Copied before Read overwrites the settings in place; without the copy the result would be
    // compared with itself.
    Settings saved = state->settings;
    std::string bytes = testing::ReadFile("murlo.ini");
    Read(bytes);
    const Settings& s = state->settings;
    EXPECT_EQ(s.respondDelay, saved.respondDelay);
    EXPECT_EQ(s.typeRate, saved.typeRate);
    EXPECT_EQ(std::memcmp(&s.colours, &saved.colours, sizeof s.colours), 0);
    EXPECT_EQ(TextView(s.programDirectory), TextView(saved.programDirectory));
  }
  EXPECT_EQ(testing::ScreenRow(*state, 1), "");  // a successful save says nothing
}

TEST_F(SettingsFileTest, SaveWritesTheBundledLayoutByteForByte) {
  std::string sample = testing::ReadFile(testing::SourceDir() + "/sample/murlo.ini");
  // Two empty texts would compare as equal, so a sample that is missing or empty has to stop the
  // test here.
  ASSERT_FALSE(sample.empty());
  Read(sample);
  ASSERT_TRUE(SaveSettings(*state));
  // The round trip above would also pass with changed labels, since the reader goes by position.
  // Only this comparison pins down labels, blank lines and line ends.
  EXPECT_EQ(testing::ReadFile("murlo.ini"), sample);
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  testing::WriteFile("murlo.ini", "old settings\r\n");
  state->settings = SomeSettings(1);
  // Keys are queued before the save because the failure message waits for one.
  backend.Key(' ');
  backend.Extended(scan::kF1);  // an extended key counts as one press
  // A file-size limit makes the writing fail half-way, as a full disk does.
  bool saved = true;
  // The line ends of 21 lines alone take 42 bytes, so the new content can never fit in 40. The old
  // file stays whole because it is replaced only by a finished one.
  ASSERT_NO_FATAL_FAILURE(testing::RunWithFileSizeLimit(40, [&] { saved = SaveSettings(*state); }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(testing::ReadFile("murlo.ini"), "old settings\r\n");
  EXPECT_EQ(testing::ScreenRow(*state, 1), "Could not save MURLO.INI. Press a key...");
  // The message ends its line, which is why the second failure is expected on row 2.
  EXPECT_EQ(state->console.screen().CursorRow(), 2);

  // A current directory that no longer exists: nothing can be created.
  ASSERT_EQ(::mkdir("gone", 0755), 0);
  ASSERT_EQ(::chdir("gone"), 0);
  // The absolute path is needed because the process now stands inside the directory it removes.
  ASSERT_EQ(::rmdir((dir.path() + "gone").c_str()), 0);
  backend.Key(' ');
  EXPECT_FALSE(SaveSettings(*state));
  EXPECT_EQ(testing::ScreenRow(*state, 2), "Could not save MURLO.INI. Press a key...");
  // Back to the temporary directory, as the relative name in the last check would not resolve from
  // a removed one.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  EXPECT_EQ(testing::ReadFile("murlo.ini"), "old settings\r\n");
}

}  // namespace
}  // namespace murlo
