// The setup menu: layout, the delay limits, the colour choice on the grid,
// the order in which the pairs are taken over, and leaving with or without
// saving.
#include "menus/setup_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "records/settings_file.h"
#include "screen/colour_pair.h"
#include "support/test_support.h"

namespace murlo {
namespace {

constexpr int kWorkTop = 3;  // screen row of work-window row 1
// Row 20, the same screen row as the exit row of the menu; the sample stands further right, from
// column 50.
constexpr int kSampleRow = kWorkTop + 17;
// The pairs differ, so an attribute on the screen tells which setting it came from: 15 on 1, 0 on
// 3, 14 on 4, 1 on 7 and 15 on 2. The user and chatter texts, 7 and 10, share the background 0.
const ColourScheme kColours{15, 1, 0, 3, 14, 4, 7, 10, 0, 1, 7, 15, 2};

// Screen row of menu row 1-10.
int MenuRow(int row) {
  // Rows 1 to 7 are screen rows 3 to 9. Eight rows are left free before the rest, so row 8 is on 3
  // - 1 + 16 = 18 and row 10 on 20.
  return kWorkTop - 1 + (row <= 7 ? row : row + 8);
}

// Keys are queued on `backend` before Run, and screen, settings and files are checked afterwards.
// SetUp creates no murlo.ini, so finding one later means that the menu saved.
class SetupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.SetIdleLimit(100);
    state = testing::MakeState(backend);
    state->settings.colours = kColours;
    state->settings.typeRate = 30;
    state->settings.respondDelay = 3;
    AssignText(state->settings.programDirectory, dir.path());
    testing::WriteFile(dir.path() + "murlo.dta",
                       testing::Crlf("First Name.......: Anna\nLast Name........: W\n"
                                     "Chatter..........: Murlo\nCity.............: B\n"
                                     "Male/Female......: F\nAge..............: 3\n"
                                     "Language.........: en\n***\n"));
  }

  void Press(uint8_t scanCode, int count = 1) {
    for (int i = 0; i < count; ++i) backend.Extended(scanCode);
  }
  // From row `row` down to the exit row, and Enter.
  void SaveFrom(int row) {
    // Nine Downs from row 1. The selection must really be on `row`, and the exit row must still
    // offer "Save & Exit", its first choice.
    Press(scan::kDown, 10 - row);
    backend.Key(13);
  }
  // -1 when the menu was left, -2 when the keys ran out with the menu still open.
  int Run() {
    return testing::RunUntilExit([&] { RunSetupMenu(*state); });
  }
  bool IniWritten() const { return testing::FileExists(dir.path() + "murlo.ini"); }
  // The settings as the settings file now holds them.
  Settings Reread() {
    MemoryBackend otherBackend;
    auto other = testing::MakeState(otherBackend);
    LoadSettings(*other);
    return other->settings;
  }
  uint8_t AttributeAt(int column, int row) const {
    return state->console.screen().At(column, row).attribute;
  }

  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state;
};

TEST_F(SetupMenuTest, OpensWithRowsGridAndSample) {
  EXPECT_EQ(Run(), -2);
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Setup Menu");
  EXPECT_EQ(screen.RowText(25).substr(0, 79),
            " ENTER: Color   \x1b \x1a: Rate/ Delay" + std::string(38, ' ') + "ESC: exit");
  EXPECT_EQ(screen.RowText(MenuRow(1)).substr(0, 25), " \x10 Top Menu............: ");
  EXPECT_EQ(screen.RowText(MenuRow(2)).substr(0, 25), "   Botom Menu..........: ");
  EXPECT_EQ(screen.RowText(MenuRow(7)).substr(0, 25), "   Edit Highlight......: ");
  EXPECT_EQ(screen.RowText(MenuRow(8)).substr(0, 28), "   Type Rate Speed.....: 30 ");
  EXPECT_EQ(screen.RowText(MenuRow(9)).substr(0, 27), "   Respond Delay [min].: 3 ");
  EXPECT_EQ(screen.RowText(MenuRow(10)).substr(0, 45),
            "   Return to main menu.: Save & Exit         ");
  EXPECT_EQ(AttributeAt(2, MenuRow(1)), ColourAttribute(14, 4));  // marker and label
  // Column 25 is the last one of the label part; the values start in column 26 and have their own
  // colours.
  EXPECT_EQ(AttributeAt(25, MenuRow(1)), ColourAttribute(14, 4));
  EXPECT_EQ(AttributeAt(2, MenuRow(2)), ColourAttribute(7, 0));
  EXPECT_EQ(AttributeAt(26, MenuRow(8)), ColourAttribute(1, 7));  // values
  EXPECT_EQ(AttributeAt(26, MenuRow(10)), ColourAttribute(1, 7));
  // The grid has a column for each of the 8 backgrounds and a row for each of the 16 foregrounds.
  // Cells are three wide, so background 7 starts at 50 + 21 = 71, and foreground 15 is on row 18.
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      const int column = 50 + 3 * back, row = kWorkTop + fore;
      // Screen columns count from 1 and string positions from 0, hence column - 1. The x itself is
      // in column + 1.
      EXPECT_EQ(screen.RowText(row).substr(column - 1, 3), " x ") << fore << "," << back;
      EXPECT_EQ(AttributeAt(column + 1, row), ColourAttribute(fore, back)) << fore << "," << back;
    }
  }
  EXPECT_EQ(screen.RowText(kSampleRow).substr(49, 23), " Sample Text           ");
  EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(1, 3));  // not row 1's pair
  // The cursor rests at the right edge, away from the rows and the grid.
  EXPECT_EQ(screen.ScreenCursorColumn(), 80);
  EXPECT_EQ(screen.ScreenCursorRow(), 23);
}

