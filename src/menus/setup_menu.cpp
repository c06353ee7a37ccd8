// The setup menu: seven colour pairs chosen on a grid of every combination,
// the typing delay (typeRate) and the reply delay (respondDelay).
//
// The colours are edited in working pairs (colourRows) and reach the colour
// scheme only with "Save & Exit"; typeRate and respondDelay are changed in
// Settings directly, so they last until the settings file is read again even
// when the menu is left without saving. The User and Chatter rows keep
// separate backgrounds while the menu runs; the Chatter row's is the one
// saved, as it is copied last.
#include "menus/setup_menu.h"

#include <cstdint>
#include <string_view>

#include "chat_state.h"
#include "menus/main_menu_screen.h"
#include "records/settings_file.h"
#include "screen/colour_pair.h"
#include "screen/screen_frame.h"

namespace murlo {

namespace {

constexpr int kRowCount = 10;
constexpr int kColourRowCount = 7;
constexpr int kTypeRateRow = 8;
constexpr int kRespondDelayRow = 9;
constexpr int kExitRow = 10;

constexpr int kValueColumn = 26;
constexpr int kGridColumn = 50;  // column of the grid and the sample text
constexpr int kSampleRow = 18;
constexpr int kRestColumn = 80;  // where the cursor waits: the work window's
constexpr int kRestRow = 21;     // bottom-right cell
constexpr int kReportRow = 19;   // the first empty row below the menu

constexpr uint8_t kMarker = 16;  // right-pointing triangle

constexpr int16_t kRateStep = 10;
constexpr int16_t kRateCeiling = 500;
constexpr int16_t kDelayFloor = 1;
constexpr int16_t kDelayCeiling = 20;

constexpr std::string_view kSetupTitle = " Setup Menu";
// " ENTER: Color   ", left arrow, blank, right arrow, ": Rate/ Delay", 38
// blanks and "ESC: exit": 79 characters.
constexpr std::string_view kSetupHelp =
    " ENTER: Color   \x1b \x1a: Rate/ Delay                                      ESC: exit";
constexpr std::string_view kSampleText = " Sample Text           ";
constexpr std::string_view kSaveText = "Save & Exit         ";
constexpr std::string_view kDiscardText = "Exit without Saving ";

// The ten rows, numbered from 1; colour rows name the pair they edit. The
// order is also the order in which the pairs are copied back on saving.
struct MenuRow {
  std::string_view label;
  int screenRow;  // of the work window
  uint8_t ColourScheme::*fore;
  uint8_t ColourScheme::*back;
};

constexpr MenuRow kRows[kRowCount + 1] = {
    {"", 0, nullptr, nullptr},
    {" Top Menu............: ", 1, &ColourScheme::topMenuFore, &ColourScheme::topMenuBack},
    {" Botom Menu..........: ", 2, &ColourScheme::bottomMenuFore, &ColourScheme::bottomMenuBack},
    {" User................: ", 3, &ColourScheme::textFore, &ColourScheme::background},
    {" Chatter.............: ", 4, &ColourScheme::chatterFore, &ColourScheme::background},
    {" Highlight...........: ", 5, &ColourScheme::highlightFore, &ColourScheme::highlightBack},
    {" Edit................: ", 6, &ColourScheme::editFore, &ColourScheme::editBack},
    {" Edit Highlight......: ", 7, &ColourScheme::editHighlightFore,
     &ColourScheme::editHighlightBack},
    {" Type Rate Speed.....: ", 16, nullptr, nullptr},
    {" Respond Delay [min].: ", 17, nullptr, nullptr},
    {" Return to main menu.: ", 18, nullptr, nullptr},
};

struct ColourPair {
  uint8_t fore;
  uint8_t back;
};

// One run of the menu.
struct Menu {
  ChatState& state;
  ColourPair colourRows[kColourRowCount + 1];  // numbered from 1
  int row;
  bool saveOnExit;
  bool left;  // the menu is to be left
};

void Pair(ChatState& state, uint8_t fore, uint8_t back) {
  SetColourPair(state, fore, back);
}

void UseTextColours(ChatState& state) {
  Pair(state, state.settings.colours.textFore, state.settings.colours.background);
}

void UseEditColours(ChatState& state) {
  Pair(state, state.settings.colours.editFore, state.settings.colours.editBack);
}

void UseEditHighlightColours(ChatState& state) {
  Pair(state, state.settings.colours.editHighlightFore, state.settings.colours.editHighlightBack);
}

std::string_view ExitText(const Menu& menu) {
  return menu.saveOnExit ? kSaveText : kDiscardText;
}

void WriteSample(ChatState& state, uint8_t fore, uint8_t back) {
  state.console.MoveCursor(kGridColumn, kSampleRow);
  Pair(state, fore, back);
  state.console.Write(kSampleText);
}

// The grid cell of foreground f on background b.
void MoveToCell(ChatState& state, int fore, int back) {
  state.console.MoveCursor(kGridColumn + 3 * back, fore + 1);
}

void DrawCell(ChatState& state, int fore, int back) {
  MoveToCell(state, fore, back);
  Pair(state, static_cast<uint8_t>(fore), static_cast<uint8_t>(back));
  state.console.Write(" x ");
}

// White brackets on the cell's background around an "X" in its own colours.
void MarkCell(ChatState& state, int fore, int back) {
  MoveToCell(state, fore, back);
  Pair(state, 15, static_cast<uint8_t>(back));
  state.console.Write("[ ]");
  state.console.MoveCursor(kGridColumn + 1 + 3 * back, fore + 1);
  Pair(state, static_cast<uint8_t>(fore), static_cast<uint8_t>(back));
  state.console.WriteChar('X');
}

// The value of a value row (8-10) at column 26, with `trailing` blanks after
// a number.
void WriteValue(Menu& menu, int row, int trailing) {
  Console& console = menu.state.console;
  console.MoveCursor(kValueColumn, kRows[row].screenRow);
  if (row == kExitRow) {
    console.Write(ExitText(menu));
    return;
  }
  console.WriteNumber(row == kTypeRateRow ? menu.state.settings.typeRate
                                          : menu.state.settings.respondDelay);
  for (int i = 0; i < trailing; ++i) console.WriteChar(' ');
}

void PaintUnselected(Menu& menu, int row) {
  ChatState& state = menu.state;
  state.console.MoveCursor(1, kRows[row].screenRow);
  UseTextColours(state);
  state.console.Write("  ");
  state.console.Write(kRows[row].label);
  if (row <= kColourRowCount) return;
  UseEditColours(state);
  WriteValue(menu, row, 4);
}

void PaintSelected(Menu& menu, int row) {
  ChatState& state = menu.state;
  const ColourScheme& colours = state.settings.colours;
  state.console.MoveCursor(1, kRows[row].screenRow);
  Pair(state, colours.highlightFore, colours.highlightBack);
  state.console.WriteChar(' ');
  state.console.WriteChar(kMarker);
  state.console.Write(kRows[row].label);
  if (row <= kColourRowCount) return;
  UseEditHighlightColours(state);
  WriteValue(menu, row, 1);
}

void DrawMenu(Menu& menu) {
  ChatState& state = menu.state;
  const ColourScheme& colours = state.settings.colours;
  Console& console = state.console;
  SetFrameTexts(state, kSetupTitle, kSetupHelp);
  DrawFrame(state);
  for (int back = 0; back < 8; ++back)
    for (int fore = 0; fore < 16; ++fore) DrawCell(state, fore, back);
  WriteSample(state, 1, 3);  // blue on cyan, whatever row 1 holds

  console.MoveCursor(1, 1);
  UseTextColours(state);
  for (int row = 1; row <= kRowCount; ++row) {
    UseTextColours(state);
    console.Write("  ");
    console.Write(kRows[row].label);
    if (row > kColourRowCount) {
      UseEditColours(state);
      WriteValue(menu, row, 1);
    }
    console.WriteLineEnd();
    if (row == kColourRowCount) console.MoveCursor(1, kRows[kTypeRateRow].screenRow);
  }
  state.console.MoveCursor(2, kRows[1].screenRow);
  Pair(state, colours.highlightFore, colours.highlightBack);
  console.WriteChar(kMarker);
  console.Write(kRows[1].label);
}

void SelectRow(Menu& menu, int row) {
  PaintUnselected(menu, menu.row);
  menu.row = row;
  PaintSelected(menu, row);
  if (row <= kColourRowCount)
    WriteSample(menu.state, menu.colourRows[row].fore, menu.colourRows[row].back);
}

void ToggleExitChoice(Menu& menu) {
  menu.saveOnExit = !menu.saveOnExit;
  UseEditHighlightColours(menu.state);
  WriteValue(menu, kExitRow, 0);
}

// Left and Right on the delay rows; a value at its limit, and the screen,
// stay as they are. Values outside the range only move toward it.
void StepValue(Menu& menu, bool up) {
  Settings& settings = menu.state.settings;
  if (menu.row == kTypeRateRow) {
    if (up) {
      if (settings.typeRate >= kRateCeiling) return;
      settings.typeRate = static_cast<int16_t>(settings.typeRate + kRateStep);
    } else {
      if (settings.typeRate <= 0) return;
      settings.typeRate = static_cast<int16_t>(settings.typeRate - kRateStep);
      if (settings.typeRate < 0) settings.typeRate = 0;
    }
  } else {
    if (up) {
      if (settings.respondDelay >= kDelayCeiling) return;
      ++settings.respondDelay;
    } else {
      if (settings.respondDelay <= kDelayFloor) return;
      --settings.respondDelay;
    }
  }
  UseEditHighlightColours(menu.state);
  WriteValue(menu, menu.row, 2);
}

void RestCursor(ChatState& state) {
  state.console.MoveCursor(kRestColumn, kRestRow);
}

// Enter on a colour row: the arrows move a mark over the grid and store the
// pair at once; Enter goes back to the rows, Esc leaves the menu without
// saving. A hand-edited value outside the grid starts from its low 4 / 3 bits.
void ChooseColour(Menu& menu) {
  ChatState& state = menu.state;
  Console& console = state.console;
  ColourPair& pair = menu.colourRows[menu.row];
  int fore = pair.fore & 15;
  int back = pair.back & 7;
  MarkCell(state, fore, back);
  for (;;) {
    RestCursor(state);
    uint8_t key = console.ReadKey();
    if (key == 13 || key == 27) {
      DrawCell(state, fore, back);
      if (key == 27) {
        menu.saveOnExit = false;
        menu.left = true;
      }
      return;
    }
    if (key != 0) continue;
    uint8_t scanCode = console.ReadKey();
    if (scanCode == scan::kUp || scanCode == scan::kDown || scanCode == scan::kLeft ||
        scanCode == scan::kRight) {
      DrawCell(state, fore, back);
      if (scanCode == scan::kDown) fore = (fore + 1) % 16;
      if (scanCode == scan::kUp) fore = (fore + 15) % 16;
      if (scanCode == scan::kRight) back = (back + 1) % 8;
      if (scanCode == scan::kLeft) back = (back + 7) % 8;
      MarkCell(state, fore, back);
      pair = ColourPair{static_cast<uint8_t>(fore), static_cast<uint8_t>(back)};
    }
    WriteSample(state, static_cast<uint8_t>(fore), static_cast<uint8_t>(back));
  }
}

void HandleExtendedKey(Menu& menu, uint8_t scanCode) {
  const int row = menu.row;
  switch (scanCode) {
    case scan::kLeft:
    case scan::kRight:
      if (row == kExitRow) {
        ToggleExitChoice(menu);
      } else if (row == kTypeRateRow || row == kRespondDelayRow) {
        StepValue(menu, scanCode == scan::kRight);
      }
      break;
    case scan::kUp:
      if (row > 1) SelectRow(menu, row - 1);
      break;
    case scan::kDown:
      if (row < kRowCount) SelectRow(menu, row + 1);
      break;
    default:
      break;
  }
}

void HandleKey(Menu& menu, uint8_t key) {
  if (key == 27) {
    menu.saveOnExit = false;
    menu.left = true;
  } else if (key == 13) {
    if (menu.row <= kColourRowCount) ChooseColour(menu);
    if (menu.row == kExitRow) menu.left = true;
  } else if ((key == ' ' || key == '\t') && menu.row == kExitRow) {
    ToggleExitChoice(menu);
  }
}

// "Save & Exit": the working pairs into the scheme in row order, so that
// the Chatter row's background overwrites the User row's.
void TakeOverColours(Menu& menu) {
  ColourScheme& colours = menu.state.settings.colours;
  for (int row = 1; row <= kColourRowCount; ++row) {
    colours.*kRows[row].fore = menu.colourRows[row].fore;
    colours.*kRows[row].back = menu.colourRows[row].back;
  }
}

}  // namespace

void RunSetupMenu(ChatState& state) {
  Menu menu{state, {}, 1, true, false};
  const ColourScheme& colours = state.settings.colours;
  for (int row = 1; row <= kColourRowCount; ++row)
    menu.colourRows[row] = ColourPair{colours.*kRows[row].fore, colours.*kRows[row].back};
  DrawMenu(menu);

  while (!menu.left) {
    RestCursor(state);
    uint8_t key = state.console.ReadKey();
    if (key == 0) {
      HandleExtendedKey(menu, state.console.ReadKey());
    } else {
      HandleKey(menu, key);
    }
  }

  if (menu.saveOnExit) {
    TakeOverColours(menu);
    // A failed save is reported at the cursor: from the resting cell it would
    // wrap and scroll the menu away.
    state.console.MoveCursor(1, kReportRow);
    SaveSettings(state);
  }
  RestoreMainMenuScreen(state);
}

}  // namespace murlo
