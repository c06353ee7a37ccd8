// The user form: layout and colours, the field walk, the age rule, Esc in a
// text field versus Esc on a choice field, sex and language choices, and
// leaving with a save or a reload.
#include "menus/user_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "support/test_support.h"

namespace murlo {
namespace {

constexpr int kWorkTop = 3;  // screen row of work-window row 1

const char kTwoProfiles[] =
    "First Name.......: Anna\nLast Name........: Walker\nChatter..........: Murlo\n"
    "City.............: Bristol\nMale/Female......: F\nAge..............: 34\n"
    "Language.........: de\n---\n"
    "First Name.......: Jonas\nLast Name........: Becker\nChatter..........: Max\n"
    "City.............: Hamburg\nMale/Female......: M\nAge..............: 41\n"
    "Language.........: en\n***\n";

// The first profile of kTwoProfiles with its "---" line.
std::string FirstProfileText() {
  std::string text = kTwoProfiles;
  return text.substr(0, text.find("---\n") + 4);
}

class UserFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.SetIdleLimit(100);
    state = testing::MakeState(backend);
    state->settings.colours = ColourScheme{15, 1, 0, 3, 14, 4, 7, 10, 0, 1, 7, 15, 2};
    AssignText(state->settings.programDirectory, dir.path());
    WriteLanguages("en English\nen/\nde Deutsch\nde/\nfr Francais\nfr/\n---\n");
    testing::WriteFile(UserFilePath(), testing::Crlf(kTwoProfiles));
    LoadUsers(*state);
  }

  void WriteLanguages(const std::string& text) {
    testing::WriteFile(dir.path() + "murlo.lan", testing::Crlf(text));
  }
  std::string UserFilePath() const { return dir.path() + "murlo.dta"; }
  UserRecord& User() { return state->userTable.users[state->userTable.currentUser]; }

  void Press(uint8_t scanCode, int count = 1) {
    for (int i = 0; i < count; ++i) backend.Extended(scanCode);
  }
  void Enter(int count = 1) {
    for (int i = 0; i < count; ++i) backend.Key(13);
  }
  // From field 1 to field 8 and out with the exit choice as it stands.
  void WalkOutFrom(int field) { Enter(9 - field); }

  int Run() {
    return testing::RunUntilExit([&] { RunUserForm(*state); });
  }

  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state;
};

TEST_F(UserFormTest, OpensWithLabelsValuesAndTheFirstFieldHighlighted) {
  state->userTable.users[0].age = 123;  // shown in full at opening
  EXPECT_EQ(Run(), -2);
  const char* rows[] = {
      "  First Name..........: Anna",
      "  Last Name...........: Walker",
      "  City................: Bristol",
      "  Chatter.............: Murlo",
      "  Your Age............: 123",
      "  Male/Female [M/F]...: F",
      "",
      "  Language Press......: Deutsch",
      "",
      "  Exit to Main Menu...: Save & Exit",
  };
  for (int row = 1; row <= 10; ++row)
    EXPECT_EQ(testing::ScreenRow(*state, kWorkTop + row - 1), rows[row - 1]) << row;
  EXPECT_EQ(testing::ScreenRow(*state, 1), " User Menu");
  EXPECT_EQ(state->console.screen().RowText(25).substr(0, 79),
            " SPACE: change language/ exit options" + std::string(33, ' ') + "ESC: exit");
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(screen.At(1, kWorkTop).attribute, ColourAttribute(7, 0));    // label
  EXPECT_EQ(screen.At(25, kWorkTop).attribute, ColourAttribute(15, 2));  // field being edited
  EXPECT_EQ(screen.At(50, kWorkTop).attribute, ColourAttribute(15, 2));  // 26 cells of it
  EXPECT_EQ(screen.At(51, kWorkTop).attribute, ColourAttribute(7, 0));
  EXPECT_EQ(screen.At(49, kWorkTop + 1).attribute, ColourAttribute(1, 7));  // a value, 25 cells
  EXPECT_EQ(screen.At(50, kWorkTop + 1).attribute, ColourAttribute(7, 0));
  EXPECT_EQ(screen.ScreenCursorColumn(), 29);  // after "Anna", where typing goes on
}

TEST_F(UserFormTest, TypedFieldsAreSavedAsTheUserFileLines) {
  state->userTable.currentUser = 1;
  const char* texts[] = {"Ada", "Lovelace", "London", "Babbage"};
  for (const char* text : texts) {
    for (int i = 0; i < 8; ++i) backend.Key(8);
    backend.Type(text);
    Enter();
  }
  backend.Type("\b\b9");
  Enter();
  backend.Type("f");
  Enter();
  backend.Type("  ");  // en -> de -> fr
  WalkOutFrom(7);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(
      testing::ReadFile(UserFilePath()),
      testing::Crlf(FirstProfileText() + "First Name.......: Ada\nLast Name........: Lovelace\n"
                                         "Chatter..........: Babbage\nCity.............: London\n"
                                         "Male/Female......: F\nAge..............: 9\n"
                                         "Language.........: fr\n***\n"));
  // The main menu's frame and prompt are back.
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(testing::ScreenRow(*state, kWorkTop), "   Please pick a user:");
  EXPECT_EQ(state->console.screen().At(4, kWorkTop).attribute, ColourAttribute(10, 0));
}

