// The main menu: the list and its highlight, selection and deletion rules,
// Ins with a discarded form, Esc and the start of a conversation.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "support/test_support.h"

namespace murlo {
namespace {

// Screen rows: the work window starts on row 3, the list on its row 3.
constexpr int kPromptRow = 3;
// Window row 3, counted from 1, is screen row 3 + 3 - 1 = 5. The profile in slot i is on kListRow
// + i.
constexpr int kListRow = 5;

// One record of the user file: seven labelled lines and a closing line, "***" after the last
// profile and "---" after the others. The labels have to match the program's own to the character,
// since a deletion test compares the rewritten file with the same text.
std::string Profile(const std::string& first, const std::string& last, const std::string& code,
                    bool lastOne) {
  return "First Name.......: " + first + "\nLast Name........: " + last +
         "\nChatter..........: Murlo\nCity.............: Leeds\nMale/Female......: M\n"
         "Age..............: 30\nLanguage.........: " +
         code + "\n" + (lastOne ? "***" : "---") + "\n";
}

// The last name is "L" plus the first name, so an empty first name still leaves a visible "L". The
// second profile has the language "de" and the others "en", which lets a test tell by the language
// which profile was picked.
std::string UserFileText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += Profile(names[i], "L" + names[i], i == 1 ? "de" : "en", i + 1 == names.size());
  return testing::Crlf(text);
}

// Each test queues its keys on `backend` first and then calls Run, which lets the menu use them
// up. Screen, user table and files are examined after that.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests queue no key that leaves the menu. The limit ends such a run, with -2, once the
    // keys are used up.
    backend.SetIdleLimit(100);
    state = testing::MakeState(backend);
    // The checks below count on 14 on 4 for the highlight, 7 on 0 for the list and 10 on 0 for the
    // prompt.
    state->settings.colours = ColourScheme{15, 1, 0, 3, 14, 4, 7, 10, 0, 0, 7, 15, 2};
    AssignText(state->settings.programDirectory, dir.path());
    // Two lines for each language, the code with its name and then the directory, up to the
    // marker. A chat in "de" therefore starts with "de/".
    testing::WriteFile(dir.path() + "murlo.lan",
                       testing::Crlf("en English\nen/\nde Deutsch\nde/\n---\n"));
  }

  // Writes the user file and loads it, as the program cycle does.
  void LoadProfiles(const std::vector<std::string>& names) {
    testing::WriteFile(UserFilePath(), UserFileText(names));
    LoadUsers(*state);
  }
  std::string UserFilePath() const { return dir.path() + "murlo.dta"; }

  // lastUser is the index of the last profile, so the loop includes it. The names are copied,
  // which lets them be compared after the table has changed.
  std::vector<std::string> FirstNames() const {
    std::vector<std::string> names;
    for (int slot = 0; slot <= state->userTable.lastUser; ++slot)
      names.emplace_back(TextView(state->userTable.users[slot].firstName));
    return names;
  }

  void Down(int count) {
    for (int i = 0; i < count; ++i) backend.Extended(scan::kDown);
  }

  // Gives -1 when the menu returns by itself, as it does for the start of a chat, -2 when the keys
  // ran out, and otherwise the exit code of the program.
  int Run() {
    return testing::RunUntilExit([&] { RunMainMenu(*state); });
  }

  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state;
};

TEST_F(MainMenuTest, ListsProfilesWithTheHighlightOnMarkerAndNamesOnly) {
  LoadProfiles({"Anna", "", "Sam"});
  backend.Extended(scan::kDown);
  EXPECT_EQ(Run(), -2);
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(testing::ScreenRow(*state, kPromptRow), "   Please pick a user:");
  // Column 4 is the first letter of the prompt, after three blanks.
  EXPECT_EQ(screen.At(4, kPromptRow).attribute, ColourAttribute(10, 0));
  EXPECT_EQ(testing::ScreenRow(*state, kListRow), "   Anna LAnna");
  // An empty first name takes one blank cell before the separating blank.
  EXPECT_EQ(testing::ScreenRow(*state, kListRow + 1), " \x10   L");
  EXPECT_EQ(testing::ScreenRow(*state, kListRow + 2), "   Sam LSam");
  const uint8_t highlight = ColourAttribute(14, 4), text = ColourAttribute(7, 0);
  // The highlight ends with the text: a blank, the marker, a blank, the cell for the empty first
  // name, the separating blank and "L" make six columns. Column 7 already has the plain list
  // colours.
  for (int column = 1; column <= 6; ++column)
    EXPECT_EQ(screen.At(column, kListRow + 1).attribute, highlight) << column;
  EXPECT_EQ(screen.At(7, kListRow + 1).attribute, text);
  EXPECT_EQ(screen.At(1, kListRow).attribute, text);
}

