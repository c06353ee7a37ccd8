// The program cycle: every turn reads the settings and users afresh, runs the
// main menu, loads the pack and runs a conversation.
#include "program/program_cycle.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::WriteFile;

std::string Settings(int typeRate) {
  return Crlf("Reaction delay (min)...: 3\nPimra Type Rate........: " + std::to_string(typeRate) +
              "\n\nForeground Colors.......\nTop menu...............: 15\n"
              "Bottom menu............: 0\nText...................: 7\n"
              "Computer chatter.......: 14\nHighlight..............: 15\n"
              "Edit...................: 0\nEdit highlight.........: 15\n\n"
              "Background Colors.......\nTop menu...............: 1\n"
              "Bottom menu............: 3\nBackground.............: 0\n"
              "Highlight..............: 1\nEdit...................: 7\n"
              "Edit highlight.........: 2\n\nMurlo directory........: \n");
}

void WriteFixture() {
  WriteFile("murlo.ini", Settings(0));
  WriteFile("murlo.dta",
            Crlf("First Name.......: Anna\nLast Name........: Walker\nChatter..........: Pim\n"
                 "City.............: Leeds\nMale/Female......: F\nAge..............: 30\n"
                 "Language.........: en\n---\n"
                 "First Name.......: Bob\nLast Name........: Stone\nChatter..........: Pim\n"
                 "City.............: York\nMale/Female......: M\nAge..............: 40\n"
                 "Language.........: en\n***\n"));
  WriteFile("murlo.lan", Crlf("en English\n\n---\n"));
  WriteFile("Language.enl", Crlf("Sun\nMon\nTue\nWed\nThu\nFri\nSat\n-\nJan\nFeb\nMar\nApr\n"
                                 "May\nJun\nJul\nAug\nSep\nOct\nNov\nDec"));
  WriteFile("topic.ent", Crlf("cat\ncats\n---\n"));
  WriteFile("cats.enN", Crlf("cat\nCats rule, ~F.\n---\n"));
  WriteFile("cats.enQ", Crlf("---\n"));
  WriteFile("Resource.enN", Crlf("hello\nHello there.\n---\n"));
  WriteFile("Resource.enQ", Crlf("---\n"));
  WriteFile("unknown.enn", Crlf("I see.\n---\n"));
  WriteFile("unknown.enq", Crlf("Who knows?\n---\n"));
  WriteFile("wait.enw", Crlf("Still there?\n---\n"));
}

// A fresh directory with the fixture's files, and a state on the memory
// backend whose script counts as ended after a second without a key.
class ProgramCycle : public ::testing::Test {
 protected:
  ProgramCycle() {
    WriteFixture();
    backend.SetIdleLimit(1000);
  }

  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

bool ScreenHas(const ChatState& state, std::string_view text) {
  return state.console.screen().Text().find(text) != std::string::npos;
}

TEST_F(ProgramCycle, ConversationThenBackToAFreshMainMenu) {
  backend.Extended(scan::kDown);  // an extended key on the title screen starts the cycle
  backend.Extended(scan::kDown);  // select Bob
  backend.Key(13);
  backend.Type("my cat\r");
  backend.Key(27);  // back to the main menu
  int code = testing::RunUntilExit([&] { RunProgram(*state); });
  EXPECT_EQ(code, -2);                         // waiting in the main menu for the next key
  EXPECT_EQ(state->userTable.currentUser, 0);  // selection starts again on the first profile
  EXPECT_FALSE(state->chatMode);
  EXPECT_TRUE(ScreenHas(*state, "Please pick a user:"));
}

TEST_F(ProgramCycle, AnswersAsTheSelectedProfile) {
  backend.Key(' ');
  backend.Extended(scan::kDown);
  backend.Key(13);
  backend.Type("my cat\r");
  testing::RunUntilExit([&] { RunProgram(*state); });
  EXPECT_TRUE(ScreenHas(*state, "Cats rule, Bob.")) << state->console.screen().Text();
}

TEST_F(ProgramCycle, SettingsRemovedDuringAConversationEndTheNextTurn) {
  backend.Key(' ');
  backend.Key(13);
  backend.Type("hello\r");
  backend.Call([] { std::remove("murlo.ini"); });
  backend.Key(27);
  EXPECT_EQ(testing::RunUntilExit([&] { RunProgram(*state); }), 1);
  EXPECT_EQ(testing::ScreenRow(*state, 3), "Error opening MURLO.INI");
  EXPECT_EQ(testing::ScreenRow(*state, 4), "Make sure its in the default directory.");
  EXPECT_EQ(testing::ScreenRow(*state, 1), " Chat Menu");  // the frame's bars stay
}

}  // namespace
}  // namespace murlo
