// What the terminal keeps of the last screen once the program has ended.
#include "platform/terminal_backend.h"

#include <gtest/gtest.h>

namespace murlo {
namespace {

TEST(ScreenTextForExit, RowsDownToTheCursorRow) {
  struct Case {
    const char* what;
    int cursorRow;
    std::string expected;
  } cases[] = {
      {"cursor below the text", 5, "Hello\n\n\xE2\x95\x94\xE2\x96\xBA \xC3\xBC\n\n"},
      {"cursor on the last text", 3, "Hello\n\n\xE2\x95\x94\xE2\x96\xBA \xC3\xBC\n"},
      {"cursor above stale text", 2, "Hello\n"},
  };
  for (const Case& c : cases) {
    ScreenBuffer screen;
    screen.MoveCursor(1, 1);
    screen.Write("Hello   ");
    screen.MoveCursor(1, 3);
    screen.Write("\xC9\x10 \x81    ");  // box corner, triangle, blank, u-umlaut
    screen.MoveCursor(1, c.cursorRow);
    EXPECT_EQ(ScreenTextForExit(screen), c.expected) << c.what;
  }
}

TEST(ScreenTextForExit, ClearedScreenLeavesNothingAndRow25EndsWithoutLineFeed) {
  ScreenBuffer screen;
  EXPECT_EQ(ScreenTextForExit(screen), "");

  screen.MoveCursor(1, 25);
  for (int column = 1; column < 80; ++column) screen.WriteChar('x');
  EXPECT_EQ(ScreenTextForExit(screen), std::string(24, '\n') + std::string(79, 'x'));

  screen.WriteChar('y');  // the last cell; the window scrolls
  EXPECT_EQ(ScreenTextForExit(screen), std::string(23, '\n') + std::string(79, 'x') + "y\n");
}

}  // namespace
}  // namespace murlo
