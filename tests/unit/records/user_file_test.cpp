// The user file: fields read by position, the "***" that closes the list,
// at most 15 profiles, the two error messages, and the atomic round trip
// through SaveUsers.
#include "records/user_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/colour_pair.h"
#include "screen/screen_frame.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::TempDir;

// The fields are all text, even the age, so that a case can give values the reader has to cut down
// or refuse, such as "300", "forty" or "Female". The defaults load without an error, so a case
// names only the field it is about.
struct Profile {
  std::string firstName = "Ann", lastName = "Lee", chatterName = "Murlo", city = "Leeds";
  std::string sex = "F", age = "30", language = "en";
};

// Gives the seven labelled lines in the order the reader expects them, then the separator, each
// ended by CR LF. The values are appended as std::string, so a NUL inside one reaches the file
// bytes instead of ending the line early.
std::string ProfileLines(const Profile& p, std::string_view separator) {
  // Each label is 19 characters long. The array holds pointers into `p`, which are good only
  // during this call.
  const std::pair<const char*, const std::string*> lines[] = {
      {"First Name.......: ", &p.firstName},   {"Last Name........: ", &p.lastName},
      {"Chatter..........: ", &p.chatterName}, {"City.............: ", &p.city},
      {"Male/Female......: ", &p.sex},         {"Age..............: ", &p.age},
      {"Language.........: ", &p.language}};
  std::string text;
  for (const auto& [label, value] : lines) text += label + *value + "\r\n";
  return text + std::string(separator) + "\r\n";
}

// `count` profiles, "---" between them and `last` after the last one.
std::string Profiles(int count, std::string_view last = "***") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    Profile p;
    // The first name carries the slot number, so a test can tell which profile landed in which
    // slot.
    p.firstName = "User" + std::to_string(i);
    // Only the final profile gets `last`; with a count of 1 there is no "---" at all.
    text += ProfileLines(p, i + 1 == count ? last : "---");
  }
  return text;
}

class UserFileTest : public ::testing::Test {
 protected:
  // Reads `bytes` as the user file; the exit code, or -1 when it returned.
  int Read(const std::string& bytes) {
    // Every call uses the fixture's one state, so slots and lastUser keep what an earlier read
    // left unless the test resets them.
    TextFile& file = state->dataFile;
    file.OpenMemory(bytes.data(), bytes.size());
    return testing::RunUntilExit([&] { ReadUserProfiles(*state, file); });
  }
  // Refers to the live table, so a later read or save set-up changes what an earlier reference
  // shows.
  const UserRecord& User(int slot) const { return state->userTable.users[slot]; }

  // The order of these members matters: the directory exists before the state and outlives it, and
  // `backend` must be built before MakeState receives it. The tests use bare names such as
  // "murlo.dta", which are looked up inside this directory.
  TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

TEST_F(UserFileTest, OnlyAnExactStarSeparatorClosesTheList) {
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;  // -1: loaded
    int lastUser;
  } cases[] = {
      {"one profile", Profiles(1), -1, 0},
      {"fifteen profiles", Profiles(15), -1, 14},
      {"sixteen profiles", Profiles(16), 1, 0},
      {"last separator ---", Profiles(2, "---"), 1, 0},
      {"trailing blank", Profiles(1, "*** "), 1, 0},
      {"stars longer", Profiles(1, "****"), 1, 0},
      {"no line end after ***", Profiles(1).substr(0, Profiles(1).size() - 2), -1, 0},
      {"text after *** ignored", Profiles(2) + "garbage\r\n\x01\x02\r\n", -1, 1},
      {"any other separator", ProfileLines({}, "next one") + ProfileLines({}, "***"), -1, 1},
      {"empty file", "", 1, 0},
      {"ends inside a profile", Profiles(2).substr(0, 300), 1, 0},
      {"line feeds only",
       [] {
         // With the CRs gone the separator is no longer a line of its own, so the list is never
         // closed.
         std::string text = Profiles(1);
         std::erase(text, '\r');
         return text;
       }(),
       1, 0},
  };
  for (const Case& c : cases) {
    // 99 is a value no case expects, so a load that failed to set lastUser could not pass on a
    // number left by the case before.
    state->userTable.lastUser = 99;
    EXPECT_EQ(Read(c.bytes), c.exitCode) << c.name;
    // After an abort lastUser is not compared, so the 0 in the failing rows is only a filler.
    if (c.exitCode == -1) {
      EXPECT_EQ(state->userTable.lastUser, c.lastUser) << c.name;
    }
    // The file has to be closed on both ways out, the normal return and the exit with code 1.
    EXPECT_FALSE(state->dataFile.IsOpen()) << c.name;
  }
  // Fifteen profiles are read again so that the check of the last slot, 14, does not depend on
  // which case of the table ran last.
  ASSERT_EQ(Read(Profiles(15)), -1);
  EXPECT_EQ(TextView(User(14).firstName), "User14");
}

