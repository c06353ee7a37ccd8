// Saves when another program shares the files: this program's changes are
// applied to what the file holds now (profiles added, removed and edited;
// settings lines changed), a change that cannot be applied saves nothing and
// takes the file's content up, and a save waits for the other's lock.
// Profiles are named by one letter each; the other program's save is the
// file written behind this program's back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "records/settings_file.h"
#include "records/user_file.h"
#include "support/test_support.h"

namespace murlo {
namespace {

// The user file of profiles named by the letters of `names`.
std::string UserFile(const std::string& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += "First Name.......: " + names.substr(i, 1) + "\r\nLast Name........: Lee\r\n";
    text += "Chatter..........: Murlo\r\nCity.............: Leeds\r\n";
    text += "Male/Female......: F\r\nAge..............: 30\r\nLanguage.........: en\r\n";
    text += i + 1 == names.size() ? "***\r\n" : "---\r\n";
  }
  return text;
}

// The first letters of the table's profiles.
std::string Names(const UserTable& table) {
  std::string names;
  for (int slot = 0; slot <= table.lastUser; ++slot) names += table.users[slot].firstName[0];
  return names;
}

struct SharedFiles {
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);

  SharedFiles() {
    AssignText(state->settings.programDirectory, dir.path());
    state->console.SetWindow(1, 3, 80, 23);
  }
  UserTable& table() { return state->userTable; }
};

struct ProfileCase {
  const char* what;
  const char* read;    // the file as this program read it
  const char* edits;   // this program's edits: "-i" removes slot i, "=iX" names it X, "+X" adds X
  char selected;       // the profile selected when saving
  const char* theirs;  // the file as the other program left it
  const char* merged;  // what is saved and shown; nullptr: nothing can be saved
  char selectedAfter;  // the profile selected afterwards
};

const ProfileCase kProfileCases[] = {
    {"nobody else saved", "ABC", "-1", 'A', "ABC", "AC", 'A'},
    {"the other added, this removed", "ABC", "-1", 'A', "ABCD", "ACD", 'A'},
    {"the other removed, this added", "ABC", "+D", 'D', "AB", "ABD", 'D'},
    {"the other removed the last, this another", "ABC", "-1", 'A', "AB", "A", 'A'},
    {"both removed the same", "ABC", "-1", 'A', "AC", "AC", 'A'},
    {"both added", "ABC", "+D", 'D', "ABCE", "ABCED", 'D'},
    {"both added the same", "ABC", "+D", 'D', "ABCD", "ABCD", 'D'},
    {"both edited others", "ABC", "=2Y", 'Y', "XBC", "XBY", 'Y'},
    {"the other edited one this removed", "ABC", "-1", 'A', "AXC", "AXC", 'A'},
    {"the selected one removed there", "ABC", "=2Y", 'B', "AC", "AY", 'A'},
    {"several edits after a failed save", "ABC", "-0 +D =0Z", 'Z', "ABCE", "ZCED", 'Z'},
    {"both made the same edits", "ABC", "-1 +D", 'D', "ACD", "ACD", 'D'},
    // Nothing saved: the file is taken up, the selection keeps its slot.
    {"edited here, removed there", "ABC", "=1Y", 'Y', "AC", nullptr, 'C'},
    {"edited in both", "ABC", "=1Y", 'Y', "AXC", nullptr, 'X'},
    {"nothing would be left", "ABC", "-0", 'B', "A", nullptr, 'A'},
    {"more than fifteen", "ABC", "+P", 'P', "ABCDEFGHIJKLMNO", nullptr, 'D'},
};

class ProfileMergeTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileMergeTest, SavesTheMergeOrNothing) {
  const ProfileCase& c = GetParam();
  SharedFiles files;
  ChatState& state = *files.state;
  UserTable& table = files.table();
  testing::WriteFile("murlo.dta", UserFile(c.read));
  ASSERT_EQ(testing::RunUntilExit([&] { LoadUsers(state); }), -1);
  const std::string edits = c.edits;
  for (std::size_t i = 0; i < edits.size(); i += 1) {
    const char op = edits[i];
    if (op == '-') {
      RemoveProfile(state, edits[++i] - '0');
    } else if (op == '=') {
      const int slot = edits[++i] - '0';
      AssignText(table.users[slot].firstName, edits.substr(++i, 1));
    } else if (op == '+') {
      ++table.lastUser;
      table.users[table.lastUser] = table.users[0];
      AssignText(table.users[table.lastUser].firstName, edits.substr(++i, 1));
    }
  }
  table.currentUser = static_cast<uint8_t>(Names(table).find(c.selected));
  testing::WriteFile("murlo.dta", UserFile(c.theirs));
  files.backend.Key(' ');  // for a report

  const bool saved = SaveUsers(state);
  EXPECT_EQ(saved, c.merged != nullptr);
  const std::string shown = c.merged ? c.merged : c.theirs;  // a refused change takes the file up
  EXPECT_EQ(testing::ReadFile("murlo.dta"), UserFile(c.merged ? c.merged : c.theirs));
  EXPECT_EQ(Names(table), shown);
  EXPECT_EQ(table.users[table.currentUser].firstName[0], c.selectedAfter);
  EXPECT_EQ(testing::ScreenRow(state, 3),
            c.merged ? ""
                     : "murlo.dta was changed meanwhile; your change was not saved. Press a key...");

