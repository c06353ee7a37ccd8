// EditLine on the memory backend: the keys and limits, the chat hot keys, and
// the idle timer against a scripted clock (idle remarks carry the time at
// which they were typed, so the screen shows when each came).
#include "conversation/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_state.h"
#include "screen/colour_pair.h"
#include "screen/product.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::ScreenRow;

// Scripts keys: "{U}" Up, "{D}" Down, "{PU}" PgUp, "{PD}" PgDn, "{F1}", and
// "{x}" Alt + the letter x; every other byte is one key.
void Script(MemoryBackend& backend, std::string_view keys) {
  // Consumes the text from the front until nothing is left; the keys are queued in the order they
  // are written.
  while (!keys.empty()) {
    if (keys[0] == '{') {
      // Each "{" needs its "}" and at least one character between them, since the search and
      // name[0] below rely on both. A "{" can therefore not be scripted as a typed character.
      std::size_t close = keys.find('}');
      std::string_view name = keys.substr(1, close - 1);
      // The names are compared in upper case, so "{u}" and "{d}" still reach the last branch as
      // Alt + letter.
      if (name == "U")
        backend.Extended(scan::kUp);
      else if (name == "D")
        backend.Extended(scan::kDown);
      else if (name == "PU")
        backend.Extended(scan::kPageUp);
      else if (name == "PD")
        backend.Extended(scan::kPageDown);
      else if (name == "F1")
        backend.Extended(scan::kF1);
      else
        backend.Alt(name[0]);
      // Drops the name with both braces: for "{PU}\r" close is 3, so four characters go and "\r"
      // is next.
      keys.remove_prefix(close + 1);
    } else {
      // char may be signed; the cast turns "\xff" into key 255 instead of a negative number.
      backend.Key(static_cast<uint8_t>(keys[0]));
      keys.remove_prefix(1);
    }
  }
}

// Fixture with one user and known colours, so that the tests can check exact screen rows and
// attributes. Keys are queued with Script before EditLine is called, because the call returns only
// once a key has ended the edit.
class EditLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Text (7 on 0) and highlight (15 on 1) are different pairs, so a test can tell a highlighted
    // message from ordinary text.
    ColourScheme& colours = state->settings.colours;
    colours.textFore = 7;
    colours.background = 0;
    colours.chatterFore = 14;
    colours.highlightFore = 15;
    colours.highlightBack = 1;
    state->settings.respondDelay = 5;
    state->settings.typeRate = 0;
    state->userTable.users[0].sex = 'M';
    // The window starts at row 3, so the line being edited is expected on ScreenRow 3, and the
    // tests that look for a message scan rows 3 to 23.
    state->console.SetWindow(1, 3, 80, 23);  // the work window
    // The current pair equals the text colours; the tests of the message screens expect this
    // attribute to be back afterwards.
    SetColourPair(*state, 7, 0);
  }

  std::string Line() const { return std::string(TextView(state->inputLine.cells)); }

  // Declared before state, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the backend outlives the state.
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

// One edit: how EditLine is called, what is typed, and what must be left in the line, on the
// screen and in navCode.
struct KeyCase {
  const char* name;
  // Index of the last usable cell, not a count: 24 admits 25 characters and 1 admits 2.
  int16_t limit;
  uint8_t formMode;
  bool chatMode;
  std::string keys;
  std::string line;  // the line afterwards, also what the screen shows
  // The code of the key that ended the edit: 13 for Enter, 27 for Esc, 56 for Up and 50 for Down
  // in a form, and the capital letter for Alt, such as 67 for Alt + c.
  uint8_t navCode;
};

class EditLineKeys : public EditLineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditLineKeys, StoresAndEchoesTheLine) {
  const KeyCase& c = GetParam();
  state->chatMode = c.chatMode;
  // EditLine goes on from text already in the line, so the case has to start from an empty one.
  state->inputLine.cells[0] = '\0';
  Script(backend, c.keys);
  EditLine(*state, c.limit, c.formMode);
  EXPECT_EQ(Line(), c.line);
  // The stored length, the terminator and the text are checked separately, since a line could read
  // correctly through TextView and still carry a wrong length.
  EXPECT_EQ(state->inputLine.length, static_cast<int16_t>(c.line.size()));
  EXPECT_EQ(state->inputLine.cells[c.line.size()], '\0');
  EXPECT_EQ(state->navCode, c.navCode);
  // The echo must match the stored bytes, also after a backspace, which has to wipe the character
  // from the screen as well.
  EXPECT_EQ(ScreenRow(*state, 3), c.line);
}

// Six characters more than a conversation line takes, so the surplus keys must be dropped.
const std::string k85(85, 'x');
const std::string k79(79, 'x');

