// The reply template interpreter: one table of rows with what each shows on
// the screen, writes to the log, records as bar text and leaves in navCode;
// then the random pick, the typing waits, the colours and the quit code.
#include "conversation/reply_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "conversation/conversation_log.h"
#include "support/test_support.h"

namespace murlo {
namespace {

constexpr uint8_t kTextFore = 7, kChatterFore = 14, kBackground = 1;

// A female user Anna Lee in Paris, age 7, talking to Murlo; captured
// phrases; a work window; the clock at 9:05:07 on Tuesday 22 December 2026.
struct ReplyFixture {
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);

  ReplyFixture() {
    ChatState& s = *state;
    UserRecord& user = s.userTable.users[1];
    s.userTable.currentUser = 1;
    AssignText(user.firstName, "Anna");
    AssignText(user.lastName, "Lee");
    AssignText(user.chatterName, "Murlo");
    AssignText(user.city, "Paris");
    user.sex = 'F';
    user.age = 7;
    const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int d = 0; d < 7; ++d) AssignText(s.languagePack.weekdayNames[d], days[d]);
    AssignText(s.languagePack.monthNames[12], "December");
    AssignText(s.captureSlots.numbered[0], "zero");
    AssignText(s.captureSlots.numbered[1], "Tom");
    AssignText(s.captureSlots.numbered[2], "good");
    AssignText(s.captureSlots.numbered[3], std::string(40, 'w'));
    AssignText(s.captureSlots.starPhrase, "really like you");
    s.settings.colours.textFore = kTextFore;
    s.settings.colours.chatterFore = kChatterFore;
    s.settings.colours.background = kBackground;
    AssignText(s.settings.programDirectory, dir.path());
    AssignText(s.inputLine.cells, "hi.");
    s.console.SetWindow(1, 3, 80, 23);
    backend.SetClock(MemoryBackend::ClockAt(2026, 12, 22, 9, 5, 7));
  }

  // Types `row` as the only candidate.
  void Type(const std::string& row) {
    AssignText(state->responseBuffer.rows[0], row);
    TypeReply(*state, 1);
  }
  std::string Log() const { return testing::ReadFile(dir.path() + "MURLO.LOG"); }
};

struct RowCase {
  std::string row;
  std::string screen;   // work window row 1, after the leading blank
  std::string log;      // after "> hi." CR LF and the two blanks
  std::string barText;  // empty: bar mode clear
  uint8_t navCode;
};