  // What was saved, or taken up, is what the next save holds the file against.
  if (shown.size() == kMaxUsers) return;
  testing::WriteFile("murlo.dta", UserFile(shown + "Q"));
  AssignText(table.users[0].firstName, "Z");
  ASSERT_TRUE(SaveUsers(state));
  EXPECT_EQ(testing::ReadFile("murlo.dta"), UserFile("Z" + shown.substr(1) + "Q"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileMergeTest, ::testing::ValuesIn(kProfileCases),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param.what))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// The settings lines this program changed go onto the file's; a line that
// both changed to different values saves nothing.
TEST(SettingsMergeTest, ChangedLinesGoOntoTheFilesAndAClashSavesNothing) {
  struct Case {
    const char* what;
    int myRate, myText;        // this program's typing delay and text colour
    int theirRate, theirText;  // the other program's
    int theirChatter;          // the other's chatter colour (read: 14)
    bool saved;
    int rate, text, chatter;  // in the file and in effect afterwards
  } cases[] = {
      {"nobody else saved", 40, 7, 0, 7, 14, true, 40, 7, 14},
      {"different lines", 40, 7, 0, 3, 12, true, 40, 3, 12},
      {"the same line to the same value", 40, 7, 40, 7, 14, true, 40, 7, 14},
      {"the same line to different values", 40, 7, 60, 7, 14, false, 60, 7, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedFiles files;
    ChatState& state = *files.state;
    testing::WriteFile(files.dir.path() + "murlo.dta", UserFile("A"));
    Settings& settings = state.settings;
    settings.typeRate = 0;
    settings.colours.textFore = 7;
    settings.colours.chatterFore = 14;
    ASSERT_TRUE(SaveSettings(state));
    ASSERT_EQ(testing::RunUntilExit([&] { LoadSettings(state); }), -1);

    // The other program's save, through a state of its own.
    MemoryBackend otherBackend;
    auto other = testing::MakeState(otherBackend);
    other->settings = state.settings;
    other->settings.typeRate = static_cast<int16_t>(c.theirRate);
    other->settings.colours.textFore = static_cast<uint8_t>(c.theirText);
    other->settings.colours.chatterFore = static_cast<uint8_t>(c.theirChatter);
    ASSERT_TRUE(SaveSettings(*other));

    settings.typeRate = static_cast<int16_t>(c.myRate);
    settings.colours.textFore = static_cast<uint8_t>(c.myText);
    files.backend.Key(' ');
    EXPECT_EQ(SaveSettings(state), c.saved);
    EXPECT_EQ(testing::ScreenRow(state, 3),
              c.saved ? "" : "murlo.ini was changed meanwhile; your change was not saved. Press a key...");
    auto reader = testing::MakeState(otherBackend);
    ASSERT_EQ(testing::RunUntilExit([&] { LoadSettings(*reader); }), -1);
    for (const Settings* seen : {&reader->settings, &settings}) {
      EXPECT_EQ(seen->typeRate, c.rate);
      EXPECT_EQ(seen->colours.textFore, c.text);
      EXPECT_EQ(seen->colours.chatterFore, c.chatter);
      EXPECT_EQ(TextView(seen->programDirectory), files.dir.path());
    }
  }
}

// Another program holding the lock is waited for: the save goes on when it
// lets go, and then holds the file as that program left it.
TEST(SharedSaveTest, ASaveWaitsForTheOtherProgramsLock) {
  SharedFiles files;
  ChatState& state = *files.state;
  testing::WriteFile("murlo.dta", UserFile("ABC"));
  ASSERT_EQ(testing::RunUntilExit([&] { LoadUsers(state); }), -1);
  RemoveProfile(state, 1);
  FileLock other;
  ASSERT_TRUE(other.Acquire("murlo.lck", 0));
  std::thread otherSave([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    testing::WriteFile("murlo.dta", UserFile("ABCD"));  // saved while it held the lock
    other.Release();
  });
  const bool saved = SaveUsers(state);
  otherSave.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(testing::ReadFile("murlo.dta"), UserFile("ACD"));
}

// Programs that reach one user file through links of their own (the murlo.dta
// of each program directory a link to it) share the lock beside that file, so
// a save waits for the other's as when they share the directory.
TEST(SharedSaveTest, LinksToOneFileShareTheLockBesideIt) {
  SharedFiles files;
  ChatState& state = *files.state;
  std::filesystem::create_directory("shared");
  std::filesystem::create_directory("here");
  testing::WriteFile("shared/murlo.dta", UserFile("ABC"));
  std::filesystem::create_symlink("../shared/murlo.dta", "here/murlo.dta");
  AssignText(state.settings.programDirectory, files.dir.path() + "here/");
  ASSERT_EQ(testing::RunUntilExit([&] { LoadUsers(state); }), -1);
  RemoveProfile(state, 1);
  FileLock other;  // a program whose own link leads to the same file
  ASSERT_TRUE(other.Acquire("shared/murlo.lck", 0));
  std::thread otherSave([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    testing::WriteFile("shared/murlo.dta", UserFile("ABCD"));
    other.Release();
  });
  const bool saved = SaveUsers(state);
  otherSave.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(testing::ReadFile("shared/murlo.dta"), UserFile("ACD"));
  EXPECT_TRUE(std::filesystem::is_symlink("here/murlo.dta"));
}

}  // namespace
}  // namespace murlo
