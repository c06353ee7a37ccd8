// The DOS console emulation: wrap, scroll inside a window, backspace at the
// edge, the bottom-right cell, attributes.
#include "platform/console.h"

#include <gtest/gtest.h>

namespace murlo {
namespace {

// Cuts only the blanks at the end, so the expected texts need no padding to the full row. Leading
// blanks stay and thus check the column; an all-blank row gives "".
std::string Trimmed(const ScreenBuffer& screen, int row) {
  std::string text = screen.RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(ScreenBuffer, WrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  ScreenBuffer screen;
  screen.Write("title");
  screen.SetWindow(11, 3, 15, 4);  // 5 columns, 2 rows
  screen.Write("abcdefgh");
  EXPECT_EQ(Trimmed(screen, 3), "          abcde");
  EXPECT_EQ(Trimmed(screen, 4), "          fgh");
  screen.Write("\r\nxy");  // LF on the last row scrolls the window up
  EXPECT_EQ(Trimmed(screen, 3), "          fgh");
  EXPECT_EQ(Trimmed(screen, 4), "          xy");
  EXPECT_EQ(Trimmed(screen, 1), "title");  // outside the window: untouched
  // The cursor counts from the window's corner: after "xy" it is at 3, 2 there, which is column
  // 13, row 4 of the screen.
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(ScreenBuffer, LineFeedKeepsColumnAndCarriageReturnGoesToWindowStart) {
  ScreenBuffer screen;
  screen.SetWindow(5, 2, 80, 25);
  // "ab" fills columns 5 and 6, the LF goes down in column 7 for "cd", and the CR returns to
  // column 5, not 1, so column 6 stays blank.
  screen.Write("ab\ncd\rX");
  EXPECT_EQ(Trimmed(screen, 2), "    ab");
  EXPECT_EQ(Trimmed(screen, 3), "    X cd");
}

TEST(ScreenBuffer, BackspaceStopsAtTheWindowEdgeAndErasesNothing) {
  ScreenBuffer screen;
  screen.SetWindow(3, 1, 80, 25);
  // Two backspaces reach column 3 and the other two do nothing. X then replaces only the "a".
  screen.Write("ab\b\b\b\bX");
  EXPECT_EQ(Trimmed(screen, 1), "  Xb");
  EXPECT_EQ(screen.ScreenCursorColumn(), 4);
}

TEST(ScreenBuffer, BottomRightCellScrollsAFullScreenWindow) {
  ScreenBuffer screen;
  screen.Write("top");
  screen.MoveCursor(79, 25);
  screen.Write("y");
  EXPECT_EQ(Trimmed(screen, 1), "top");  // column 79 does not wrap
  screen.Write("z");                     // column 80 of row 25 does
  EXPECT_EQ(Trimmed(screen, 1), "");
  // The scroll moved row 25 up to row 24; index 78 is column 79, counted from 0.
  EXPECT_EQ(screen.RowText(24).substr(78), "yz");
}

TEST(ScreenBuffer, ClearsUseTheCurrentAttributeAndBellOnlyCounts) {
  ScreenBuffer screen;
  screen.SetAttribute(0x1F);
  screen.SetWindow(1, 3, 80, 23);
  screen.ClearWindow();
  EXPECT_EQ(screen.At(1, 3).attribute, 0x1F);
  EXPECT_EQ(screen.At(80, 23).attribute, 0x1F);
  EXPECT_EQ(screen.At(1, 2).attribute, 0x07);
  screen.Write("abc\a");
  EXPECT_EQ(screen.bellCount(), 1);
  EXPECT_EQ(Trimmed(screen, 3), "abc");
  screen.SetAttribute(0x4E);
  // Relative to the window, so this is column 2 of screen row 3. The clear includes the cursor's
  // own cell, leaving only the "a", and does not move the cursor.
  screen.MoveCursor(2, 1);
  screen.ClearToEndOfLine();
  EXPECT_EQ(Trimmed(screen, 3), "a");
  EXPECT_EQ(screen.At(80, 3).attribute, 0x4E);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(ScreenBuffer, AScrolledInRowTakesTheCurrentAttribute) {
  ScreenBuffer screen;
  screen.SetWindow(1, 3, 80, 4);
  screen.SetAttribute(0x1E);
  screen.Write("one\r\ntwo\r\n");  // the second line end scrolls a blank row in
  EXPECT_EQ(Trimmed(screen, 3), "two");
  EXPECT_EQ(Trimmed(screen, 4), "");
  for (int column : {1, 40, 80}) EXPECT_EQ(screen.At(column, 4).attribute, 0x1E) << column;
  EXPECT_EQ(Trimmed(screen, 2), "");             // above the window: untouched
  EXPECT_EQ(screen.At(1, 5).attribute, 0x07);  // below it too
}

TEST(ScreenBuffer, IgnoresCursorMovesAndWindowsOutsideTheScreen) {
  ScreenBuffer screen;
  screen.SetWindow(1, 3, 80, 23);
  screen.MoveCursor(10, 5);
  // The window has 80 columns and 21 rows, so column 81 and row 22 are both refused, with no
  // clamping to the edge.
  screen.MoveCursor(81, 1);
  screen.MoveCursor(1, 22);
  screen.SetWindow(0, 1, 80, 25);
  // Refused because the right edge lies left of the left one; the call before fails on column 0.
  // Neither moves the cursor.
  screen.SetWindow(10, 5, 5, 6);
  EXPECT_EQ(screen.windowTop(), 3);
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.CursorRow(), 5);
}

TEST(ScreenBuffer, WritesNumbersWithoutLeadingBlanks) {
  ScreenBuffer screen;
  screen.WriteNumber(-42);
  // Follows the -42 directly, so any padding or sign place would show between them.
  screen.WriteNumber(0);
  EXPECT_EQ(Trimmed(screen, 1), "-420");
}

}  // namespace
}  // namespace murlo