TEST_F(SetupMenuTest, MovingPaintsTheSelectionAndShowsTheRowsPair) {
  Press(scan::kUp);  // nothing above row 1
  Press(scan::kDown);
  EXPECT_EQ(Run(), -2);
  EXPECT_EQ(state->console.screen().RowText(MenuRow(1)).substr(0, 3), "   ");
  EXPECT_EQ(AttributeAt(3, MenuRow(1)), ColourAttribute(7, 0));
  EXPECT_EQ(state->console.screen().RowText(MenuRow(2)).substr(0, 3), " \x10 ");
  EXPECT_EQ(AttributeAt(10, MenuRow(2)), ColourAttribute(14, 4));
  EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(0, 3));

  // A new run opens on row 1 again, so seven Downs lead to row 8. Three more stop at row 10, and
  // the Up goes back to row 9.
  Press(scan::kDown, 7);  // row 8: over the gap, past the last colour row
  Press(scan::kDown, 3);  // row 10, and no further
  Press(scan::kUp);
  EXPECT_EQ(Run(), -2);
  EXPECT_EQ(state->console.screen().RowText(MenuRow(9)).substr(0, 3), " \x10 ");
  // The value of the selected row is shown in 15 on 2, the other values in 1 on 7.
  EXPECT_EQ(AttributeAt(26, MenuRow(9)), ColourAttribute(15, 2));
  EXPECT_EQ(AttributeAt(26, MenuRow(10)), ColourAttribute(1, 7));
  EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(15, 2));  // row 7's pair stays
}