// With limit 78 the 85 keys leave 79 characters; a backspace then makes it 78 and "y" fills the
// last cell again. Up and Down end the edit in a form but do nothing in a conversation, while the
// Alt keys and PgUp work the other way round. The control code literal is split in two because
// "\x1f" followed directly by "b" would be read as one longer hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditLineKeys,
    ::testing::Values(
        KeyCase{"conversation_line_stops_at_79", 78, 0, true, k85 + "\r", k79, 13},
        KeyCase{"backspace_frees_the_last_cell", 78, 0, true, k85 + "\by\r",
                std::string(78, 'x') + "y", 13},
        KeyCase{"limit_above_78_is_78", 100, 0, false, k85 + "\r", k79, 13},
        KeyCase{"three_letters_backspace_enter", 78, 0, true, "abc\b\r", "ab", 13},
        KeyCase{"backspace_on_empty_line", 78, 0, true, "\b\ba\r", "a", 13},
        KeyCase{"name_field_takes_25", 24, 1, false, std::string(30, 'n') + "\r",
                std::string(25, 'n'), 13},
        KeyCase{"age_field_takes_2", 1, 1, false, "123\r", "12", 13},
        KeyCase{"form_tab_ignored_then_up", 24, 1, false, "ab\t{U}", "ab", 56},
        KeyCase{"form_down", 24, 1, false, "ab{D}", "ab", 50},
        KeyCase{"form_ignores_chat_keys", 24, 1, false, "a{c}{m}{i}b{PU}\r", "ab", 13},
        KeyCase{"conversation_ignores_up_down", 78, 0, true, "ab{U}{D}c\r", "abc", 13},
        KeyCase{"control_codes_ignored", 78, 0, true,
                "a\x01\t\n\x1f"
                "b\r",
                "ab", 13},
        KeyCase{"high_bytes_are_characters", 78, 0, true, "\xff\x80\r", "\xff\x80", 13},
        KeyCase{"esc_keeps_the_line", 78, 0, true, "ab\x1b", "ab", 27},
        KeyCase{"alt_c", 78, 0, true, "abc\b{c}", "ab", 67},
        KeyCase{"alt_m", 78, 0, true, "ab{m}", "ab", 77},
        KeyCase{"function_key_ignored", 78, 0, true, "a{F1}b\r", "ab", 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditLineTest, ContinuesAfterTextAlreadyInTheLine) {
  // Only "s" is typed, so "words" on the screen shows that EditLine prints the text it finds
  // before it takes keys.
  AssignText(state->inputLine.cells, "word");
  Script(backend, "s\r");
  EditLine(*state, 78, 0);
  EXPECT_EQ(Line(), "words");
  EXPECT_EQ(ScreenRow(*state, 3), "words");
}

TEST_F(EditLineTest, FullFieldWithStaleCellsAfterItIsCutAtTheLimit) {
  // The form copies a field of 25 cells without a terminator; what follows in
  // the line must not show or count.
  for (char& cell : state->inputLine.cells) cell = 'z';
  // Cells 0 to 24 are the whole field for limit 24, and there is no terminator anywhere in the
  // line, so the limit alone has to end the text.
  for (int i = 0; i < 25; ++i) state->inputLine.cells[i] = 'a';
  // The field is full, so "b" is dropped; the backspace then removes one "a" and leaves 24.
  Script(backend, "b\b\r");
  EditLine(*state, 24, 1);
  EXPECT_EQ(Line(), std::string(24, 'a'));
  EXPECT_EQ(ScreenRow(*state, 3), std::string(24, 'a'));
}

struct RateCase {
  int16_t before;
  const char* keys;
  bool chatMode;
  int16_t after;
};

TEST_F(EditLineTest, TypingSpeedKeys) {
  // PgUp adds 25 only while the rate is below 1000: 990 becomes 1015 and a second press changes
  // nothing, as with 1000. PgDn takes 25 but stops at 0, so 10 does not become -15. Outside a
  // conversation both keys leave the rate alone.
  const RateCase cases[] = {
      {990, "{PU}", true, 1015},     {990, "{PU}{PU}", true, 1015}, {1000, "{PU}", true, 1000},
      {10, "{PD}", true, 0},         {0, "{PD}", true, 0},          {100, "{PD}{PD}", true, 50},
      {990, "{PU}{PD}", false, 990},
  };
  for (const RateCase& c : cases) {
    // All cases share one state, so rate, mode and line are set anew for each.
    state->settings.typeRate = c.before;
    state->chatMode = c.chatMode;
    state->inputLine.cells[0] = '\0';
    // The speed keys do not end the edit; Enter does.
    Script(backend, std::string(c.keys) + "\r");
    EditLine(*state, 78, 0);
    EXPECT_EQ(state->settings.typeRate, c.after) << c.before << " " << c.keys;
    EXPECT_EQ(Line(), "");
  }
}

TEST_F(EditLineTest, InformationScreenThenTheLineAgain) {
  state->chatMode = true;
  // Delay and rate differ from the fixture's values, so the rows below must come from the current
  // settings.
  state->settings.respondDelay = 3;
  state->settings.typeRate = 50;
  // F1 is ignored while a line is typed, but here it is the key that closes the information
  // screen.
  Script(backend, "hi{i}{F1}");
  EditLine(*state, 78, 0);
  EXPECT_EQ(state->navCode, kNavClear);
  const std::vector<std::string> expected = {
      " Murlo 1.0b Beta Version",   std::string(kRightsLine), "", " Log File State...: OFF",
      " Respond Delay....: 3 min.", " Type rate........: 50", "", " Press a key...",
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(ScreenRow(*state, 3 + static_cast<int>(i)), expected[i]) << i;
  // Column 2 is the first letter of the title, after its leading space.
  EXPECT_EQ(state->console.screen().At(2, 3).attribute, ColourAttribute(15, 1));
  EXPECT_EQ(state->console.screen().attribute(), ColourAttribute(7, 0));

  // The caller clears the window and edits on: only the typed text is in the
  // line, not the scan code of the key that closed the screen.
  state->console.ClearWindow();
  // No text is assigned again: "hi" has to survive the information screen in inputLine.
  Script(backend, "!\r");
  EditLine(*state, 78, 0);
  EXPECT_EQ(Line(), "hi!");
  EXPECT_EQ(ScreenRow(*state, 3), "hi!");
}

TEST_F(EditLineTest, InformationScreenShowsTheLogOn) {
  state->chatMode = true;
  state->logOn = true;
  // The "x" answers "Press a key..." and closes the screen.
  Script(backend, "{i}x");
  EditLine(*state, 78, 0);
  EXPECT_EQ(ScreenRow(*state, 6), " Log File State...: ON");
}

TEST_F(EditLineTest, LogSwitchTwiceWritesOneHeaderAndEndsOff) {
  testing::TempDir dir;
  // The log is created in the program directory, so the test's file lands in the temporary one.
  AssignText(state->settings.programDirectory, dir.path());
  state->chatMode = true;
  Script(backend, "ab{l}{F1}");
  EditLine(*state, 78, 0);
  EXPECT_EQ(state->navCode, kNavClear);
  EXPECT_TRUE(state->logOn);
  // The message comes on the row below the unfinished "ab".
  EXPECT_EQ(ScreenRow(*state, 4), " Log File: ON,  Press a key...");
  EXPECT_EQ(state->console.screen().At(2, 4).attribute, ColourAttribute(15, 1));
  EXPECT_EQ(state->console.screen().attribute(), ColourAttribute(7, 0));
  std::string afterOn = testing::ReadFile(dir.path() + "MURLO.LOG");
  // Position 0 means that the new log starts with its header.
  EXPECT_EQ(afterOn.find("---\r\n"), 0u);

  Script(backend, "{l}x");
  EditLine(*state, 78, 0);
  EXPECT_FALSE(state->logOn);
  EXPECT_EQ(state->navCode, kNavClear);
  EXPECT_EQ(Line(), "ab");
  // Switching off leaves the file byte for byte as it was, without a second header.
  EXPECT_EQ(testing::ReadFile(dir.path() + "MURLO.LOG"), afterOn);
  // The window was not cleared between the two edits, so the message is looked for on every row
  // instead of a fixed one.
  bool offShown = false;
  for (int row = 3; row <= 23; ++row)
    offShown = offShown || ScreenRow(*state, row) == " Log File: OFF,  Press a key...";
  EXPECT_TRUE(offShown) << state->console.screen().Text();
}

// Idle remarks from a pack whose one remark shows the time it was typed.
class IdleTimerTest : public EditLineTest {
 protected:
  // The base SetUp has to run first, for the window and colours. Directory and language code then
  // lead to the wait.enw written here, and idleCount is 1 to agree with its single remark.
  void SetUp() override {
    EditLineTest::SetUp();
    testing::WriteFile(dir.path() + "wait.enw", testing::Crlf("Now ~T\n---\n"));
    AssignText(state->languageDirectory, dir.path());
    AssignText(state->activeLanguageCode, "en");
    state->languagePack.idleCount = 1;
    state->chatMode = true;
  }

  // The times of the remarks on the screen, in order.
  std::vector<std::string> RemarkTimes() const {
    std::vector<std::string> times;
    for (int row = 3; row <= 23; ++row) {
      std::string text = ScreenRow(*state, row);
      // rfind from position 0 is a test for the prefix. " Now " has five characters, so " Now
      // 11:00.29" gives "11:00.29".
      if (text.rfind(" Now ", 0) == 0) times.push_back(text.substr(5));
    }
    return times;
  }

  testing::TempDir dir;
};

TEST_F(IdleTimerTest, RemarkOneSecondBeforeTheDelayThenEveryDelayLessOneSecond) {
  state->settings.respondDelay = 2;
  backend.SetTimeOfDay(10, 58, 30);
  AssignText(state->inputLine.cells, "ab");
  // Keys scripted after this call arrive at 11:03:00; until then the line is silent.
  backend.AtTimeOfDay(11, 3, 0);
  Script(backend, "c\r");
  EditLine(*state, 78, 0);
  // 10:58:30 plus two minutes less a second is 11:00:29, and 1:59 later it is 11:02:28. The third
  // remark would be due at 11:04:27, after Enter.
  EXPECT_EQ(RemarkTimes(), (std::vector<std::string>{"11:00.29", "11:02.28"}));
  // The unfinished line, an empty line, the remark, the line again.
  EXPECT_EQ(ScreenRow(*state, 3), "ab");
  EXPECT_EQ(ScreenRow(*state, 4), "");
  EXPECT_EQ(ScreenRow(*state, 6), " ab");
  EXPECT_EQ(ScreenRow(*state, 9), " abc");
  EXPECT_EQ(Line(), "abc");
  EXPECT_EQ(state->navCode, kNavEnter);
}

TEST_F(IdleTimerTest, KeyPressRestartsTheSilence) {
  state->settings.respondDelay = 1;
  backend.SetTimeOfDay(10, 20, 0);
  state->inputLine.cells[0] = '\0';
  backend.AtTimeOfDay(10, 20, 5);
  Script(backend, "{U}");  // even a key that does nothing
  backend.AtTimeOfDay(10, 21, 30);
  Script(backend, "\r");
  EditLine(*state, 78, 0);
  // The remark comes one minute after the key at 10:20:05. Without the restart it would have come
  // at 10:20:59.
  EXPECT_EQ(RemarkTimes(), (std::vector<std::string>{"10:21.05"}));
}

TEST_F(IdleTimerTest, DeadlineHoldsAcrossMidnight) {
  state->settings.respondDelay = 1;
  backend.SetTimeOfDay(23, 59, 30);
  state->inputLine.cells[0] = '\0';
  // This key falls on the next day, so it is scheduled with a full date instead of a time of day.
  backend.At(MemoryBackend::ClockAt(2026, 12, 23, 0, 1, 0));
  Script(backend, "\r");
  EditLine(*state, 78, 0);
  EXPECT_EQ(RemarkTimes(), (std::vector<std::string>{"0:00.29"}));
}

TEST_F(IdleTimerTest, DelayBelowOneMinuteCountsAsOne) {
  state->settings.respondDelay = 0;
  backend.SetTimeOfDay(10, 0, 0);
  state->inputLine.cells[0] = '\0';
  backend.AtTimeOfDay(10, 2, 30);
  Script(backend, "\r");
  EditLine(*state, 78, 0);
  // The same times as for a delay of 1; the next remark would be due at 10:02:57, after Enter at
  // 10:02:30.
  EXPECT_EQ(RemarkTimes(), (std::vector<std::string>{"10:00.59", "10:01.58"}));
}

TEST_F(IdleTimerTest, NoRemarkOutsideAConversation) {
  state->chatMode = false;
  state->settings.respondDelay = 1;
  // Neither the plain nor the form mode may speak, though half an hour passes with a delay of one
  // minute.
  for (uint8_t formMode : {0, 1}) {
    backend.SetTimeOfDay(10, 0, 0);
    state->inputLine.cells[0] = '\0';
    backend.AtTimeOfDay(10, 30, 0);
    Script(backend, "\r");
    EditLine(*state, 24, formMode);
    EXPECT_TRUE(RemarkTimes().empty()) << state->console.screen().Text();
    EXPECT_EQ(state->navCode, kNavEnter);
  }
}

TEST_F(IdleTimerTest, CodeSetByARemarkIsOverwrittenOnReturn) {
  // Replaces the remark of SetUp by one that carries a code; idleCount stays right, as it is still
  // one remark.
  testing::WriteFile(dir.path() + "wait.enw", testing::Crlf("Off to the menu~~M\n---\n"));
  state->settings.respondDelay = 1;
  backend.SetTimeOfDay(10, 0, 0);
  state->inputLine.cells[0] = '\0';
  backend.AtTimeOfDay(10, 1, 30);
  Script(backend, "ok\r");
  EditLine(*state, 78, 0);
  // The remark is due at 10:00:59, before the keys at 10:01:30, so the code of Enter is set last
  // and is the one the caller sees.
  EXPECT_EQ(state->navCode, kNavEnter);
  EXPECT_EQ(Line(), "ok");
}

}  // namespace
}  // namespace murlo
