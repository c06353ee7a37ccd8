// test: transcripts made by ask and logs written by the program's own
// conversation loop pass against the pack they came from, and fail with the
// transcript's file and line once the answering block's reply lines change.
#include "transcript_replay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chat_state.h"
#include "conversation/conversation_loop.h"
#include "language/language_pack.h"
#include "pack_fixture.h"

namespace murlo::tools {
namespace {

using murlo::testing::Crlf;
using murlo::testing::ReadFile;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

// The options go after the transcript's name. "pack" is relative, so each test first copies the
// fixture pack into its temporary directory under that name.
std::vector<std::string> TestCommand(const std::string& transcript,
                                     std::vector<std::string> options) {
  std::vector<std::string> arguments = {"test", "pack", "en", transcript};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

// The line of `file` (from 1) that holds `text`; 0 when none does.
int LineHolding(const std::string& file, const std::string& text) {
  const std::string bytes = ReadFile(file);
  const std::size_t at = bytes.find(text);
  if (at == std::string::npos) return 0;
  // Counts the line ends before the first hit: text on the first line has none before it and gives
  // 1, text after two line ends gives 3.
  return 1 +
         static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
}

// The reply lines of the block "_called #1" of the fixture pack, changed.
void EditTheNameBlock() {
  WriteFile("pack/pets.enN",
            Crlf("_called #1\nHello, #1.\n---\n_dog\n^MDogs are loyal, sir.\n^FDogs are loyal, "
                 "madam.\n---\n"));
}

// Replays one transcript twice with the same options and changes only the pack in between, so the
// one new failure must come from the edited block.
TEST(TranscriptReplayTest, AnAskTranscriptPassesAndFailsWhereTheBlockChanged) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  std::filesystem::copy(testing::FixturePack("ask_expected.txt"), "talk.txt");
  testing::ToolRun passing = testing::RunTool(TestCommand("talk.txt", testing::kProfile));
  EXPECT_EQ(passing.code, 0) << passing.out;
  EXPECT_EQ(passing.out, "18 passed, 0 failed\n");

  EditTheNameBlock();
  testing::ToolRun failing = testing::RunTool(TestCommand("talk.txt", testing::kProfile));
  EXPECT_EQ(failing.code, 1);
  EXPECT_EQ(failing.out,
            "talk.txt:6: error: the reply \"Rex is a lovely name.\" is not one the pack gives now; "
            "it is answered now from pack/pets.enN:1 (block \"_called #1\"), which gives \"Hello, "
            "Rex.\"\n"
            "17 passed, 1 failed\n");
}

TEST(TranscriptReplayTest, TheTimeOfAnAskTranscriptNeedsItsClock) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  std::filesystem::copy(testing::FixturePack("ask_expected.txt"), "talk.txt");
  // The person is given but the clock stands at 16:00, so the recorded "It is 9 o'clock." cannot
  // be what the pack answers now.
  testing::ToolRun run =
      testing::RunTool(TestCommand("talk.txt", {"--clock", "2024-03-14 16:00:00", "--name", "Anna",
                                                "Lee", "--sex", "F", "--age", "42"}));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("talk.txt:14: error: the reply \"It is 9 o'clock.\""), std::string::npos)
      << run.out;
}

// A conversation of the program itself with the log on: lines with captures,
// the time (logged as "**"), the age (the log goes on on a new line after
// it), a bar code and its follow-up, a fallback, and idle remarks.
std::string WriteLogWithTheProgram() {
  // The keys and the pause are all prepared on the backend before RunConversation starts, and the
  // loop then works through them in this order.
  MemoryBackend backend;
  auto state = murlo::testing::MakeState(backend);
  state->settings.typeRate = 0;
  state->settings.respondDelay = 1;
  state->settings.colours = ColourScheme{15, 1, 15, 1, 15, 4, 7, 14, 0, 0, 7, 15, 2};
  UserRecord& user = state->userTable.users[0];
  AssignText(user.firstName, "Anna");
  AssignText(user.lastName, "Lee");
  AssignText(user.chatterName, "Chip");
  AssignText(user.city, "Oslo");
  user.sex = 'F';
  user.age = 42;
  AssignText(user.languageCode, "en");
  AssignText(state->languageDirectory, "pack/");
  // Comes after the language code and directory are set, because the state is all that the loader
  // is given.
  LoadLanguagePack(*state);

  backend.Alt('l');
  for (const char* line : {"hello", "my dog is called Rex", "tell me the time", "my age",
                           "I like coffee", "yes", "what is love?", "xyz", "how are you?"}) {
    backend.Type(line);
    backend.Key(13);
  }
  // No Enter follows, so the line stays open during the silence. The text typed afterwards begins
  // with a blank and completes it to "so tell me the time".
  backend.Type("so");
  backend.AtTimeOfDay(10, 2, 30);  // silence while "so" stands unfinished: idle remarks
  backend.Type(" tell me the time");
  backend.Key(13);
  // Escape ends the conversation; without it the loop would have no scripted way out.
  backend.Key(27);
  const int code = murlo::testing::RunUntilExit([&] { RunConversation(*state); });
  // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return without a value and cannot
  // be used in a function that returns one.
  EXPECT_EQ(code, -1);
  // A relative name: the log lies in the caller's TempDir and can be read only while that exists.
  return "MURLO.LOG";
}