// A step is 10 for the type rate and 1 for the delay, and the upper limit is tested before the
// step: 495 is below 500 and goes to 505, where the second Right does nothing. Downwards the rate
// stops at 0, as in 25, 15, 5, 0. The delay stops at 1, but a 0 already there stays 0, and a 25
// above its limit of 20 can be lowered but not raised.
TEST_F(SetupMenuTest, DelayLimits) {
  struct Case {
    int row;  // 8 typeRate, 9 respondDelay
    int start;
    const char* steps;  // L and R
    int expected;
  } cases[] = {
      {8, 0, "L", 0},     {8, 500, "R", 500}, {8, 25, "LLLL", 0}, {8, 495, "RR", 505},
      {8, 30, "RRL", 40}, {9, 1, "L", 1},     {9, 20, "R", 20},   {9, 25, "LR", 24},
      {9, 0, "RR", 2},    {9, 0, "L", 0},     {9, 3, "RRL", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    SCOPED_TRACE(c.start);
    // A reference into the settings, so it both sets the start value and shows what the menu made
    // of it.
    int16_t& value = c.row == 8 ? state->settings.typeRate : state->settings.respondDelay;
    value = static_cast<int16_t>(c.start);
    Press(scan::kDown, c.row - 1);
    for (const char* step = c.steps; *step; ++step)
      Press(*step == 'L' ? scan::kLeft : scan::kRight);
    EXPECT_EQ(Run(), -2);
    EXPECT_EQ(value, c.expected);
    // The blank after the number wipes out a digit left from a longer one; without it, going from
    // 15 to 5 would show 55.
    const std::string shown = std::to_string(c.expected) + " ";
    EXPECT_EQ(state->console.screen().RowText(MenuRow(c.row)).substr(25, shown.size()), shown);
  }
}

TEST_F(SetupMenuTest, ExitWithoutSavingKeepsTheDelaysInMemoryOnly) {
  Press(scan::kDown, 7);
  Press(scan::kLeft);  // typeRate 20
  Press(scan::kDown);
  Press(scan::kRight);  // respondDelay 4
  Press(scan::kDown);
  Press(scan::kRight);  // three toggles: "Exit without Saving"
  Press(scan::kLeft);
  backend.Key(' ');
  backend.Key(13);
  EXPECT_EQ(Run(), -1);
  EXPECT_FALSE(IniWritten());
  // The arrows change the settings directly, 30 - 10 and 3 + 1, and leaving without saving does
  // not take that back.
  EXPECT_EQ(state->settings.typeRate, 20);
  EXPECT_EQ(state->settings.respondDelay, 4);
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(testing::ScreenRow(*state, kWorkTop), "   Please pick a user:");
}

TEST_F(SetupMenuTest, EscChangesNothingAndWritesNoFile) {
  // 0x50 and 0x4d are sent as the extended keys Down and Right, the other bytes as plain keys. The
  // second script confirms a changed foreground on row 1 with Enter, opens the choice again, moves
  // the background and then presses Esc.
  const char* scripts[] = {"\x1b", "\r\x50\r\r\x4d\x1b"};  // in the rows; in a colour choice
  for (const char* script : scripts) {
    for (const char* key = script; *key; ++key) {
      if (*key == 0x50 || *key == 0x4d)
        backend.Extended(static_cast<uint8_t>(*key));
      else
        backend.Key(static_cast<uint8_t>(*key));
    }
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(IniWritten());
    // Unlike the delays, colours confirmed in the menu do not reach the settings until it is left
    // with saving, so the whole scheme must still be equal byte for byte.
    EXPECT_EQ(std::memcmp(&state->settings.colours, &kColours, sizeof kColours), 0);
    EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  }
}

TEST_F(SetupMenuTest, SavingUnchangedRewritesTheSameValues) {
  SaveFrom(1);
  EXPECT_EQ(Run(), -1);
  Settings saved = Reread();
  EXPECT_EQ(std::memcmp(&saved.colours, &kColours, sizeof kColours), 0);
  EXPECT_EQ(saved.typeRate, 30);
  EXPECT_EQ(saved.respondDelay, 3);
}

TEST_F(SetupMenuTest, AFailedSaveIsReportedOnOneRowOfTheUntouchedMenu) {
  // A directory of that name makes the replacement fail even when the tests run as root, which
  // taking away write permission would not.
  ASSERT_EQ(::mkdir((dir.path() + "murlo.ini").c_str(), 0755), 0);  // cannot be replaced
  SaveFrom(1);
  // Row numbers 1 to 25 are used as indexes; element 0 stays empty.
  std::string rows[26];
  // Queued between the saving Enter and the key that answers the message, so it copies the screen
  // while the message is showing. After that key the menu is gone.
  backend.Call([&] {
    for (int row = 1; row <= 25; ++row) rows[row] = testing::ScreenRow(*state, row);
  });
  backend.Key(' ');
  EXPECT_EQ(Run(), -1);
  // Screen row 21, just below the exit row. A message that made the window scroll would also move
  // row 1, which the next check would notice.
  EXPECT_EQ(rows[kWorkTop + 18], "Could not save MURLO.INI. Press a key...");
  EXPECT_EQ(rows[MenuRow(1)].substr(0, 25), "   Top Menu............: ") << "the menu moved";
}

TEST_F(SetupMenuTest, ColourChoiceMarksWrapsAndRestoresCells) {
  Press(scan::kDown);  // Bottom menu: (0, 3)
  backend.Key(13);
  Press(scan::kUp);        // foreground 0 wraps to 15
  Press(scan::kRight, 5);  // background 3 ... 7 wraps to 0
  EXPECT_EQ(Run(), -2);
  const ScreenBuffer& screen = state->console.screen();
  // Foreground 15 is on row 3 + 15 = 18, and background 0 is the first cell, columns 50 to 52.
  EXPECT_EQ(screen.RowText(kWorkTop + 15).substr(49, 3), "[X]");
  EXPECT_EQ(AttributeAt(50, kWorkTop + 15), ColourAttribute(15, 0));
  EXPECT_EQ(AttributeAt(51, kWorkTop + 15), ColourAttribute(15, 0));
  EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(15, 0));
  // The mark passed over six other cells on its way. A count of one shows that each got its " x "
  // back, and the attribute check in the loop that the blanks where the brackets stood have the
  // cell's own colours again.
  int marked = 0;
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      const int column = 50 + 3 * back, row = kWorkTop + fore;
      if (screen.RowText(row).substr(column - 1, 3) != " x ") {
        ++marked;
        continue;
      }
      EXPECT_EQ(AttributeAt(column, row), ColourAttribute(fore, back)) << fore << "," << back;
    }
  }
  EXPECT_EQ(marked, 1);
}

