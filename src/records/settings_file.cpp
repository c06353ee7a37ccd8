// The settings file: one table of the 21 lines, walked by the reader and the
// writer alike, so a line's label and the field it carries live in one row.
//
// The reader goes by position only: a value line's 25-character label is
// skipped by counting (fewer when the line ends sooner), headers and empty
// lines are skipped whole. Numbers keep their low 16 or 8 bits; the typing
// delay is clamped to 0-500. Every read stops at the line end, at the end of
// the file or at the field's last cell.
#include "records/settings_file.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "chat_state.h"
#include "records/save_failure.h"
#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "screen/leave_program.h"

namespace murlo {

namespace {

constexpr char kFileName[] = "murlo.ini";
constexpr int kLabelWidth = 25;
constexpr int16_t kMaxTypeRate = 500;

enum class LineKind : uint8_t {
  kSkipped,    // empty line or section header, written as it stands
  kNumber,     // 16-bit signed number
  kTypeRate,   // 16-bit signed number clamped to 0-kMaxTypeRate
  kColour,     // low 8 bits of a number
  kDirectory,  // the rest of the line, blanks included
};

struct SettingsLine {
  std::string_view text;  // the label of a value line, the whole of a skipped one
  LineKind kind;
  int16_t Settings::*number = nullptr;
  uint8_t ColourScheme::*colour = nullptr;
};

// The foreground and background sections list the colours in an order of
// their own, not in the order of ColourScheme.
constexpr SettingsLine kLines[] = {
    {"Reaction delay (min)...: ", LineKind::kNumber, &Settings::respondDelay},
    {"Pimra Type Rate........: ", LineKind::kTypeRate, &Settings::typeRate},
    {"", LineKind::kSkipped},
    {"Foreground Colors.......", LineKind::kSkipped},
    {"Top menu...............: ", LineKind::kColour, nullptr, &ColourScheme::topMenuFore},
    {"Bottom menu............: ", LineKind::kColour, nullptr, &ColourScheme::bottomMenuFore},
    {"Text...................: ", LineKind::kColour, nullptr, &ColourScheme::textFore},
    {"Computer chatter.......: ", LineKind::kColour, nullptr, &ColourScheme::chatterFore},
    {"Highlight..............: ", LineKind::kColour, nullptr, &ColourScheme::highlightFore},
    {"Edit...................: ", LineKind::kColour, nullptr, &ColourScheme::editFore},
    {"Edit highlight.........: ", LineKind::kColour, nullptr, &ColourScheme::editHighlightFore},
    {"", LineKind::kSkipped},
    {"Background Colors.......", LineKind::kSkipped},
    {"Top menu...............: ", LineKind::kColour, nullptr, &ColourScheme::topMenuBack},
    {"Bottom menu............: ", LineKind::kColour, nullptr, &ColourScheme::bottomMenuBack},
    {"Background.............: ", LineKind::kColour, nullptr, &ColourScheme::background},
    {"Highlight..............: ", LineKind::kColour, nullptr, &ColourScheme::highlightBack},
    {"Edit...................: ", LineKind::kColour, nullptr, &ColourScheme::editBack},
    {"Edit highlight.........: ", LineKind::kColour, nullptr, &ColourScheme::editHighlightBack},
    {"", LineKind::kSkipped},
    {"Murlo directory........: ", LineKind::kDirectory},
};
static_assert(std::size(kLines) == 21);

constexpr bool LabelsHaveTheirWidth() {
  for (const SettingsLine& line : kLines) {
    if (line.kind != LineKind::kSkipped && line.text.size() != kLabelWidth) return false;
  }
  return true;
}
static_assert(LabelsHaveTheirWidth(), "the reader skips value labels by counting");

// Low 16 bits as a signed value (the conversion wraps modulo 2^16).
int16_t Low16(int64_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

[[noreturn]] void ReportOpenFailure(ChatState& state, int errorNumber) {
  SetColourPair(state, 15, 0);
  state.console.ClearWindow();
  state.console.Write("Error opening MURLO.INI");
  state.console.WriteLineEnd();
  state.console.Write("Make sure its in the default directory.");
  state.console.WriteLineEnd();
  state.console.WriteLineEnd();
  SetColourPair(state, 7, 0);
  EndProgramOnFile(state, FileFailureKind::kSettingsOpen, kFileName, errorNumber);
}

}  // namespace

void ResetRunState(ChatState& state) {
  LanguagePack& pack = state.languagePack;
  pack.lastTopic = 0;
  pack.statementCount = 0;
  pack.questionCount = 0;
  pack.idleCount = 0;
  state.currentTopic = 0;
  state.userTable.currentUser = 0;
  state.barMode = false;
  state.chatMode = false;
  state.logOn = false;
  for (UserRecord& user : state.userTable.users) {
    ClearText(user.firstName);
    ClearText(user.lastName);
    ClearText(user.chatterName);
    ClearText(user.city);
  }
}

void ReadSettingsLines(ChatState& state, TextFile& file) {
  Settings& settings = state.settings;
  for (const SettingsLine& line : kLines) {
    if (line.kind == LineKind::kSkipped) {
      file.SkipLine();
      continue;
    }
    char label[kLabelWidth];
    file.ReadText(label, kLabelWidth);
    int64_t value = 0;
    switch (line.kind) {
      case LineKind::kNumber:
        file.ReadNumber(&value);  // a token that is no whole number reads as 0
        settings.*line.number = Low16(value);
        break;
      case LineKind::kTypeRate: {
        file.ReadNumber(&value);
        int16_t rate = Low16(value);
        if (rate > kMaxTypeRate) rate = kMaxTypeRate;
        if (rate < 0) rate = 0;
        settings.*line.number = rate;
        break;
      }
      case LineKind::kColour:
        file.ReadNumber(&value);
        settings.colours.*line.colour = static_cast<uint8_t>(value);
        break;
      case LineKind::kDirectory: {
        int length = file.ReadText(settings.programDirectory, kDirectoryLength);
        settings.programDirectory[length] = '\0';
        break;
      }
      case LineKind::kSkipped:
        break;
    }
    file.SkipLine();
  }
}

void LoadSettings(ChatState& state) {
  state.random.Seed(SeedFromTimeOfDay(state.console.Now()));
  ResetRunState(state);
  if (int error = state.dataFile.OpenRead(kFileName); error != 0) ReportOpenFailure(state, error);
  ReadSettingsLines(state, state.dataFile);
  state.dataFile.Close();
  LoadUsers(state);
}

bool SaveSettings(ChatState& state) {
  const Settings& settings = state.settings;
  OutputFile out;
  out.CreateReplacing(kFileName);  // a failure here makes Close fail too
  for (const SettingsLine& line : kLines) {
    out.Write(line.text);
    switch (line.kind) {
      case LineKind::kNumber:
      case LineKind::kTypeRate:
        out.WriteNumber(settings.*line.number);
        break;
      case LineKind::kColour:
        out.WriteNumber(settings.colours.*line.colour);
        break;
      case LineKind::kDirectory:
        out.Write(TextView(settings.programDirectory));
        break;
      case LineKind::kSkipped:
        break;
    }
    out.WriteLineEnd();
  }
  if (out.Close()) return true;
  ReportSaveFailure(state, "MURLO.INI");
  return false;
}

}  // namespace murlo
