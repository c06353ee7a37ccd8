// The 21 lines of the settings file murlo.ini in one table, so that a line's
// label and the field it carries live in one row: the reader, the writer and
// the merge of a save walk it alike.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "chat_state.h"

namespace murlo {

inline constexpr int kSettingsLabelWidth = 25;

enum class SettingsLineKind : uint8_t {
  kSkipped,    // empty line or section header, written as it stands
  kNumber,     // 16-bit signed number
  kTypeRate,   // 16-bit signed number, which the reader clamps to 0-500
  kColour,     // low 8 bits of a number
  kDirectory,  // the rest of the line, blanks included
};

struct SettingsLine {
  std::string_view text;  // the label of a value line, the whole of a skipped one
  SettingsLineKind kind;
  int16_t Settings::*number = nullptr;
  uint8_t ColourScheme::*colour = nullptr;
};

// The foreground and background sections list the colours in an order of
// their own, not in the order of ColourScheme.
inline constexpr SettingsLine kSettingsLines[] = {
    {"Reaction delay (min)...: ", SettingsLineKind::kNumber, &Settings::respondDelay},
    {"Pimra Type Rate........: ", SettingsLineKind::kTypeRate, &Settings::typeRate},
    {"", SettingsLineKind::kSkipped},
    {"Foreground Colors.......", SettingsLineKind::kSkipped},
    {"Top menu...............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::topMenuFore},
    {"Bottom menu............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::bottomMenuFore},
    {"Text...................: ", SettingsLineKind::kColour, nullptr, &ColourScheme::textFore},
    {"Computer chatter.......: ", SettingsLineKind::kColour, nullptr, &ColourScheme::chatterFore},
    {"Highlight..............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::highlightFore},
    {"Edit...................: ", SettingsLineKind::kColour, nullptr, &ColourScheme::editFore},
    {"Edit highlight.........: ", SettingsLineKind::kColour, nullptr, &ColourScheme::editHighlightFore},
    {"", SettingsLineKind::kSkipped},
    {"Background Colors.......", SettingsLineKind::kSkipped},
    {"Top menu...............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::topMenuBack},
    {"Bottom menu............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::bottomMenuBack},
    {"Background.............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::background},
    {"Highlight..............: ", SettingsLineKind::kColour, nullptr, &ColourScheme::highlightBack},
    {"Edit...................: ", SettingsLineKind::kColour, nullptr, &ColourScheme::editBack},
    {"Edit highlight.........: ", SettingsLineKind::kColour, nullptr, &ColourScheme::editHighlightBack},
    {"", SettingsLineKind::kSkipped},
    {"Murlo directory........: ", SettingsLineKind::kDirectory},
};
static_assert(std::size(kSettingsLines) == 21);

constexpr bool SettingsLabelsHaveTheirWidth() {
  for (const SettingsLine& line : kSettingsLines) {
    if (line.kind != SettingsLineKind::kSkipped && line.text.size() != kSettingsLabelWidth) return false;
  }
  return true;
}
static_assert(SettingsLabelsHaveTheirWidth(), "the reader skips value labels by counting");

}  // namespace murlo