// Each case changes one value of the default profile and looks at one field of slot 0. Text fields
// keep at most 25 characters and the rest of the line is dropped, so the next field still starts
// on its own line. An age is reduced to one byte: 300 - 256 = 44.
TEST_F(UserFileTest, FieldsByPosition) {
  enum Field { kFirst, kLast, kSex, kAge, kLanguage };
  struct Case {
    Profile profile;
    Field field;
    std::string expected;
  } cases[] = {
      {{.firstName = ""}, kFirst, ""},
      {{.firstName = std::string(24, 'a')}, kFirst, std::string(24, 'a')},
      {{.firstName = std::string(25, 'b')}, kFirst, std::string(25, 'b')},
      {{.firstName = std::string(25, 'c') + "overflow"}, kFirst, std::string(25, 'c')},
      {{.firstName = std::string(25, 'c') + "overflow"}, kLast, "Lee"},  // not shifted
      {{.firstName = std::string("Ab\0cd", 5)}, kFirst, "Ab"},           // a NUL ends it
      {{.firstName = "  two  blanks "}, kFirst, "  two  blanks "},
      {{.sex = "Female"}, kSex, "F"},
      {{.age = "300"}, kAge, "44"},
      {{.age = "  42 years"}, kAge, "42"},
      {{.age = "forty"}, kAge, "77"},  // not a number: the field keeps its value
      {{.age = "forty"}, kLanguage, "en"},
      {{.language = ""}, kLanguage, ""},
      {{.language = "english"}, kLanguage, "en"},
  };
  for (const Case& c : cases) {
    // Set before every read because "forty" leaves the field untouched; without this the case
    // would see the 42 of an earlier row instead of 77.
    state->userTable.users[0].age = 77;
    ASSERT_EQ(Read(ProfileLines(c.profile, "***")), -1) << c.expected;
    const UserRecord& user = User(0);
    // Turns whichever field the case names into a string, so that one comparison serves the text
    // fields, the single character and the number.
    std::string got = c.field == kFirst  ? std::string(TextView(user.firstName))
                      : c.field == kLast ? std::string(TextView(user.lastName))
                      : c.field == kSex  ? std::string(1, user.sex)
                      : c.field == kAge  ? std::to_string(user.age)
                                         : std::string(TextView(user.languageCode));
    EXPECT_EQ(got, c.expected);
  }
  // Labels are counted, never compared.
  ASSERT_EQ(Read(Crlf("Vorname..........: Hans\nNachname.........: Ernst\n"
                      "Chatter 123456789: Murlo\nStadt............: Bonn\n"
                      "M/W..............: M\nAlter............: 61\n"
                      "Sprache..........: de\n***\n")),
            -1);
  // These labels have other words but the same 19 characters, so the values begin where the reader
  // looks for them.
  EXPECT_EQ(TextView(User(0).firstName), "Hans");
  EXPECT_EQ(TextView(User(0).city), "Bonn");
  EXPECT_EQ(User(0).age, 61);
  EXPECT_EQ(TextView(User(0).languageCode), "de");
}

// A load of two profiles writes slots 0 and 1 and sets lastUser to 1. The current user is not
// reset, and slot 2 is not wiped although lastUser no longer reaches it.
TEST_F(UserFileTest, LoadLeavesTheCurrentUserAndTheSlotsAfterTheLastProfile) {
  testing::WriteFile("murlo.dta", Profiles(2));
  state->userTable.currentUser = 1;
  AssignText(state->userTable.users[2].firstName, "Kept");
  LoadUsers(*state);
  EXPECT_EQ(state->userTable.lastUser, 1);
  EXPECT_EQ(state->userTable.currentUser, 1);
  EXPECT_EQ(TextView(User(2).firstName), "Kept");
  EXPECT_EQ(TextView(User(1).firstName), "User1");
}

