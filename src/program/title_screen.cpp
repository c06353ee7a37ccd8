// The title screen is a fixed sequence of writes: the blinking "Beta" line
// where the cursor stands, then a 37-column box at columns 20-56, rows 10-14.
#include "program/title_screen.h"

#include "chat_state.h"
#include "screen/colour_pair.h"
#include "screen/product.h"

namespace murlo {

namespace {

constexpr int kBoxColumn = 20;
constexpr std::size_t kBoxWidth = 37;

struct BoxRow {
  int row;
  uint8_t foreground, background;
  std::string_view text;
};

constexpr BoxRow kBox[] = {
    {10, 15, 1, " Murlo"},
    {11, 0, 7, ""},
    {12, 0, 7, kProgramNameLine},
    {13, 8, 7, kRightsLine},
    {14, 8, 7, ""},
};

}  // namespace

void ShowTitleScreen(ChatState& state) {
  Console& console = state.console;
  SetColourPair(state, 39, 0);
  console.Write("Beta");
  SetColourPair(state, 7, 0);
  console.Write(kTitleVersionText);
  console.WriteLineEnd();
  for (const BoxRow& line : kBox) {
    console.MoveCursor(kBoxColumn, line.row);
    SetColourPair(state, line.foreground, line.background);
    std::string_view text = line.text.substr(0, kBoxWidth);
    console.Write(text);
    for (std::size_t i = text.size(); i < kBoxWidth; ++i) console.WriteChar(' ');
    console.WriteLineEnd();
  }
  SetColourPair(state, 7, 0);
}

}  // namespace murlo
