// The exits: LeaveProgram clears the whole screen in light grey on black and
// ends with exit code 1; the break key writes "^C" and ends with 255.
#include "screen/leave_program.h"

#include <gtest/gtest.h>

#include "screen/screen_frame.h"
#include "support/test_support.h"

namespace murlo {
namespace {

TEST(LeaveProgram, ClearsTheWholeScreenAndEndsWithOne) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  state->settings.colours.topMenuBack = 1;
  SetFrameTexts(*state, " Main Menu", " help");
  DrawFrame(*state);
  EXPECT_EQ(testing::RunUntilExit([&] { LeaveProgram(*state); }), 1);
  const ScreenBuffer& screen = state->console.screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(testing::ScreenRow(*state, row), "");
    EXPECT_EQ(screen.At(1, row).attribute, 0x07);
  }
}

TEST(BreakKey, WritesCaretCAtTheNextWriteAndEndsWith255) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  state->console.Write("abc");
  RequestBreak();
  EXPECT_EQ(testing::RunUntilExit([&] { state->console.Write("never"); }), 255);
  EXPECT_EQ(testing::ScreenRow(*state, 1), "abc^C");
  EXPECT_EQ(state->console.screen().CursorRow(), 2);
  EXPECT_FALSE(BreakRequested());
}

}  // namespace
}  // namespace murlo
