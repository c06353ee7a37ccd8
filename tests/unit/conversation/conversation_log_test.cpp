// The conversation log: the header block, the exact bytes of an exchange
// typed with the log on, nothing written with the log off, whole lines only,
// and a log that cannot be written switched off, reported once and never
// stopping the conversation.
#include "conversation/conversation_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conversation/reply_template.h"
#include "support/test_support.h"

namespace murlo {
namespace {

struct LogFixture {
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
  std::string logPath = dir.path() + "MURLO.LOG";

  LogFixture() {
    ChatState& s = *state;
    s.userTable.currentUser = 3;
    UserRecord& user = s.userTable.users[3];
    AssignText(user.firstName, "Anna");
    AssignText(user.lastName, "Lee");
    AssignText(user.chatterName, "Murlo");
    user.age = 7;
    AssignText(s.settings.programDirectory, dir.path());
    s.console.SetWindow(1, 3, 80, 23);
  }
};

const char kHeader[] = "---\r\nUser....: Anna Lee\r\nPimra...: Murlo\r\n.........\r\n";

TEST(ConversationLog, ExchangeAfterTheHeaderHasItsExactBytes) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  state.logOn = true;
  StartLog(state);
  AssignText(state.inputLine.cells, "how old are you?");
  AssignText(state.responseBuffer.rows[0], "I am ~A years, ~F.");
  TypeReply(state, 1);
  LogLine(state, "");  // the conversation loop ends the reply's log line
  EXPECT_EQ(testing::ReadFile(fixture.logPath),
            std::string(kHeader) + "> how old are you?\r\n  I am 7\r\n years, Anna.\r\n");
}

TEST(ConversationLog, EverySwitchingOnAppendsAHeaderAfterTheOldContent) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  testing::WriteFile(fixture.logPath, "earlier run\r\n");
  StartLog(state);
  StartLog(state);
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier run\r\n" + std::string(kHeader) + kHeader);
}

TEST(ConversationLog, EmptyLastNameLeavesTheBlank) {
  LogFixture fixture;
  ClearText(fixture.state->userTable.users[3].lastName);
  AssignText(fixture.state->userTable.users[3].firstName, std::string(25, 'n'));  // full cells
  StartLog(*fixture.state);
  EXPECT_EQ(testing::ReadFile(fixture.logPath),
            "---\r\nUser....: " + std::string(25, 'n') + " \r\nPimra...: Murlo\r\n.........\r\n");
}

TEST(ConversationLog, AppendsOnlyWhileOnAndCutsTextAt255) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  LogText(state, "x");
  LogLine(state, "y");
  LogNumber(state, 5);
  EXPECT_FALSE(testing::FileExists(fixture.logPath));  // off: no file is created
  state.logOn = true;
  LogText(state, std::string(300, 'a'));
  LogNumber(state, -12);
  LogLine(state, "end");
  EXPECT_EQ(testing::ReadFile(fixture.logPath), std::string(255, 'a') + "-12\r\nend\r\n");
}

TEST(ConversationLog, ALogThatCannotBeWrittenIsSwitchedOffAndTheConversationGoesOn) {
  for (bool missingDirectory : {true, false}) {
    LogFixture fixture;
    ChatState& state = *fixture.state;
    if (missingDirectory)
      AssignText(state.settings.programDirectory, fixture.dir.path() + "gone/");
    else
      std::filesystem::create_directory(fixture.logPath);  // a directory in the log's place
    state.logOn = true;
    StartLog(state);
    AssignText(state.responseBuffer.rows[0], "Still here.");
    TypeReply(state, 1);
    LogLine(state, "");
    EXPECT_EQ(testing::ScreenRow(state, 3), " Still here.");
    EXPECT_FALSE(testing::FileExists(fixture.dir.path() + "gone"));
    EXPECT_FALSE(state.logOn);
    EXPECT_TRUE(state.logBuffer.failed);  // for the conversation to report
  }
}

TEST(ConversationLog, TextWaitsForItsLineEndAndGoesOutAsOneLine) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  testing::WriteFile(fixture.logPath, "earlier\r\n");
  state.logOn = true;
  LogText(state, "> ");
  LogText(state, "hi.");
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n");  // nothing of a half line
  LogLine(state, "");
  LogText(state, "  I am ");
  LogNumber(state, 7);  // a number ends its line too
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n> hi.\r\n  I am 7\r\n");
  LogText(state, "  Bye");
  FinishLog(state);  // the program ends in the middle of a line
  FinishLog(state);
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n> hi.\r\n  I am 7\r\n  Bye\r\n");
}

// The person's line waits for the first line of its reply and goes out with
// it, so that another program's lines never come between them and a disk
// that fills up between the two leaves nothing of the exchange.
TEST(ConversationLog, ThePersonsLineGoesOutWithItsReply) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  testing::WriteFile(fixture.logPath, "earlier\r\n");
  state.logOn = true;
  AssignText(state.inputLine.cells, "hi.");
  AssignText(state.responseBuffer.rows[0], "Hello there.");
  TypeReply(state, 1);
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n");  // the reply is still typed
  LogLine(state, "");
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n> hi.\r\n  Hello there.\r\n");

  testing::RunWithFileSizeLimit(testing::ReadFile(fixture.logPath).size() + 10, [&] {
    TypeReply(state, 1);  // "> hi." would fit, its reply would not
    LogLine(state, "");
  });
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\n> hi.\r\n  Hello there.\r\n");
  EXPECT_FALSE(state.logOn);
  EXPECT_TRUE(state.logBuffer.failed);
}

// A disk that fills up in the middle of a line: nothing of that line stays,
// the log is switched off, and the failure is reported once.
TEST(ConversationLog, AFailedWriteLeavesNoHalfLineAndIsReportedOnce) {
  LogFixture fixture;
  ChatState& state = *fixture.state;
  testing::WriteFile(fixture.logPath, "earlier\r\n");
  state.logOn = true;
  testing::RunWithFileSizeLimit(20, [&] {
    LogLine(state, "fits");  // 6 bytes: 15 in all
    LogText(state, "  a reply that does not fit");
    LogLine(state, "");
    LogLine(state, "after");  // the log is off now
  });
  EXPECT_EQ(testing::ReadFile(fixture.logPath), "earlier\r\nfits\r\n");
  EXPECT_FALSE(state.logOn);

  fixture.backend.Key('x');
  fixture.backend.Key('y');
  state.console.MoveCursor(1, 5);
  ReportLogFailure(state);
  ReportLogFailure(state);  // reported once only
  EXPECT_EQ(testing::ScreenRow(state, 7), "Could not write MURLO.LOG; the log is off. Press a key...");
  EXPECT_EQ(state.console.screen().ScreenCursorRow(), 8);
  EXPECT_EQ(state.console.ReadKey(), 'y');  // one key was waited for
}

}  // namespace
}  // namespace murlo
