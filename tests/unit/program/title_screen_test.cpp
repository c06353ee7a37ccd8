// The title screen and its key.
#include "program/title_screen.h"

#include <gtest/gtest.h>

#include "program/program_cycle.h"
#include "screen/colour_pair.h"
#include "screen/product.h"
#include "support/test_support.h"

namespace murlo {
namespace {

// Draws the title screen on a memory backend and checks its text and colours cell by cell, then
// runs the whole program with Esc as its only key. Cells are addressed by column, then row, both
// from 1.
TEST(TitleScreen, WritesTheBoxInItsColours) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  ShowTitleScreen(*state);
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(testing::ScreenRow(*state, 1), "Beta version 1.0b...");
  EXPECT_EQ(screen.At(1, 1).attribute, ColourAttribute(39, 0));
  // Column 5 is the space after "Beta", where the first colour must already have ended.
  EXPECT_EQ(screen.At(5, 1).attribute, ColourAttribute(7, 0));
  struct Row {
    int row;
    std::string_view text;
    uint8_t attribute;
  } rows[] = {{10, " Murlo", 0x1F},          {11, "", 0x70},
              {12, " Murlo 1.0b, the text-mode chatter", 0x70}, {13, kRightsLine, 0x78},
              {14, "", 0x78}};
  for (const Row& r : rows) {
    std::string expected(r.text);
    expected.resize(37, ' ');
    // The offset counts from 0, so 19 with length 37 covers columns 20 to 56; columns 19 and 57
    // below must keep the plain colour.
    EXPECT_EQ(screen.RowText(r.row).substr(19, 37), expected);
    EXPECT_EQ(screen.At(20, r.row).attribute, r.attribute);
    EXPECT_EQ(screen.At(56, r.row).attribute, r.attribute);
    EXPECT_EQ(screen.At(57, r.row).attribute, 0x07);
    EXPECT_EQ(screen.At(19, r.row).attribute, 0x07);
  }
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST(TitleScreen, EscClearsTheScreenAndEndsWithOne) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  backend.Key(27);
  EXPECT_EQ(testing::RunUntilExit([&] { RunProgram(*state); }), 1);
  // An empty row adds just its newline, so 25 of them mean a blank screen.
  EXPECT_EQ(state->console.screen().Text(), std::string(25, '\n'));
  EXPECT_EQ(state->console.screen().At(40, 12).attribute, 0x07);
}

}  // namespace
}  // namespace murlo