// The directory setting is put in front of the file name with no slash added, so it has to end in
// one. The profile counts tell the files apart: 3 profiles in "data/" give lastUser 2, the single
// one in the current directory gives 0.
TEST_F(UserFileTest, TheProgramDirectoryIsAPlainPrefix) {
  ASSERT_EQ(::mkdir("data", 0755), 0);
  // The name is in capitals on disk, so finding it also needs a search that ignores letter case.
  testing::WriteFile("data/MURLO.DTA", Profiles(3));
  struct Case {
    std::string directory;
    int exitCode;
    int lastUser;
  } cases[] = {
      {"data/", -1, 2},
      {dir.path() + "data/", -1, 2},
      {"DATA/", -1, 2},  // letter case does not matter in the directory either
      {"", -1, 0},     // the current directory holds a file of one profile
      {"data", 1, 0},  // "datamurlo.dta" does not exist
  };
  testing::WriteFile("murlo.dta", Profiles(1));
  for (const Case& c : cases) {
    AssignText(state->settings.programDirectory, c.directory);
    EXPECT_EQ(testing::RunUntilExit([&] { LoadUsers(*state); }), c.exitCode) << c.directory;
    if (c.exitCode == -1) {
      EXPECT_EQ(state->userTable.lastUser, c.lastUser) << c.directory;
    }
  }
}

// The save must go to the directory that the load found, "Data", and not create a second one
// spelled as in the setting.
TEST_F(UserFileTest, AProgramDirectoryInAnotherLetterCaseIsSavedInto) {
  ASSERT_EQ(::mkdir("Data", 0755), 0);
  testing::WriteFile("Data/murlo.dta", Profiles(3));
  AssignText(state->settings.programDirectory, "DATA/");
  LoadUsers(*state);
  // Drops the third profile, so the file must change from three profiles to two; an untouched file
  // would fail the comparison below.
  state->userTable.lastUser = 1;
  EXPECT_TRUE(SaveUsers(*state));
  EXPECT_EQ(testing::ReadFile("Data/murlo.dta"), Profiles(2));
  EXPECT_FALSE(testing::FileExists("DATA"));
}

TEST_F(UserFileTest, AMissingFileClearsTheWindowInTheCurrentColours) {
  state->settings.colours.textFore = 14;
  state->settings.colours.background = 4;
  SetFrameTexts(*state, " Main Menu", " help");
  DrawFrame(*state);
  // This text stands in the work window, where the error is to appear. Row 3 must later hold the
  // message alone, which shows that the window was cleared first.
  state->console.Write("old text");
  EXPECT_EQ(testing::RunUntilExit([&] { LoadUsers(*state); }), 1);
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(testing::ScreenRow(*state, 3), "Error opening MURLO.DTA");
  EXPECT_EQ(testing::ScreenRow(*state, 4), "Make sure its in the default directory.");
  EXPECT_EQ(testing::ScreenRow(*state, 5), "");
  EXPECT_EQ(state->console.screen().CursorRow(), 4);
  // The bottom right corner of the work window, far from any text, shows that the clearing used
  // the colours set above.
  EXPECT_EQ(state->console.screen().At(80, 23).attribute, ColourAttribute(14, 4));
}

// Here the screen is kept: the message begins on the row below the earlier text, and one empty row
// follows before the cursor.
TEST_F(UserFileTest, TheDataErrorIsWrittenAtTheCursorWithoutClearing) {
  state->console.Write("before");
  EXPECT_EQ(Read(Profiles(1, "---")), 1);
  EXPECT_EQ(testing::ScreenRow(*state, 1), "before");
  EXPECT_EQ(testing::ScreenRow(*state, 2), "Data error reading murlo.dta, program aborted.");
  EXPECT_EQ(testing::ScreenRow(*state, 3), "");
  EXPECT_EQ(state->console.screen().CursorRow(), 4);
  EXPECT_FALSE(state->dataFile.IsOpen());
}

// Builds a user from its index alone, so the values are the same in each run. The four names
// rotate through the four text fields, so any four consecutive users put an empty, a 24-character,
// a full 25-character and an ordinary name into each. Ages wrap to a byte: user 7 gets 259 - 256 =
// 3.
UserRecord MakeUser(int i) {
  UserRecord user{};
  const std::string names[] = {"", std::string(24, 'x'), std::string(25, 'y'), "Jo Ann"};
  AssignText(user.firstName, names[i % 4]);
  AssignText(user.lastName, names[(i + 1) % 4]);
  AssignText(user.chatterName, names[(i + 2) % 4]);
  AssignText(user.city, names[(i + 3) % 4]);
  user.sex = i % 2 ? 'M' : 'F';
  user.age = static_cast<uint8_t>(i * 37);
  AssignText(user.languageCode, i % 3 == 0 ? "" : i % 3 == 1 ? "en" : "d");
  return user;
}

