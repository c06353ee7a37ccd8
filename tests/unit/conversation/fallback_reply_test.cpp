// Fallback replies and idle remarks: the line chosen among those before the
// marker, the file chosen by the occasion, the screen layout of an idle
// remark, and what happens with nothing to say.
#include "conversation/fallback_reply.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "language/language_pack.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;

constexpr uint8_t kTextFore = 7, kChatterFore = 14, kBackground = 1;
constexpr uint8_t kTextAttribute = kTextFore | kBackground << 4;
constexpr uint8_t kChatterAttribute = kChatterFore | kBackground << 4;

// An English pack whose fallback and idle files the test writes, loaded
// with LoadLanguagePack so that the counts are the loader's.
struct FallbackFixture {
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
  std::string packDir = dir.path() + "en/";

  FallbackFixture(const std::string& statements, const std::string& questions,
                  const std::string& idle) {
    std::filesystem::create_directory(packDir);
    testing::WriteFile(packDir + "Language.enl", Crlf(std::string(20, '\n')));
    testing::WriteFile(packDir + "topic.ent", Crlf("---\n"));
    testing::WriteFile(packDir + "unknown.enn", Crlf(statements));
    testing::WriteFile(packDir + "unknown.enq", Crlf(questions));
    testing::WriteFile(packDir + "wait.enw", Crlf(idle));
    ChatState& s = *state;
    AssignText(s.languageDirectory, packDir);
    AssignText(s.userTable.users[0].languageCode, "en");
    AssignText(s.userTable.users[0].firstName, "Anna");
    AssignText(s.settings.programDirectory, dir.path());
    s.settings.colours.textFore = kTextFore;
    s.settings.colours.chatterFore = kChatterFore;
    s.settings.colours.background = kBackground;
    s.console.SetWindow(1, 3, 80, 23);
    LoadLanguagePack(s);
  }

  // One fallback reply (lineKind N or Q) on a cleared window; returns the
  // reply row as shown.
  std::string Fallback(char lineKind) {
    backend.SetClock(backend.now() + 10);  // the next pick is seeded afresh
    state->console.ClearWindow();
    state->idleReply = false;
    state->lineKind = lineKind;
    TypeFallbackReply(*state);
    return testing::ScreenRow(*state, 3);
  }
};

TEST(TypeFallbackReply, ChoosesEveryLineBeforeTheMarkerAndNeverTheMarker) {
  FallbackFixture fixture("first\n\nthird\n---\nafter\n", "why?\n---\n", "---\n");
  std::set<std::string> typed;
  for (int pick = 0; pick < 200; ++pick) typed.insert(fixture.Fallback('N'));
  // The empty line can be chosen (a blank alone) and does not shift "third".
  EXPECT_EQ(typed, (std::set<std::string>{" first", "", " third"}));
}

TEST(TypeFallbackReply, QuestionsTakeTheQuestionFile) {
  FallbackFixture fixture("statement\n---\n", "question\n---\n", "---\n");
  EXPECT_EQ(fixture.Fallback('Q'), " question");
  EXPECT_EQ(fixture.Fallback('N'), " statement");
  ChatState& state = *fixture.state;
  EXPECT_EQ(state.console.screen().At(2, 3).attribute, kChatterAttribute);
  EXPECT_EQ(state.console.screen().CursorRow(), 2);  // the reply's line end
  EXPECT_EQ(state.console.screen().attribute(), kTextAttribute);
}

TEST(TypeFallbackReply, ALineLongerThan78IsCut) {
  FallbackFixture fixture(std::string(78, 'a') + "bbbb\n---\n", "---\n", "---\n");
  EXPECT_EQ(fixture.Fallback('N'), " " + std::string(78, 'a'));
  EXPECT_EQ(testing::ScreenRow(*fixture.state, 4), "");
}

TEST(TypeFallbackReply, NothingToSayGivesAnEmptyReply) {
  // A count of 0, and a file removed after loading: a blank and a line end,
  // never the marker.
  FallbackFixture fixture("---\n", "why?\n---\n", "---\n");
  EXPECT_EQ(fixture.Fallback('N'), "");
  EXPECT_EQ(fixture.state->console.screen().CursorRow(), 2);
  std::filesystem::remove(fixture.packDir + "unknown.enq");
  EXPECT_EQ(fixture.Fallback('Q'), "");
  EXPECT_EQ(fixture.state->console.screen().CursorRow(), 2);
}

TEST(TypeFallbackReply, IdleRemarkComesBelowAnEmptyLineAndTheLineIsShownAfterABlank) {
  FallbackFixture fixture("---\n", "---\n", "Still there, ~F?\n---\n");
  ChatState& state = *fixture.state;
  state.console.Write(" hel");  // the loop's blank and the unfinished line
  AssignText(state.inputLine.cells, "hel");
  state.idleReply = true;
  TypeFallbackReply(state);
  EXPECT_EQ(testing::ScreenRow(state, 3), " hel");
  EXPECT_EQ(testing::ScreenRow(state, 4), "");
  EXPECT_EQ(testing::ScreenRow(state, 5), " Still there, Anna?");
  EXPECT_EQ(state.console.screen().At(3, 5).attribute, kChatterAttribute);
  EXPECT_EQ(state.console.screen().CursorRow(), 4);
  EXPECT_EQ(state.console.screen().CursorColumn(), 2);  // where the line is shown again
  EXPECT_EQ(state.console.screen().attribute(), kTextAttribute);
}

TEST(TypeFallbackReply, IdleRemarkWithTheLogOnIsLoggedAndItsLineEnded) {
  FallbackFixture fixture("---\n", "---\n", "Hello?\n---\n");
  ChatState& state = *fixture.state;
  state.logOn = true;
  state.idleReply = true;
  TypeFallbackReply(state);
  EXPECT_EQ(testing::ReadFile(fixture.dir.path() + "MURLO.LOG"), "> \r\n  Hello?\r\n");
}

TEST(TypeFallbackReply, IdleRemarkWithNothingToSayIsLeftOut) {
  // The line editor writes the unfinished line again at the cursor after an
  // idle remark; with nothing said, it must land exactly on itself.
  const struct {
    std::string line;
    int startRow;  // work-window row of the line
    int column, row;
  } cases[] = {
      {"hel", 1, 2, 1},
      {std::string(79, 'x'), 21, 2, 20},  // fills the last row: wrapped and scrolled
      {"", 5, 2, 5},
  };
  for (const auto& c : cases) {
    for (bool removeFile : {false, true}) {
      FallbackFixture fixture("---\n", "---\n", removeFile ? "Hello?\n---\n" : "---\n");
      if (removeFile) std::filesystem::remove(fixture.packDir + "wait.enw");
      ChatState& state = *fixture.state;
      state.logOn = true;
      state.console.MoveCursor(1, c.startRow);
      state.console.Write(" " + c.line);
      std::string before = state.console.screen().Text();
      AssignText(state.inputLine.cells, c.line);
      state.idleReply = true;
      TypeFallbackReply(state);
      EXPECT_EQ(state.console.screen().Text(), before);
      EXPECT_EQ(state.console.screen().CursorColumn(), c.column) << c.line;
      EXPECT_EQ(state.console.screen().CursorRow(), c.row) << c.line;
      EXPECT_FALSE(testing::FileExists(fixture.dir.path() + "MURLO.LOG"));
    }
  }
}

}  // namespace
}  // namespace murlo