TEST(TypeReply, RowsTypeTheirTextAndCodes) {
  const std::string w25(25, 'w');
  const RowCase cases[] = {
      // The worked example.
      {"^FGood morning, ~F. It is ~T now.|morning", "Good morning, Anna. It is 9:05.07 now.",
       "Good morning, Anna. It is ** now.", "|morning|", 0},
      // Captured phrases.
      {"Tell me more about #1", "Tell me more about Tom", "Tell me more about Tom", "", 0},
      {"#1#2", "Tom#2", "Tom#2", "", 0},
      {"#1*", "Tomreally like you", "Tomreally like you", "", 0},
      {"**", "really like you*", "really like you*", "", 0},
      {"*#1", "really like you#1", "really like you#1", "", 0},
      {"*|x", "really like you|x", "really like you|x", "", 0},
      {"#2~F", "goodAnna", "goodAnna", "", 0},
      {"Hi #", "Hi zero", "Hi zero", "", 0},
      {"#x!", "zero!", "zero!", "", 0},
      {"a#4b", "ab", "ab", "", 0},  // an empty phrase types nothing
      {"#3.", w25 + ".", w25 + ".", "", 0},
      // Profile, date and time codes.
      {"~f ~L ~c ~P", "Anna Lee Murlo Paris", "Anna Lee Murlo Paris", "", 0},
      {"age ~A years", "age 7 years", "age 7\r\n years", "", 0},
      {"~DY/~dm/~DD", "2026/12/22", "//", "", 0},
      {"~DW ~M", "Tue December", "Tue December", "", 0},
      {"~DXy", "Xy", "Xy", "", 0},
      {"~D#1", "Tom", "Tom", "", 0},
      {"~TH:~tm:~TS", "9:5:7", "**:**:**", "", 0},
      {"~T.", "9:05.07.", "**.", "", 0},
      {"at ~T", "at 9:05.07", "at **", "", 0},
      // Unknown codes and codes cut off by the row's end.
      {"~Z~~Zok", "ok", "ok", "", 0},
      {"end~", "end", "end", "", 0},
      {"end~~", "end", "end", "", 0},
      {"end~D", "end", "end", "", 0},
      // Sex prefix.
      {"^MGood to see you", "Good to see you", "Good to see you", "", 0},
      {"^Xhello", "hello", "hello", "", 0},
      {"^F", "", "", "", 0},
      {"^", "", "", "", 0},
      {"", "", "", "", 0},
      // Bar codes.
      {"Do you like ~M?|yes", "Do you like December?", "Do you like December?", "|yes|", 0},
      {"a|one|x", "a", "a", "|x|", 0},
      {"Fine.|yes~~M", "Fine.", "Fine.", "|yes~~M|", 0},
      {"You like #1|yes", "You like Tom|yes", "You like Tom|yes", "", 0},
      {"ok|#1 and *", "ok", "ok", "|#1 and *|", 0},  // recorded literally, not typed
      {"|", "", "", "||", 0},
      // Control codes that return at once.
      {"Back to the menu~~M then more", "Back to the menu", "Back to the menu", "", kNavMainMenu},
      {"Clear~~cx", "Clear", "Clear", "", kNavClear},
  };
  // With the log on, and off: typed without delay and echoed to nothing, a
  // row's text goes to the screen in runs, which must show the same.
  for (const bool logged : {true, false})
    for (const RowCase& c : cases) {
      ReplyFixture fixture;
      ChatState& state = *fixture.state;
      state.logOn = logged;
      state.barMode = true;  // a bar mode left from before is cleared
      AssignText(state.captureSlots.barText, "|stale|");
      fixture.Type(c.row);
      SCOPED_TRACE(c.row + (logged ? " (logged)" : ""));
      std::string shown = " " + c.screen;
      while (shown.back() == ' ') shown.pop_back();  // as ScreenRow gives it
      EXPECT_EQ(testing::ScreenRow(state, 3), shown);
      if (logged) {
        LogLine(state, "");  // the line end that the conversation loop writes
        EXPECT_EQ(fixture.Log(), "> hi.\r\n  " + c.log + "\r\n");
      }
      EXPECT_EQ(TextView(state.captureSlots.barText), c.barText);
      EXPECT_EQ(state.barMode, !c.barText.empty());
      EXPECT_EQ(state.navCode, c.navCode);
      // A finished reply ends with a line end in the text colour; a menu or
      // clear code leaves the cursor after the text in the chatter's colour.
      bool early = c.navCode != 0;
      EXPECT_EQ(state.console.screen().CursorRow(), early ? 1 : 2);
      EXPECT_EQ(state.console.screen().attribute(),
                early ? kChatterFore | kBackground << 4 : kTextFore | kBackground << 4);
    }
}

TEST(TypeReply, BlankInTheColoursInForceThenTheChatterColour) {
  ReplyFixture fixture;
  ChatState& state = *fixture.state;
  state.console.SetAttribute(0x4f);
  fixture.Type("Hi");
  const ScreenBuffer& screen = state.console.screen();
  EXPECT_EQ(screen.At(1, 3).attribute, 0x4f);
  EXPECT_EQ(screen.At(2, 3).attribute, kChatterFore | kBackground << 4);
  EXPECT_EQ(screen.At(3, 3).attribute, kChatterFore | kBackground << 4);
  EXPECT_FALSE(testing::FileExists(fixture.dir.path() + "MURLO.LOG"));  // log off
}