TEST_F(UserFileTest, WhatSaveWritesLoadsBackTheSame) {
  for (int count : {1, 7, 15}) {
    for (int i = 0; i < count; ++i) state->userTable.users[i] = MakeUser(i);
    // lastUser is an index and not a count, so one user is stored as 0.
    state->userTable.lastUser = static_cast<uint8_t>(count - 1);
    ASSERT_TRUE(SaveUsers(*state));
    // A second state does the loading, so the values compared can only have come from the file.
    MemoryBackend otherBackend;
    auto loaded = testing::MakeState(otherBackend);
    LoadUsers(*loaded);
    ASSERT_EQ(loaded->userTable.lastUser, count - 1);
    for (int i = 0; i < count; ++i) {
      const UserRecord& a = state->userTable.users[i];
      const UserRecord& b = loaded->userTable.users[i];
      EXPECT_EQ(TextView(a.firstName), TextView(b.firstName)) << i;
      EXPECT_EQ(TextView(a.lastName), TextView(b.lastName)) << i;
      EXPECT_EQ(TextView(a.chatterName), TextView(b.chatterName)) << i;
      EXPECT_EQ(TextView(a.city), TextView(b.city)) << i;
      EXPECT_EQ(a.sex, b.sex) << i;
      EXPECT_EQ(a.age, b.age) << i;
      EXPECT_EQ(TextView(a.languageCode), TextView(b.languageCode)) << i;
    }
  }
  // The file now holds the last round of 15. User 0 has an empty first name, so its first line is
  // 19 label characters and CR LF, 21 bytes.
  std::string bytes = testing::ReadFile("murlo.dta");
  EXPECT_EQ(bytes.substr(0, 21), "First Name.......: \r\n");  // an empty name: the bare label
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "***\r\n");
  // A save that succeeds puts nothing on the screen.
  EXPECT_EQ(testing::ScreenRow(*state, 1), "");
}

// The sample is read from memory and saved into the temporary directory, so the bundled file
// itself is not written to.
TEST_F(UserFileTest, SaveWritesTheBundledLayoutByteForByte) {
  std::string sample = testing::ReadFile(testing::SourceDir() + "/sample/murlo.dta");
  ASSERT_FALSE(sample.empty());
  ASSERT_EQ(Read(sample), -1);
  ASSERT_TRUE(SaveUsers(*state));
  EXPECT_EQ(testing::ReadFile("murlo.dta"), sample);
}

TEST_F(UserFileTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  testing::WriteFile("murlo.dta", Profiles(1));
  for (int i = 0; i < 15; ++i) state->userTable.users[i] = MakeUser(i);
  state->userTable.lastUser = 14;
  // The failure message asks for a key, so the presses are queued before the save is called.
  backend.Key(' ');
  backend.Extended(scan::kF1);  // an extended key counts as one press
  // A file-size limit makes the writing fail half-way, as a full disk does.
  bool saved = true;
  // The seven labels of a single profile already come to 133 bytes, so 100 stops the writing
  // inside the first one.
  ASSERT_NO_FATAL_FAILURE(testing::RunWithFileSizeLimit(100, [&] { saved = SaveUsers(*state); }));
  // `saved` started as true, so false shows that the call really ran and reported the failure.
  EXPECT_FALSE(saved);
  EXPECT_EQ(testing::ReadFile("murlo.dta"), Profiles(1));
  EXPECT_EQ(testing::ScreenRow(*state, 1), "Could not save MURLO.DTA. Press a key...");

  // A program directory whose parent is a regular file.
  AssignText(state->settings.programDirectory, "murlo.dta/");
  backend.Key(' ');
  // The path becomes "murlo.dta/murlo.dta", which cannot be created because its first part is a
  // file. The save must report this too and leave that file as it was.
  EXPECT_FALSE(SaveUsers(*state));
  EXPECT_EQ(testing::ScreenRow(*state, 2), "Could not save MURLO.DTA. Press a key...");
  EXPECT_EQ(state->console.screen().CursorRow(), 3);
  EXPECT_EQ(testing::ReadFile("murlo.dta"), Profiles(1));
  // The table is still in memory and saves once the directory is right.
  AssignText(state->settings.programDirectory, "");
  EXPECT_TRUE(SaveUsers(*state));
  LoadUsers(*state);
  // The old file held one profile and would give 0, so 14 proves that the new table replaced it.
  EXPECT_EQ(state->userTable.lastUser, 14);
}

}  // namespace
}  // namespace murlo