TEST_F(SetupMenuTest, ChosenColoursAreSavedAndShown) {
  backend.Key(13);      // Top menu: (15, 1)
  Press(scan::kDown);   // foreground 15 wraps to 0
  Press(scan::kRight);  // background 2
  Press(scan::kF1);     // another extended key: nothing but the sample
  backend.Key(13);
  SaveFrom(1);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state->settings.colours.topMenuFore, 0);
  EXPECT_EQ(state->settings.colours.topMenuBack, 2);
  EXPECT_EQ(Reread().colours.topMenuFore, 0);
  EXPECT_EQ(Reread().colours.topMenuBack, 2);
  // Finding the line end right after the 2 makes sure that it is the whole number and not the
  // first digit of a longer one.
  EXPECT_NE(testing::ReadFile(dir.path() + "murlo.ini").find("Top menu...............: 2\r\n"),
            std::string::npos);
  // The main menu's frame is drawn in the new colours.
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(AttributeAt(1, 1), ColourAttribute(0, 2));
}

// Both rows show the one shared background, but the chatter row is taken over after the user row.
// A change on row 3 alone is therefore overwritten with row 4's old 0, while a change on row 4
// alone is kept as 1.
TEST_F(SetupMenuTest, TheChatterRowsBackgroundIsTheOneSaved) {
  struct Case {
    int row;  // 3 User, 4 Chatter
    int background;
  } cases[] = {{3, 0}, {4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The case before has saved its colours, so each case has to start again from background 0.
    state->settings.colours = kColours;
    Press(scan::kDown, c.row - 1);
    backend.Key(13);
    Press(scan::kRight);  // background 0 -> 1 on this row only
    EXPECT_EQ(Run(), -2);
    // This run ends inside the colour choice and takes nothing over. The sample shows the new
    // background with the row's own foreground, and the second run repeats the same steps from 0.
    EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(c.row == 3 ? 7 : 10, 1));

    Press(scan::kDown, c.row - 1);
    backend.Key(13);
    Press(scan::kRight);
    backend.Key(13);
    SaveFrom(c.row);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(Reread().colours.background, c.background);
    EXPECT_EQ(state->settings.colours.textFore, 7);
    EXPECT_EQ(state->settings.colours.chatterFore, 10);
  }
}

// The grid has no cell for 39 on 9, so the choice starts from the low bits: 39 - 32 = 7 for the
// foreground and 9 - 8 = 1 for the background.
TEST_F(SetupMenuTest, OutOfRangeColoursStartFromTheirLowBits) {
  state->settings.colours.topMenuFore = 39;  // blinking light grey
  state->settings.colours.topMenuBack = 9;
  backend.Key(13);
  backend.Key(13);  // nothing chosen: the value stays as it was
  Press(scan::kDown);
  Press(scan::kUp);
  EXPECT_EQ(Run(), -2);
  // Moving down and up again draws the sample from row 1's pair, which shows that it is still the
  // original 39 and 9 and was not replaced by 7 and 1.
  EXPECT_EQ(AttributeAt(50, kSampleRow), ColourAttribute(39, 9));

  backend.Key(13);
  EXPECT_EQ(Run(), -2);
  // Background 1 starts in column 53, string position 52, and foreground 7 is on row 10.
  EXPECT_EQ(state->console.screen().RowText(kWorkTop + 7).substr(52, 3), "[X]");  // (7, 1)
  // A new run, so the choice opens at (7, 1) again. This time the mark moves, and the pair it
  // reaches replaces both old values.
  backend.Key(13);
  Press(scan::kDown);  // (8, 1)
  backend.Key(13);
  SaveFrom(1);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state->settings.colours.topMenuFore, 8);
  EXPECT_EQ(state->settings.colours.topMenuBack, 1);
}

}  // namespace
}  // namespace murlo
