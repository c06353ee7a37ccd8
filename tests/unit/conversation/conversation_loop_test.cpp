// RunConversation through the real engine with a small pack written here:
// each case is the keys a person types and what the log then holds (the
// person's line with its end mark, and the one reply), and how it ended.
#include "conversation/conversation_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "chat_state.h"
#include "screen/colour_pair.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::ScreenRow;

// Topic 0 "weather" and topic 1 "pets" (keyword dog); the general files
// answer greetings, questions, a bar follow-up and the menu and clear codes.
void WritePack(const std::string& dir) {
  using testing::Crlf;
  using testing::WriteFile;
  WriteFile(dir + "weather.enN", Crlf("rain\nTake an umbrella.\n---\n"));
  // "cat" stands here and in Resource.enN with different replies, so the log tells which file
  // answered: "Cats too." needs pets as the current topic, "General cat." comes from the general
  // file.
  WriteFile(dir + "pets.enN", Crlf("dog\nDogs are nice.\n---\ncat\nCats too.\n---\n"));
  WriteFile(dir + "pets.enQ", Crlf("dog\nA dog question.\n---\n"));
  // The text after the bar in the coffee reply is not typed; it lets the `\coffee|yes` block
  // answer the next line. A second "yes" then gets "Yes what?", as the follow-up holds for one
  // line only.
  WriteFile(dir + "Resource.enN", Crlf("hello\nHello there.\n---\n"
                                       "cat\nGeneral cat.\n---\n"
                                       "coffee\nDo you like coffee?|coffee\n---\n"
                                       "\\coffee|yes\nMe too.\n---\n"
                                       "yes\nYes what?\n---\n"
                                       "menu\nBack we go~~M and not this\n---\n"
                                       "clear\nWiping~~C\n---\n"));
  WriteFile(dir + "Resource.enQ", Crlf("how\nFine, thanks.\n---\n"));
  // The fallback files have no patterns, just replies before the marker. One line in each makes
  // the random pick certain, so the log can be compared exactly.
  WriteFile(dir + "unknown.enN", Crlf("I see.\n---\n"));
  WriteFile(dir + "unknown.enQ", Crlf("Good question.\n---\n"));
  WriteFile(dir + "wait.enw", Crlf("Still there?\n---\n"));
}

// Builds the language pack by hand instead of loading it, so the topic rows and counts set here
// must agree with the files WritePack writes. A new topic needs its file, its row, the marker row
// moved down and lastTopic raised.
class ConversationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePack(dir.path());
    ChatState& s = *state;
    // The log and the pack files share the one temporary directory.
    AssignText(s.settings.programDirectory, dir.path());
    AssignText(s.languageDirectory, dir.path());
    AssignText(s.activeLanguageCode, "en");
    s.settings.respondDelay = 20;
    s.settings.typeRate = 0;
    ColourScheme& colours = s.settings.colours;
    colours.textFore = 7;
    colours.background = 0;
    colours.chatterFore = 14;
    colours.highlightFore = 15;
    colours.highlightBack = 1;
    s.userTable.users[0].sex = 'M';
    LanguagePack& pack = s.languagePack;
    AssignText(pack.topics[0].pattern, "weather");
    AssignText(pack.topics[0].fileName, "weather");
    AssignText(pack.topics[1].pattern, "dog");
    AssignText(pack.topics[1].fileName, "pets");
    AssignText(pack.topics[2].pattern, "---");  // the marker row
    // Index of the last real row, not a count: rows 0 and 1 are topics, row 2 is the marker.
    pack.lastTopic = 1;
    pack.statementCount = pack.questionCount = pack.idleCount = 1;
    s.console.SetWindow(1, 3, 80, 23);  // the chat frame's work window
    SetColourPair(s, 7, 0);
  }

  // Types `keys` ("{x}" is Alt + x) after switching the log on, then Esc on
  // an empty line; returns how RunConversation ended (-1: it returned).
  int Converse(std::string_view keys) {
    // The blank answers the notice that Alt+L shows; without it, the first key of the test would
    // be lost to the notice.
    backend.Alt('l');
    backend.Key(' ');
    while (!keys.empty()) {
      // "{m}" takes three characters, the middle one being the Alt key, so a test cannot type an
      // opening brace as itself.
      if (keys[0] == '{') {
        backend.Alt(keys[1]);
        keys.remove_prefix(3);
      } else {
        backend.Key(static_cast<uint8_t>(keys[0]));
        keys.remove_prefix(1);
      }
    }
    // All keys are queued before the conversation starts. This Esc ends a run that would otherwise
    // use up its keys and return -2; where a reply or Alt+M has already ended it, the Esc stays
    // unread.
    backend.Key(27);
    return testing::RunUntilExit([&] { RunConversation(*state); });
  }

  // The log after its header block: the exchanges.
  std::string Exchanges() const {
    std::string log = testing::ReadFile(dir.path() + "MURLO.LOG");
    std::size_t header = log.find(".........\r\n");
    // The header's last line is nine stops and CR LF, 11 bytes in all. A log without that line is
    // returned whole, so a missing header shows up as a difference.
    return header == std::string::npos ? log : log.substr(header + 11);
  }

  // Members are destroyed in reverse order: the state goes before the backend its console points
  // to, and the directory goes last.
  testing::TempDir dir;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