TEST(TranscriptReplayTest, ALogOfTheProgramPassesWithTheNamesOfItsHeader) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  const std::string log = WriteLogWithTheProgram();
  const std::string bytes = ReadFile(log);
  // These three checks make sure that the log holds the header, an idle remark and the reply
  // broken after the age. Without them the replays below could pass without having met those
  // cases.
  ASSERT_NE(bytes.find("User....: Anna Lee\r\nPimra...: Chip\r\n"), std::string::npos) << bytes;
  ASSERT_NE(bytes.find("> so\r\n  "), std::string::npos) << bytes;  // an idle remark
  ASSERT_NE(bytes.find("  You are 42\r\n years old.\r\n"), std::string::npos) << bytes;
  // Counts one ">" for each exchange, idle remarks included. This holds only while no reply or
  // header line contains that character.
  const int exchanges = static_cast<int>(std::count(bytes.begin(), bytes.end(), '>'));

  // The log holds no clock: any clock, and the header's names.
  testing::ToolRun run = testing::RunTool(
      TestCommand(log, {"--clock", "2025-06-01 18:30:00", "--sex", "F", "--age", "42"}));
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, std::to_string(exchanges) + " passed, 0 failed\n");

  // Only the age differs from the logged one. The expected text stops after "42" because the reply
  // goes on in the next log line.
  testing::ToolRun older = testing::RunTool(TestCommand(log, {"--sex", "F", "--age", "41"}));
  EXPECT_EQ(older.code, 1);
  EXPECT_NE(older.out.find(log + ":" + std::to_string(LineHolding(log, "  You are 42")) +
                           ": error: the reply \"You are 42"),
            std::string::npos)
      << older.out;

  // Done after the other replays, since the pack stays changed for the rest of the test.
  EditTheNameBlock();
  testing::ToolRun edited = testing::RunTool(TestCommand(log, {"--sex", "F", "--age", "42"}));
  EXPECT_EQ(edited.code, 1);
  // Takes the first "name" in the log, so neither the header nor the reply to "hello" may contain
  // that word.
  const int line = LineHolding(log, "name");  // the reply to "my dog is called Rex."
  EXPECT_NE(edited.out.find(log + ":" + std::to_string(line) + ": error: the reply \""),
            std::string::npos)
      << edited.out;
  EXPECT_NE(edited.out.find("pack/pets.enN:1 (block \"_called #1\")"), std::string::npos)
      << edited.out;
  EXPECT_NE(edited.out.find(std::to_string(exchanges - 1) + " passed, 1 failed\n"),
            std::string::npos)
      << edited.out;
}

TEST(TranscriptReplayTest, IdleRemarksAreCheckedAgainstTheIdleFile) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  WriteFile("idle.txt", "> \n  Say something.\n> so\n  Are you still there, Sam?\n> \n  Hm?\n");
  testing::ToolRun run = testing::RunTool(TestCommand("idle.txt", {}));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "idle.txt:6: error: the idle remark \"Hm?\" is not one the pack makes now; "
            "pack/wait.enw gives \"Are you still there, Sam?\", \"Say something.\"\n"
            "2 passed, 1 failed\n");
}

TEST(TranscriptReplayTest, ALineTheLogCutToSeventyNineCharactersWasAnswered) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  WriteFile("pack/unknown.enn", Crlf("I see.\n---\n"));
  // These 79 characters have no end mark and would otherwise look like an unfinished line with an
  // idle remark; their length shows that the line was cut.
  WriteFile("cut.txt", "> " + std::string(79, 'z') + "\n  I see.\n");
  testing::ToolRun run = testing::RunTool(TestCommand("cut.txt", {}));
  EXPECT_EQ(run.out, "1 passed, 0 failed\n");
}

TEST(TranscriptReplayTest, ReportsStrayLinesAndRepliesThatNoLongerCome) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  WriteFile("odd.txt", "hello there\n> I like coffee.\n> .hidden.\n  Boo.\n> .\n");
  testing::ToolRun run = testing::RunTool(TestCommand("odd.txt", {}));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "odd.txt:1: error: not a transcript line: \"hello there\"\n"
            "odd.txt:2: error: the pack answers this line now: \"Do you like it black?\"\n"
            "odd.txt:4: error: the program gives this line no reply (it begins with \".\")\n"
            "1 passed, 3 failed\n");
  // A transcript that does not exist ends with code 1, as a failed exchange does.
  EXPECT_EQ(testing::RunTool(TestCommand("missing.txt", {})).code, 1);
}

}  // namespace
}  // namespace murlo::tools
