// Colour pairs and the screen frame.
#include "screen/screen_frame.h"

#include <gtest/gtest.h>

#include "screen/colour_pair.h"
#include "support/test_support.h"

namespace murlo {
namespace {

// The low four bits of the foreground give the colour, 16 or more adds 0x80, and the background's
// low three bits go into bits 4 to 6. So 39 on 0 is 7 + 0x80 = 0x87, and 2 on 9 is 2 + 0x10 =
// 0x12.
TEST(ColourPair, BlinkAndBackgroundRules) {
  struct Case {
    uint8_t fore, back, attribute;
  } cases[] = {
      {39, 0, 0x87},   // 16 or more blinks: blinking light grey
      {2, 9, 0x12},    // backgrounds keep their low three bits: green on blue
      {15, 1, 0x1F},
      {255, 255, 0xFF},
      {0, 7, 0x70},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourAttribute(c.fore, c.back), c.attribute) << int(c.fore) << "," << int(c.back);
}

class ScreenFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = testing::MakeState(backend);
    // The values go in by position, so the order of ColourScheme's fields matters here. The tests
    // look for 14 on 1 in the top bar, 0 on 3 in the bottom bar and 7 on 2 between them.
    state->settings.colours = ColourScheme{14, 1, 0, 3, 15, 4, 7, 10, 2, 0, 7, 15, 5};
  }
  MemoryBackend backend;
  std::unique_ptr<ChatState> state;
};

TEST_F(ScreenFrameTest, DrawsBarsAndLeavesTheWorkWindow) {
  // One character short of the row, so column 80 must be coloured without receiving text.
  const std::string help(79, 'h');
  SetFrameTexts(*state, " Main Menu", help);
  DrawFrame(*state);
  const ScreenBuffer& screen = state->console.screen();
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Main Menu");
  EXPECT_EQ(screen.At(80, 1).attribute, ColourAttribute(14, 1));
  EXPECT_EQ(testing::ScreenRow(*state, 25), help);  // did not scroll
  EXPECT_EQ(screen.At(80, 25).character, ' ');
  EXPECT_EQ(screen.At(80, 25).attribute, ColourAttribute(0, 3));
  // Rows 2 and 24 lie outside the window of rows 3 to 23 but still take its colours.
  EXPECT_EQ(screen.At(1, 2).attribute, ColourAttribute(7, 2));
  EXPECT_EQ(screen.At(40, 24).attribute, ColourAttribute(7, 2));
  EXPECT_EQ(screen.windowTop(), 3);
  EXPECT_EQ(screen.windowBottom(), 23);
  EXPECT_EQ(screen.ScreenCursorColumn(), 1);
  EXPECT_EQ(screen.ScreenCursorRow(), 3);
  EXPECT_EQ(screen.attribute(), ColourAttribute(7, 2));
}

TEST_F(ScreenFrameTest, LineEndOnTheLastRowScrollsOnlyTheWorkWindow) {
  SetFrameTexts(*state, " Chat Menu", " help");
  DrawFrame(*state);
  state->console.Write("first");
  // The position counts from the window's top: row 21 is screen row 23, its last. The line end
  // then scrolls "last" up to row 22.
  state->console.MoveCursor(1, 21);
  state->console.Write("last\r\n");
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Chat Menu");
  EXPECT_EQ(testing::ScreenRow(*state, 25), " help");
  EXPECT_EQ(testing::ScreenRow(*state, 3), "");  // "first" scrolled out of the window
  EXPECT_EQ(testing::ScreenRow(*state, 22), "last");
}

TEST_F(ScreenFrameTest, EmptyTextsLeaveBarsInTheirColoursAndRedrawIsStable) {
  SetFrameTexts(*state, "", "");
  DrawFrame(*state);
  std::string first = state->console.screen().Text();
  EXPECT_EQ(testing::ScreenRow(*state, 1), "");
  EXPECT_EQ(state->console.screen().At(1, 1).attribute, ColourAttribute(14, 1));
  EXPECT_EQ(state->console.screen().At(1, 25).attribute, ColourAttribute(0, 3));
  // The second drawing starts with the window already narrowed to rows 3 to 23, and must still
  // give the same screen.
  DrawFrame(*state);
  EXPECT_EQ(state->console.screen().Text(), first);
}

}  // namespace
}  // namespace murlo