struct LineCase {
  const char* name;
  const char* keys;
  const char* exchanges;  // the log after the header, line ends as "|"
  // 14 where Esc ends the run, 77 where Alt+M or the menu code does.
  uint8_t navCode;
};

class ConversationLines : public ConversationTest,
                          public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConversationLines, AnswersEachLineOnce) {
  const LineCase& c = GetParam();
  // Anything but -1 means that the run was cut short, and its log would not be worth comparing.
  ASSERT_EQ(Converse(c.keys), -1) << state->console.screen().Text();
  std::string expected = c.exchanges;
  std::string crlf;
  // Each bar becomes CR LF, so "> yes.|  Me too.|" stands for two log lines, and an expected text
  // cannot hold a bar of its own.
  for (char ch : expected) crlf += ch == '|' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(Exchanges(), crlf) << state->console.screen().Text();
  EXPECT_EQ(state->navCode, c.navCode);
}

// Several cases work by contrast. "how? " ends in a blank, so it is a statement, gets " ." and
// misses the "how" block of the question file. "and a cat" gets the pets reply after "my dog", but
// the general one at the start or after ". my dog", which is neither answered nor allowed to set
// the topic. Case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationLines,
    ::testing::Values(
        LineCase{"empty_line_is_not_answered", "\r", "", 14},
        LineCase{"statement_gets_a_full_stop", "hello\r", "> hello.|  Hello there.|", 14},
        LineCase{"question_reads_the_question_files", "how are you?\r",
                 "> how are you?|  Fine, thanks.|", 14},
        LineCase{"exclamation_is_a_statement_without_a_stop", "how!\r", "> how!|  I see.|", 14},
        LineCase{"lone_exclamation_is_answered", "!\r", "> !|  I see.|", 14},
        LineCase{"question_mark_then_blank_is_a_statement", "how? \r", "> how? .|  I see.|", 14},
        LineCase{"fallback_for_a_question", "why?\r", "> why?|  Good question.|", 14},
        LineCase{"fallback_exactly_once", "nothing here\r", "> nothing here.|  I see.|", 14},
        LineCase{"line_starting_with_a_stop", ".hello\r", "", 14},
        LineCase{"stop_line_changes_no_topic", ". my dog\rand a cat\r",
                 "> and a cat.|  General cat.|", 14},
        LineCase{"topic_file_answers_first", "my dog\r", "> my dog.|  Dogs are nice.|", 14},
        LineCase{"topic_kind_follows_the_line", "a dog?\r", "> a dog?|  A dog question.|", 14},
        LineCase{"topic_carried_over", "my dog\rand a cat\r",
                 "> my dog.|  Dogs are nice.|> and a cat.|  Cats too.|", 14},
        LineCase{"topic_0_at_the_start", "and a cat\r", "> and a cat.|  General cat.|", 14},
        LineCase{"bar_follow_up", "coffee\ryes\ryes\r",
                 "> coffee.|  Do you like coffee?|> yes.|  Me too.|> yes.|  Yes what?|", 14},
        LineCase{"bar_then_an_ordinary_line", "coffee\rhello\r",
                 "> coffee.|  Do you like coffee?|> hello.|  Hello there.|", 14},
        LineCase{"no_follow_up_without_the_bar", "yes\r", "> yes.|  Yes what?|", 14},
        LineCase{"esc_mid_line_is_not_answered", "hello\x1b", "", 14},
        LineCase{"alt_m_drops_the_line", "hello{m}", "", 77},
        LineCase{"menu_code_in_a_reply", "menu\rhello\r", "> menu.|  Back we go|", 77},
        LineCase{"alt_c_keeps_the_line", "hel{c}lo\r", "> hello.|  Hello there.|", 14},
        LineCase{"clear_code_then_next_line", "clear\rhello\r",
                 "> clear.|  Wiping|> hello.|  Hello there.|", 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversationTest, ScreenAlternatesLineAndReply) {
  ASSERT_EQ(Converse("my dog\r"), -1);
  // Alt+L's notice was cleared away with its 67.
  EXPECT_EQ(ScreenRow(*state, 3), " my dog");
  EXPECT_EQ(ScreenRow(*state, 4), " Dogs are nice.");
  // Column 1 holds the leading blank, so column 2 is the first letter. 7 and 14 are the text and
  // chatter colours from SetUp.
  EXPECT_EQ(state->console.screen().At(2, 3).attribute, ColourAttribute(7, 0));
  EXPECT_EQ(state->console.screen().At(2, 4).attribute, ColourAttribute(14, 0));
  EXPECT_EQ(ScreenRow(*state, 5), "");  // the blank, then Esc's line end
}

TEST_F(ConversationTest, AltCShowsTheUnfinishedLineOnACleanWindow) {
  // The backspace turns "abc" into "ab" before Alt+C, so the test also shows that the line is
  // redrawn as edited and that the earlier exchange is gone.
  ASSERT_EQ(Converse("hello\rabc\b{c}\x1b"), -1);
  EXPECT_EQ(ScreenRow(*state, 3), " ab");
  EXPECT_EQ(ScreenRow(*state, 4), "");
}

TEST_F(ConversationTest, ClearCodeReadsTheNextLineInTheTextColour) {
  // The reply that clears the window is typed in the chatter colour, 14; "hi" must be back in 7
  // and stand on the window's first row.
  ASSERT_EQ(Converse("hello\rclear\rhi"), -1);
  EXPECT_EQ(ScreenRow(*state, 3), " hi");
  EXPECT_EQ(state->console.screen().At(2, 3).attribute, ColourAttribute(7, 0));
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(ScreenRow(*state, row), "") << row;
}

TEST_F(ConversationTest, LongestLineKeepsItsMarkAndTerminator) {
  // The menu code returns at once, so the line is left as it was answered.
  ASSERT_EQ(Converse(std::string(75, 'x') + "menu\r"), -1);
  EXPECT_EQ(state->navCode, kNavMainMenu);
  EXPECT_EQ(state->inputLine.length, 80);
  EXPECT_EQ(state->inputLine.cells[79], '.');
  EXPECT_EQ(state->inputLine.cells[80], '\0');
  EXPECT_EQ(state->lineKind, 'N');
}

TEST_F(ConversationTest, EmptyTopicTableSearchesOnlyTheGeneralFile) {
  // Row 0 is then the marker row; a file named after it must not answer.
  state->languagePack.lastTopic = -1;
  AssignText(state->languagePack.topics[0].fileName, "pets");
  ASSERT_EQ(Converse("my dog\rhello\r"), -1);
  EXPECT_EQ(Exchanges(), "> my dog.\r\n  I see.\r\n> hello.\r\n  Hello there.\r\n");
}

TEST_F(ConversationTest, StartsChatModeWithABlank) {
  // With no keys of its own, the run consists of Alt+L and Esc on an empty line, so nothing may
  // follow the log's header.
  ASSERT_EQ(Converse(""), -1);
  EXPECT_TRUE(state->chatMode);
  EXPECT_EQ(state->navCode, kNavLeft);
  EXPECT_EQ(Exchanges(), "");
}

}  // namespace
}  // namespace murlo