TEST_F(MainMenuTest, UpAndDownStopAtTheEndsAndEnterStartsTheChat) {
  LoadProfiles({"Anna", "Jonas", "Sam"});
  // Up on slot 0 changes nothing, five Downs stop at slot 2 and one Up leads to slot 1. If the
  // selection wrapped round at either end, Enter would pick another profile.
  backend.Extended(scan::kUp);
  Down(5);
  backend.Extended(scan::kUp);
  backend.Key(13);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state->userTable.currentUser, 1);
  EXPECT_EQ(std::string(TextView(state->languageDirectory)), "de/");
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Chat Menu");
  EXPECT_EQ(state->console.screen().RowText(25).substr(0, 79),
            " Alt+I: Information   Alt+C: Clear   Alt+L: Log File                  ESC: exit");
  EXPECT_EQ(state->console.screen().windowTop(), 3);
}

TEST_F(MainMenuTest, UnknownLanguageStartsInTheProgramDirectory) {
  LoadProfiles({"Anna"});
  // Changed in the table after loading. "xx" is not in murlo.lan, so no directory is found for it
  // and the program directory is used.
  AssignText(state->userTable.users[0].languageCode, "xx");
  backend.Key(13);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(std::string(TextView(state->languageDirectory)), dir.path());
}

TEST_F(MainMenuTest, DeletionShiftsTheProfilesAndMovesTheSelection) {
  struct Case {
    // Slot to delete, also the number of Downs needed to reach it. With 1, Sam and Tess move up to
    // slots 1 and 2 and the selection goes to Anna in slot 0.
    int selected;
    std::vector<std::string> remaining;
    int currentUser;
  } cases[] = {
      {0, {"Jonas", "Sam", "Tess"}, 0},  // the first: selection stays on the first row
      {1, {"Anna", "Sam", "Tess"}, 0},   // the middle: moves to the profile above
      {3, {"Anna", "Jonas", "Sam"}, 2},  // the last: moves to the profile above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    LoadProfiles({"Anna", "Jonas", "Sam", "Tess"});
    // The Downs are counted from the first row, so the selection has to start there whatever the
    // case before left behind.
    state->userTable.currentUser = 0;
    Down(c.selected);
    backend.Extended(scan::kDelete);
    EXPECT_EQ(Run(), -2);
    EXPECT_EQ(FirstNames(), c.remaining);
    EXPECT_EQ(state->userTable.currentUser, c.currentUser);
    // The freed slot holds the new-profile values.
    const UserRecord& freed = state->userTable.users[3];
    // These checks come before the reload below, because `freed` refers to a slot of the table
    // that LoadUsers works on.
    EXPECT_EQ(freed.firstName[0], '\0');
    EXPECT_EQ(freed.sex, 'M');
    EXPECT_EQ(freed.languageCode[0], '\0');
    // The file was rewritten at once, in the new order.
    LoadUsers(*state);
    EXPECT_EQ(FirstNames(), c.remaining);
    // The screen was cleared: the old fourth row is gone.
    EXPECT_EQ(testing::ScreenRow(*state, kListRow + 3), "");
  }
}

TEST_F(MainMenuTest, DeletionRewritesTheFileExactly) {
  LoadProfiles({"Anna", "Jonas"});
  backend.Extended(scan::kDelete);
  EXPECT_EQ(Run(), -2);
  // The whole record moves, not just the name: Jonas keeps the "de" he had as the second profile,
  // and the file still closes with "***".
  EXPECT_EQ(testing::ReadFile(UserFilePath()),
            testing::Crlf("First Name.......: Jonas\nLast Name........: LJonas\n"
                          "Chatter..........: Murlo\nCity.............: Leeds\n"
                          "Male/Female......: M\nAge..............: 30\n"
                          "Language.........: de\n***\n"));
}