TEST_F(UserFormTest, AgeRule) {
  struct Case {
    int age;
    const char* keys;  // typed in the age field
    int expected;
  } cases[] = {
      {34, "\b\b7", 7},                       // one digit is the ones digit
      {34, "\b\b07", 7},   {34, "\b\b", 34},  // nothing typed: unchanged
      {34, "\b\ba", 34},                      // not a digit: unchanged
      {34, "\b\b42x", 42},                    // a third character is not taken
      {34, "5", 34},                          // "345" does not fit: "34" stays
      {123, "", 13},                          // the first digit of 12 and the last of 123
      {255, "", 25},       {5, "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SCOPED_TRACE(c.age);
    User().age = static_cast<uint8_t>(c.age);
    Press(scan::kDown, 4);
    backend.Type(c.keys);
    WalkOutFrom(5);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(User().age, c.expected);
    LoadUsers(*state);
    EXPECT_EQ(User().age, c.expected);  // as saved
  }
}

TEST_F(UserFormTest, EscInATextFieldSavesWithoutThatFieldsText) {
  backend.Type("X");
  Enter();            // first name "AnnaX" stored
  backend.Type("Y");  // last name being edited
  backend.Key(27);
  EXPECT_EQ(Run(), -1);
  LoadUsers(*state);
  EXPECT_EQ(std::string(TextView(User().firstName)), "AnnaX");
  EXPECT_EQ(std::string(TextView(User().lastName)), "Walker");
}

TEST_F(UserFormTest, EscOnAChoiceFieldLeavesWithoutSaving) {
  for (int field = 6; field <= 8; ++field) {
    SCOPED_TRACE(field);
    testing::WriteFile(UserFilePath(), testing::Crlf(kTwoProfiles));
    backend.Type("X");
    Enter(field - 1);
    backend.Key(27);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(testing::ReadFile(UserFilePath()), testing::Crlf(kTwoProfiles));
    EXPECT_EQ(std::string(TextView(User().firstName)), "Anna");  // reloaded
  }
}

TEST_F(UserFormTest, ArrowsMoveBetweenFieldsAndStopAtTheEnds) {
  Press(scan::kUp);  // stays on field 1
  backend.Type("1");
  Press(scan::kDown, 9);  // to field 8; Down there keeps the form open
  Press(scan::kUp);       // field 7
  backend.Key(' ');       // de -> fr
  Enter(2);               // field 8, then out
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(std::string(TextView(User().firstName)), "Anna1");
  EXPECT_EQ(std::string(TextView(User().languageCode)), "fr");
}

TEST_F(UserFormTest, AFirstNameTakesTwentyFiveCharacters) {
  for (int i = 0; i < 4; ++i) backend.Key(8);
  backend.Type(std::string(26, 'n'));
  backend.Key(13);
  WalkOutFrom(2);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(std::string(TextView(User().firstName)), std::string(25, 'n'));
  EXPECT_EQ(std::string(TextView(User().lastName)), "Walker");
  LoadUsers(*state);
  EXPECT_EQ(std::string(TextView(User().firstName)), std::string(25, 'n'));
}

TEST_F(UserFormTest, SexField) {
  struct Case {
    char start;
    const char* keys;
    char expected;
  } cases[] = {
      {'F', " ", 'M'}, {'M', " ", 'F'},  {'X', "\t", 'F'}, {'M', "f", 'F'},
      {'F', "m", 'M'}, {'M', "q1", 'M'}, {'M', "  ", 'M'}, {'F', "", 'F'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    User().sex = c.start;
    Press(scan::kDown, 5);
    backend.Type(c.keys);
    Press(scan::kRight);  // an extended key is not its scan code's letter ('M')
    WalkOutFrom(6);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(User().sex, c.expected);
  }
}

TEST_F(UserFormTest, LanguageCyclesAndAnUnknownCodeTakesTheFirst) {
  Press(scan::kDown, 6);
  backend.Type("  ");  // de -> fr -> en: past the last entry to the first
  Press(scan::kDown);
  EXPECT_EQ(Run(), -2);
  EXPECT_EQ(std::string(TextView(User().languageCode)), "en");
  EXPECT_EQ(testing::ScreenRow(*state, kWorkTop + 7), "  Language Press......: English");

  AssignText(User().languageCode, "xx");
  backend.Key(27);  // leaves with a save: field 1 keeps the exit choice
  EXPECT_EQ(Run(), -1);
  LoadUsers(*state);
  EXPECT_EQ(std::string(TextView(User().languageCode)), "en");
}

TEST_F(UserFormTest, EmptyOrMissingLanguageListKeepsTheCode) {
  const char* lists[] = {"---\n", nullptr};
  for (const char* list : lists) {
    SCOPED_TRACE(list ? "empty list" : "no file");
    if (list)
      WriteLanguages(list);
    else
      std::remove((dir.path() + "murlo.lan").c_str());
    Press(scan::kDown, 6);
    backend.Type("  ");  // nothing to choose from
    Press(scan::kDown);
    EXPECT_EQ(Run(), -2);
    EXPECT_EQ(testing::ScreenRow(*state, kWorkTop + 7), "  Language Press......:");
    EXPECT_EQ(std::string(TextView(User().languageCode)), "de");
    backend.Key(27);  // on field 1: leaves with a save
    EXPECT_EQ(Run(), -1);
    LoadUsers(*state);
    EXPECT_EQ(std::string(TextView(User().languageCode)), "de");
  }
}

TEST_F(UserFormTest, DiscardingADroppedProfileClampsTheSelection) {
  UserTable& table = state->userTable;
  table.lastUser = 2;  // as after Ins
  table.currentUser = 2;
  Press(scan::kDown, 7);
  backend.Key(' ');
  Enter();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(table.lastUser, 1);
  EXPECT_EQ(table.currentUser, 1);
  EXPECT_EQ(testing::ReadFile(UserFilePath()), testing::Crlf(kTwoProfiles));
}

}  // namespace
}  // namespace murlo