TEST(TypeReply, StarPhraseIsCutAt25) {
  ReplyFixture fixture;
  AssignText(fixture.state->captureSlots.starPhrase, std::string(40, 's'));
  fixture.Type("*!");
  EXPECT_EQ(testing::ScreenRow(*fixture.state, 3), " " + std::string(25, 's') + "!");
}

TEST(TypeReply, FullTimeHasLeadingZerosOnlyBelowTen) {
  ReplyFixture fixture;
  fixture.backend.SetTimeOfDay(14, 30, 0);
  fixture.Type("~T");
  EXPECT_EQ(testing::ScreenRow(*fixture.state, 3), " 14:30.00");
}

TEST(TypeReply, TypingWaitsPerCharacterAndPerCode) {
  const struct {
    const char* row;
    int64_t waits;  // in units of typeRate
  } cases[] = {
      {"ab", 2},  {"#1", 3}, {"~F", 4},  {"~A", 1},  {"~DY~DM~DD", 0},
      {"~TH", 1}, {"~T", 5}, {"~T.", 6}, {"^Fx", 1}, {"x|hidden", 1},
  };
  for (const auto& c : cases) {
    ReplyFixture fixture;
    fixture.state->settings.typeRate = 30;
    fixture.Type(c.row);
    EXPECT_EQ(fixture.backend.totalDelayMs(), c.waits * 30) << c.row;
  }
}

TEST(TypeReply, WaitCodeReadsOneKeyPressAndGoesOn) {
  // An extended key is one press too: its scan code (Down's is "P") must not
  // land in the next line.
  for (const std::vector<uint8_t>& press : {std::vector<uint8_t>{'k'}, {0, scan::kDown}}) {
    ReplyFixture fixture;
    for (uint8_t byte : press) fixture.backend.Key(byte);
    fixture.backend.Key('l');
    fixture.Type("Wait~~W done");
    EXPECT_EQ(testing::ScreenRow(*fixture.state, 3), " Wait done");
    EXPECT_EQ(fixture.state->console.ReadKey(), 'l') << press.size();  // one press was read
  }
}

TEST(TypeReply, QuitCodeClearsTheScreenAndEndsWithOne) {
  ReplyFixture fixture;
  ChatState& state = *fixture.state;
  state.logOn = true;
  int code = testing::RunUntilExit([&] { fixture.Type("Bye for now.~~Q never"); });
  EXPECT_EQ(code, 1);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(testing::ScreenRow(state, row), "");
    EXPECT_EQ(state.console.screen().At(40, row).attribute, 0x07);
  }
  EXPECT_EQ(fixture.Log(), "> hi.\r\n  Bye for now.\r\n");  // a whole line on disk
}

TEST(TypeReply, PicksEveryCandidateButNoOtherRow) {
  ReplyFixture fixture;
  ChatState& state = *fixture.state;
  for (int i = 0; i < 4; ++i) AssignText(state.responseBuffer.rows[i], std::to_string(i));
  std::set<std::string> typed;
  for (int pick = 0; pick < 200; ++pick) {
    fixture.backend.SetClock(fixture.backend.now() + 10);  // the next hundredth
    state.console.ClearWindow();
    TypeReply(state, 3);
    typed.insert(testing::ScreenRow(state, 3));
  }
  EXPECT_EQ(typed, (std::set<std::string>{" 0", " 1", " 2"}));
}

TEST(TypeReply, PickIsSeededFromTheClockBeforeEachChoice) {
  ReplyFixture fixture;
  ChatState& state = *fixture.state;
  for (int i = 0; i < 100; ++i) AssignText(state.responseBuffer.rows[i], std::to_string(i));
  const int64_t start = fixture.backend.now();
  std::string first;
  for (int round = 0; round < 3; ++round) {
    fixture.backend.SetClock(start);
    state.random.Next(1000 + round);  // whatever drew from the generator before
    state.console.ClearWindow();
    TypeReply(state, 100);
    if (round == 0) first = testing::ScreenRow(state, 3);
    EXPECT_EQ(testing::ScreenRow(state, 3), first);
  }
}

}  // namespace
}  // namespace murlo
