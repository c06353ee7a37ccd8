// The user form: edits the profile at currentUser in eight fields. Fields
// 1-5 (names, city, chatter, age) go through EditLine in form mode; the sex,
// the language and the exit choice are handled here. A field's value goes
// into the profile when the field is left (fields 1-5) or when its key is
// taken (fields 6 and 7); leaving the form then either writes the whole table
// or reads the user file again, which drops every change.
//
// Invariants: the current field is 1-8; selectedLanguage is 1 ... count, or 0
// when the language list is empty, in which case the language field stays
// blank and the profile keeps its code. On return currentUser <= lastUser.
#include "menus/user_form.h"

#include <cstdint>
#include <string_view>

#include "chat_state.h"
#include "conversation/line_input.h"
#include "menus/main_menu_screen.h"
#include "records/language_list.h"
#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "screen/screen_frame.h"

namespace murlo {

namespace {

constexpr int kValueColumn = 25;
constexpr int kFirstField = 1;
constexpr int kAgeField = 5;
constexpr int kSexField = 6;
constexpr int kLanguageField = 7;
constexpr int kExitField = 8;
constexpr int kReportRow = 11;  // the first empty row below the form
constexpr int kLanguageNameCells = 15;
constexpr int kExitTextCells = 20;
constexpr int16_t kNameLimit = 24;  // 25 characters
constexpr int16_t kAgeLimit = 1;    // 2 characters

constexpr std::string_view kFormTitle = " User Menu";
constexpr std::string_view kFormHelp =
    " SPACE: change language/ exit options                                 ESC: exit";

constexpr std::string_view kSaveText = "Save & Exit";
constexpr std::string_view kDiscardText = "Exit without Saving";

// Fields in their order of navigation, numbered from 1; fields 1-4 point at
// their text (note city before chatter, unlike the user file's order).
using NameCells = char[kNameCells];
struct FieldRow {
  std::string_view label;
  int row;  // of the work window
  NameCells UserRecord::*name;
};

constexpr FieldRow kFields[kExitField + 1] = {
    {"", 0, nullptr},
    {"  First Name..........:", 1, &UserRecord::firstName},
    {"  Last Name...........:", 2, &UserRecord::lastName},
    {"  City................:", 3, &UserRecord::city},
    {"  Chatter.............:", 4, &UserRecord::chatterName},
    {"  Your Age............:", 5, nullptr},
    {"  Male/Female [M/F]...:", 6, nullptr},
    {"  Language Press......:", 8, nullptr},
    {"  Exit to Main Menu...:", 10, nullptr},
};

// One run of the form.
struct Form {
  ChatState& state;
  UserRecord& user;
  LanguageList languages;
  int selectedLanguage;  // 1 ... count; 0 with an empty list
  bool saveOnExit;
  int field;
};

// The first character of the decimal text of a number 0 or more.
char FirstDigit(int number) {
  while (number >= 10) number /= 10;
  return static_cast<char>('0' + number);
}

void Blanks(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.WriteChar(' ');
}

void Pair(ChatState& state, uint8_t fore, uint8_t back) {
  SetColourPair(state, fore, back);
}

void UseEditColours(ChatState& state) {
  Pair(state, state.settings.colours.editFore, state.settings.colours.editBack);
}

void UseEditHighlightColours(ChatState& state) {
  Pair(state, state.settings.colours.editHighlightFore, state.settings.colours.editHighlightBack);
}

void MoveToValue(ChatState& state, int field) {
  state.console.MoveCursor(kValueColumn, kFields[field].row);
}

// A text of at most 25 cells, padded with blanks to 25.
template <std::size_t N>
void WritePaddedName(Console& console, const char (&cells)[N]) {
  std::string_view text = TextView(cells).substr(0, kNameCells);
  console.Write(text);
  Blanks(console, kNameCells - static_cast<int>(text.size()));
}

std::string_view LanguageName(const Form& form) {
  if (form.selectedLanguage < 1) return {};
  return TextView(form.languages.entries[form.selectedLanguage].name);
}

std::string_view ExitText(const Form& form) {
  return form.saveOnExit ? kSaveText : kDiscardText;
}

// Opening: the entry matching the profile's code (the last match wins), or
// the first one, whose code the profile then takes.
void SelectProfileLanguage(Form& form) {
  const LanguageList& list = form.languages;
  if (list.count < 1) {
    form.selectedLanguage = 0;
    return;
  }
  form.selectedLanguage = 1;
  for (int i = 1; i <= list.count; ++i) {
    if (TextView(list.entries[i].code) == TextView(form.user.languageCode))
      form.selectedLanguage = i;
  }
  AssignText(form.user.languageCode, TextView(list.entries[form.selectedLanguage].code));
}

void DrawForm(Form& form) {
  ChatState& state = form.state;
  Console& console = state.console;
  SetFrameTexts(state, kFormTitle, kFormHelp);
  DrawFrame(state);
  for (int field = kFirstField; field <= kExitField; ++field) {
    if (field == kLanguageField || field == kExitField) console.WriteLineEnd();  // rows 7 and 9
    console.Write(kFields[field].label);
    console.WriteLineEnd();
  }
  UseEditColours(state);
  for (int field = kFirstField; field < kAgeField; ++field) {
    MoveToValue(state, field);
    WritePaddedName(console, form.user.*kFields[field].name);
  }
  MoveToValue(state, kAgeField);
  console.WriteNumber(form.user.age);
  MoveToValue(state, kSexField);
  console.WriteChar(static_cast<uint8_t>(form.user.sex));
  MoveToValue(state, kLanguageField);
  console.Write(LanguageName(form));
  MoveToValue(state, kExitField);
  console.Write(kSaveText);
}

// Entering a field: its value in the highlight colours; a text field's
// value goes into the input line, where EditLine shows and edits it.
void EnterField(Form& form) {
  ChatState& state = form.state;
  Console& console = state.console;
  InputLine& line = state.inputLine;
  UseEditHighlightColours(state);
  MoveToValue(state, form.field);
  if (form.field < kAgeField) {
    ClearText(line.cells);
    const char(&name)[kNameCells] = form.user.*kFields[form.field].name;
    for (int i = 0; i < kNameCells; ++i) line.cells[i] = name[i];
    Blanks(console, kNameCells + 1);
    MoveToValue(state, form.field);
  } else if (form.field == kAgeField) {
    // The first digit of age / 10 and age mod 10: 123 is edited as "13".
    ClearText(line.cells);
    line.cells[0] = FirstDigit(form.user.age / 10);
    line.cells[1] = static_cast<char>('0' + form.user.age % 10);
    Blanks(console, 3);
    MoveToValue(state, form.field);
  } else if (form.field == kSexField) {
    console.WriteChar(static_cast<uint8_t>(form.user.sex));
    console.WriteChar(' ');
  } else if (form.field == kLanguageField) {
    Blanks(console, kLanguageNameCells);
    MoveToValue(state, form.field);
    console.Write(LanguageName(form));
    console.WriteChar(' ');
  } else {
    Blanks(console, kExitTextCells);
    MoveToValue(state, form.field);
    console.Write(ExitText(form));
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Leaving the age field: one character typed (or none) counts as the ones
// digit after a "0"; only two digits change the age.
void ApplyAgeRule(ChatState& state, UserRecord& user) {
  char* cells = state.inputLine.cells;
  if (cells[1] == '\0') {
    cells[1] = cells[0];
    cells[0] = '0';
  }
  if (IsDigit(cells[0]) && IsDigit(cells[1]))
    user.age = static_cast<uint8_t>(10 * (cells[0] - '0') + (cells[1] - '0'));
}

// Leaving a field: its value in the field colours; a text field's input
// line is stored in the profile.
void LeaveField(Form& form) {
  ChatState& state = form.state;
  Console& console = state.console;
  InputLine& line = state.inputLine;
  UseEditColours(state);
  MoveToValue(state, form.field);
  if (form.field < kAgeField) {
    WritePaddedName(console, line.cells);
    console.WriteChar(' ');
    char(&name)[kNameCells] = form.user.*kFields[form.field].name;
    for (int i = 0; i < kNameCells; ++i) name[i] = line.cells[i];
  } else if (form.field == kAgeField) {
    ApplyAgeRule(state, form.user);
    console.WriteNumber(form.user.age);
    Blanks(console, 2);
  } else if (form.field == kSexField) {
    console.WriteChar(static_cast<uint8_t>(form.user.sex));
    console.WriteChar(' ');
  } else {
    const int cells = form.field == kLanguageField ? kLanguageNameCells : kExitTextCells;
    Blanks(console, cells);
    MoveToValue(state, form.field);
    console.Write(form.field == kLanguageField ? LanguageName(form) : ExitText(form));
  }
}

// Reads one key of fields 6-8. Returns a NavCode for Enter, Esc, Up and
// Down; 0 for any other key, which `printable` then holds (upper-cased).
uint8_t ReadChoiceKey(ChatState& state, char& printable) {
  printable = '\0';
  uint8_t key = state.console.ReadKey();
  if (key == 0) {
    uint8_t scanCode = state.console.ReadKey();
    if (scanCode == scan::kUp) return kNavUp;
    if (scanCode == scan::kDown) return kNavDown;
    return kNavNone;
  }
  if (key == 13 || key == 27) return key;
  printable = UpperCase(static_cast<char>(key));
  return kNavNone;
}

bool IsToggleKey(char c) {
  return c == ' ' || c == '\t';
}

// Field 6: M and F (either case) set the sex, Space and Tab toggle it.
uint8_t RunSexField(Form& form) {
  for (;;) {
    char c;
    uint8_t nav = ReadChoiceKey(form.state, c);
    if (nav != kNavNone) return nav;
    if (IsToggleKey(c)) c = form.user.sex == 'F' ? 'M' : 'F';
    if (c != 'M' && c != 'F') continue;
    MoveToValue(form.state, kSexField);
    form.state.console.WriteChar(static_cast<uint8_t>(c));
    form.user.sex = c;
  }
}

// Field 7: Space and Tab select the next language, after the last the first.
uint8_t RunLanguageField(Form& form) {
  for (;;) {
    char c;
    uint8_t nav = ReadChoiceKey(form.state, c);
    if (nav != kNavNone) return nav;
    if (!IsToggleKey(c) || form.languages.count < 1) continue;
    MoveToValue(form.state, kLanguageField);
    Blanks(form.state.console, kLanguageNameCells);
    form.selectedLanguage =
        form.selectedLanguage >= form.languages.count ? 1 : form.selectedLanguage + 1;
    MoveToValue(form.state, kLanguageField);
    form.state.console.Write(LanguageName(form));
    AssignText(form.user.languageCode,
               TextView(form.languages.entries[form.selectedLanguage].code));
  }
}

// Field 8: Space and Tab toggle between saving and discarding.
uint8_t RunExitField(Form& form) {
  for (;;) {
    char c;
    uint8_t nav = ReadChoiceKey(form.state, c);
    if (nav != kNavNone) return nav;
    if (!IsToggleKey(c)) continue;
    form.saveOnExit = !form.saveOnExit;
    MoveToValue(form.state, kExitField);
    form.state.console.Write(form.saveOnExit ? "Save & Exit         " : "Exit without Saving ");
  }
}

// Input on the current field; returns with navCode set.
void RunField(Form& form) {
  ChatState& state = form.state;
  switch (form.field) {
    case kSexField:
      state.navCode = RunSexField(form);
      break;
    case kLanguageField:
      state.navCode = RunLanguageField(form);
      break;
    case kExitField:
      state.navCode = RunExitField(form);
      break;
    default:
      EditLine(state, form.field == kAgeField ? kAgeLimit : kNameLimit, 1);
      return;
  }
  // Esc on fields 6-8 leaves without saving; Esc inside EditLine keeps
  // the exit choice and returns 27 as it is.
  if (state.navCode == kNavEscape) {
    state.navCode = kNavEnter;
    form.field = kExitField;
    form.saveOnExit = false;
  }
}

void MoveField(Form& form, uint8_t navCode) {
  if (navCode == kNavUp) {
    if (form.field > kFirstField) --form.field;
  } else if (form.field < kExitField) {
    ++form.field;
  }
}

// Whether none of the profile's four text fields holds a character.
bool HasNoText(const UserRecord& user) {
  for (int field = kFirstField; field < kAgeField; ++field)
    if (!TextView(user.*kFields[field].name).empty()) return false;
  return true;
}

}  // namespace

bool RunUserForm(ChatState& state, bool newProfile) {
  UserTable& table = state.userTable;
  if (table.lastUser > kMaxUsers - 1) table.lastUser = kMaxUsers - 1;
  if (table.currentUser > table.lastUser) table.currentUser = table.lastUser;
  Form form{state, table.users[table.currentUser], LoadLanguageList(state), 0, true, kFirstField};
  if (form.languages.count > kLanguageSlots - 1) form.languages.count = kLanguageSlots - 1;
  SelectProfileLanguage(form);
  DrawForm(form);
  EnterField(form);

  state.navCode = kNavNone;
  while (state.navCode != kNavEscape && state.navCode != kNavLeft) {
    RunField(form);
    if (form.field == kExitField && state.navCode == kNavEnter) state.navCode = kNavLeft;
    if (state.navCode == kNavEnter || state.navCode == kNavDown || state.navCode == kNavUp) {
      LeaveField(form);
      MoveField(form, state.navCode);
      EnterField(form);
      state.navCode = kNavNone;
    }
  }

  const bool dropped = newProfile && form.saveOnExit && HasNoText(form.user);
  if (dropped) {
    // Nothing to save: a profile without a name would only be a blank row.
  } else if (form.saveOnExit) {
    // A report of the save gets a row of its own, in the text colours: after
    // the exit field's text it would wrap.
    state.console.MoveCursor(1, kReportRow);
    SetColourPair(state, state.settings.colours.textFore, state.settings.colours.background);
    SaveUsers(state);
  } else {
    LoadUsers(state);
    if (table.currentUser > table.lastUser) table.currentUser = table.lastUser;
  }
  RestoreMainMenuScreen(state);
  return !dropped;
}

}  // namespace murlo
