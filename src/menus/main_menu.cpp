// The main menu: lists the profiles of the user table, moves the selection,
// adds, deletes and edits profiles, opens the setup menu, leaves the program,
// or starts a conversation with the selected profile.
//
// Invariant kept by every key: 0 <= currentUser <= lastUser <= 14, and the
// table never becomes empty (the last remaining profile cannot be deleted).
// The menu keeps no state of its own; everything lives in the shared records.
#include "menus/main_menu.h"

#include <string_view>

#include "chat_state.h"
#include "menus/main_menu_screen.h"
#include "menus/setup_menu.h"
#include "menus/user_form.h"
#include "records/language_list.h"
#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "screen/leave_program.h"
#include "screen/screen_frame.h"

namespace murlo {

namespace {

constexpr uint8_t kLastSlot = kMaxUsers - 1;
constexpr uint8_t kMarker = 16;  // right-pointing triangle

constexpr std::string_view kChatTitle = " Chat Menu";
constexpr std::string_view kChatHelp =
    " Alt+I: Information   Alt+C: Clear   Alt+L: Log File                  ESC: exit";

// A new profile and a slot vacated by a deletion: empty names, age 0, "M",
// and a language code (the single NUL) that matches no code of the list.
void SetNewProfileValues(UserRecord& user) {
  ClearText(user.firstName);
  ClearText(user.lastName);
  ClearText(user.chatterName);
  ClearText(user.city);
  user.age = 0;
  user.sex = 'M';
  ClearText(user.languageCode);
}

// Up to the first NUL, at most 25 cells; an empty name still takes one cell.
void WriteListName(Console& console, const char (&name)[kNameCells]) {
  std::string_view text = TextView(name);
  if (text.empty()) {
    console.WriteChar(' ');
  } else {
    console.Write(text);
  }
}

// The frame, the prompt and the two line ends above the list.
void DrawFullScreen(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  DrawFrame(state);
  SetColourPair(state, colours.chatterFore, colours.background);
  state.console.Write(kPickUserPrompt);
  state.console.Write(" ");
  state.console.WriteLineEnd();
  state.console.WriteLineEnd();
  SetColourPair(state, colours.textFore, colours.background);
}

// The profiles, one per row; the highlight covers the marker and the two
// names only. Erases nothing: whatever shortens the list also clears it.
void DrawList(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  const UserTable& table = state.userTable;
  Console& console = state.console;
  console.MoveCursor(1, kUserListRow);
  for (int slot = 0; slot <= table.lastUser; ++slot) {
    const UserRecord& user = table.users[slot];
    const bool selected = slot == table.currentUser;
    if (selected) {
      SetColourPair(state, colours.highlightFore, colours.highlightBack);
      console.WriteChar(' ');
      console.WriteChar(kMarker);
      console.WriteChar(' ');
    } else {
      console.Write("   ");
    }
    WriteListName(console, user.firstName);
    console.WriteChar(' ');
    WriteListName(console, user.lastName);
    if (selected) SetColourPair(state, colours.textFore, colours.background);
    console.WriteLineEnd();
  }
}

// Ins: a new profile at the end, selected and opened in the user form. Left
// with no text in it, it goes again and the table is as it was before.
void AddProfile(ChatState& state) {
  UserTable& table = state.userTable;
  if (table.lastUser >= kLastSlot) return;
  const uint8_t selected = table.currentUser;
  ++table.lastUser;
  table.currentUser = table.lastUser;
  SetNewProfileValues(table.users[table.lastUser]);
  if (RunUserForm(state, true)) return;
  SetNewProfileValues(table.users[table.lastUser]);
  --table.lastUser;
  table.currentUser = selected;
}

// Del: removes the selected profile at once, without confirmation, and
// writes the user file. Returns whether a profile was deleted.
bool DeleteProfile(ChatState& state) {
  UserTable& table = state.userTable;
  if (table.lastUser == 0) return false;
  const int freed = table.lastUser;
  RemoveProfile(state, table.currentUser);
  SetNewProfileValues(table.users[freed]);
  if (table.currentUser > 0) --table.currentUser;
  SaveUsers(state);
  return true;
}

// Enter: the selected profile's language directory and the chat frame.
void StartConversation(ChatState& state) {
  FindLanguageDirectory(state, state.userTable.users[state.userTable.currentUser].languageCode);
  SetFrameTexts(state, kChatTitle, kChatHelp);
  DrawFrame(state);
}

// Holds the invariant even for a table that did not come from the loader.
void ClampSelection(UserTable& table) {
  if (table.lastUser > kLastSlot) table.lastUser = kLastSlot;
  if (table.currentUser > table.lastUser) table.currentUser = table.lastUser;
}

}  // namespace

void RunMainMenu(ChatState& state) {
  UserTable& table = state.userTable;
  Console& console = state.console;
  ClampSelection(table);
  SetMainMenuFrameTexts(state);
  DrawFullScreen(state);
  for (;;) {
    DrawList(state);
    uint8_t key = console.ReadKey();
    if (key == 27) LeaveProgram(state);
    if (key == 13) {
      StartConversation(state);
      return;
    }
    if (key != 0) continue;
    switch (console.ReadKey()) {
      case scan::kUp:
        if (table.currentUser > 0) --table.currentUser;
        break;
      case scan::kDown:
        if (table.currentUser < table.lastUser) ++table.currentUser;
        break;
      case scan::kInsert:
        AddProfile(state);
        break;
      case scan::kDelete:
        if (DeleteProfile(state)) DrawFullScreen(state);
        break;
      case scan::kAltS:
        RunSetupMenu(state);
        break;
      case scan::kAltE:
        RunUserForm(state);
        break;
      default:
        break;
    }
    ClampSelection(table);
  }
}

}  // namespace murlo