TEST_F(MainMenuTest, DelWithOneProfileAndInsOnAFullTableDoNothing) {
  LoadProfiles({"Anna"});
  // With the file gone, any rewrite by the refused deletion would create it again and be noticed.
  std::remove(UserFilePath().c_str());
  backend.Extended(scan::kDelete);
  backend.Key(13);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state->userTable.lastUser, 0);
  EXPECT_FALSE(testing::FileExists(UserFilePath()));  // not rewritten

  // Fifteen profiles fill slots 0 to 14. Ins is ignored then, so the Enter after it reaches the
  // list and starts the chat with slot 0.
  std::vector<std::string> fifteen;
  for (int i = 0; i < 15; ++i) fifteen.push_back("P" + std::to_string(i));
  LoadProfiles(fifteen);
  backend.Extended(scan::kInsert);
  backend.Key(13);  // in the form this would only move to the next field
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state->userTable.lastUser, 14);
  EXPECT_EQ(state->userTable.currentUser, 0);
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Chat Menu");
}

TEST_F(MainMenuTest, InsThenExitWithoutSavingRestoresTheList) {
  LoadProfiles({"Anna", "Jonas"});
  backend.Extended(scan::kInsert);
  backend.Type("Zed");
  for (int i = 0; i < 7; ++i) backend.Extended(scan::kDown);  // to the exit field
  // The blank switches the exit field from saving to leaving without saving, and Enter then
  // carries that out.
  backend.Key(' ');
  backend.Key(13);
  EXPECT_EQ(Run(), -2);
  EXPECT_EQ(FirstNames(), (std::vector<std::string>{"Anna", "Jonas"}));
  // The selection ends on the last remaining profile. Leaving an empty new profile, as in the next
  // test, puts it back on 0 instead.
  EXPECT_EQ(state->userTable.currentUser, 1);
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  // substr(3) drops the marker and its blanks, so the check holds whether or not the row is
  // selected.
  EXPECT_EQ(testing::ScreenRow(*state, kListRow + 1).substr(3), "Jonas LJonas");
  EXPECT_EQ(testing::ScreenRow(*state, kListRow + 2), "");
}

// A profile just added and left with its four text fields still empty is
// not saved: the table and the file are as before Ins. One with any text is.
TEST_F(MainMenuTest, InsLeftWithoutAnyTextSavesNothing) {
  struct Case {
    const char* what;
    std::function<void(MemoryBackend&)> keys;
    std::vector<std::string> names;
  } cases[] = {
      {"Esc at once", [](MemoryBackend& keys) { keys.Key(27); }, {"Anna", "Jonas"}},
      {"Save & Exit, nothing typed",
       [](MemoryBackend& keys) {
         // Seven Enters step through the seven fields, and the eighth, on the exit row, saves and
         // leaves.
         for (int i = 0; i < 8; ++i) keys.Key(13);
       },
       {"Anna", "Jonas"}},
      {"a name typed, then Esc in its field (which drops that field's text)",
       [](MemoryBackend& keys) {
         keys.Type("Zed");
         keys.Key(27);
       },
       {"Anna", "Jonas"}},
      {"a name entered, then Esc",
       [](MemoryBackend& keys) {
         // Enter takes the name over into the profile. The Esc that follows leaves the form but
         // does not discard the profile, so Zed is saved.
         keys.Type("Zed");
         keys.Key(13);
         keys.Key(27);
       },
       {"Anna", "Jonas", "Zed"}},
  };
  for (const Case& c : cases) {
    LoadProfiles({"Anna", "Jonas"});
    const std::string before = testing::ReadFile(UserFilePath());
    backend.Extended(scan::kInsert);
    c.keys(backend);
    EXPECT_EQ(Run(), -2) << c.what;
    EXPECT_EQ(FirstNames(), c.names) << c.what;
    // Just the case with a third name expects a save. Selection, file and third list row must then
    // all change, and in the other cases none of them may.
    const bool saved = c.names.size() == 3;
    EXPECT_EQ(state->userTable.currentUser, saved ? 2 : 0) << c.what;
    EXPECT_EQ(testing::ReadFile(UserFilePath()) == before, !saved) << c.what;
    EXPECT_EQ(testing::ScreenRow(*state, kListRow + 2).empty(), !saved) << c.what;
  }
}

TEST_F(MainMenuTest, EscEndsTheProgramWithoutWritingAnyFile) {
  LoadProfiles({"Anna", "Jonas"});
  // Removed first, so that a file found afterwards could only have been written on the way out.
  std::remove(UserFilePath().c_str());
  Down(1);
  backend.Key(27);
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(testing::FileExists(UserFilePath()));
  EXPECT_FALSE(testing::FileExists(dir.path() + "murlo.ini"));
  // The corner had the colours of the top line, 15 on 1; 7 on 0 shows that the screen was cleared
  // to plain grey on black.
  EXPECT_EQ(state->console.screen().At(1, 1).attribute, ColourAttribute(7, 0));
}

}  // namespace
}  // namespace murlo
