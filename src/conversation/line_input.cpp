// Line input: EditLine reads one line into inputLine, echoing it at the
// cursor, and reports why it ended through navCode.
//
// Invariants: inputLine.cells[length] is a NUL whenever a key is awaited, and
// no character is stored past cell `limit` (at most 78), so the conversation
// loop can still append an end mark and its NUL within the 81 cells.
//
// The idle timer runs only in a conversation (chatMode): the wait for a key
// compares the clock with idleDeadline on every pass and has an idle remark
// typed from inside the wait. The deadline is an elapsed-clock value, so it
// holds across the full hour and midnight alike.
#include "conversation/line_input.h"

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/fallback_reply.h"
#include "screen/colour_pair.h"
#include "screen/product.h"

namespace murlo {

namespace {

constexpr int16_t kHighestLimit = 78;
constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int16_t kRateCeiling = 1000;  // PgUp stops adding at this pause
constexpr int16_t kRateStep = 25;

// Minutes of silence before an idle remark. A hand-edited settings file may
// hold less than 1, which would make remarks follow one another without a
// pause while no key can be read; 1 minute is the shortest silence.
int64_t IdleMinutes(const ChatState& state) {
  return state.settings.respondDelay < 1 ? 1 : state.settings.respondDelay;
}

// The clock's elapsed time cut to its whole second: the deadline is kept to
// the second, so a remark is due as soon as the clock shows that second.
int64_t NowToTheSecond(ChatState& state) {
  ClockReading now = state.console.Now();
  return now.elapsedMs - now.hundredths * int64_t{10};
}

void RestoreTextColours(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  SetColourPair(state, colours.textFore, colours.background);
}

// Alt+I: the program, the log state, the reply delay and the typing speed.
void ShowInformationScreen(ChatState& state) {
  Console& console = state.console;
  const ColourScheme& colours = state.settings.colours;
  console.ClearWindow();
  SetColourPair(state, colours.highlightFore, colours.highlightBack);
  console.Write(kInformationTitle);
  console.WriteLineEnd();
  console.Write(kRightsLine);
  console.WriteLineEnd();
  console.WriteLineEnd();
  console.Write(" Log File State...: ");
  console.Write(state.logOn ? "ON" : "OFF");
  console.WriteLineEnd();
  console.Write(" Respond Delay....: ");
  console.WriteNumber(state.settings.respondDelay);
  console.Write(" min.");
  console.WriteLineEnd();
  console.Write(" Type rate........: ");
  console.WriteNumber(state.settings.typeRate);
  console.WriteLineEnd();
  console.WriteLineEnd();
  console.Write(" Press a key...");
  state.console.WaitForKeyPress();
  RestoreTextColours(state);
}

// Alt+L: switches the log; switching it on appends a header block, or says
// on the notice's line that the log cannot be written.
void SwitchLog(ChatState& state) {
  Console& console = state.console;
  const ColourScheme& colours = state.settings.colours;
  if (state.logOn) {
    state.logOn = false;
    console.WriteLineEnd();
    SetColourPair(state, colours.highlightFore, colours.highlightBack);
    console.Write(" Log File: OFF,  Press a key...");
  } else {
    state.logOn = true;
    StartLog(state);
    console.WriteLineEnd();
    if (!state.logOn) {  // the header could not be written
      ReportLogFailure(state);
      return;
    }
    SetColourPair(state, colours.highlightFore, colours.highlightBack);
    console.Write(" Log File: ON,  Press a key...");
  }
  console.WriteLineEnd();
  state.console.WaitForKeyPress();
  RestoreTextColours(state);
}

// Shows the text already in the line (at most limit + 1 characters of it) and
// leaves length at its end; an empty line is cleared throughout.
void ShowLine(ChatState& state, int16_t limit) {
  InputLine& line = state.inputLine;
  if (line.cells[0] == '\0') {
    ClearText(line.cells);
    line.length = 0;
    return;
  }
  int16_t length = 0;
  while (length <= limit && line.cells[length] != '\0') {
    state.console.WriteChar(static_cast<uint8_t>(line.cells[length]));
    ++length;
  }
  line.cells[length] = '\0';  // a longer text is cut where its display ended
  line.length = length;
}

// What an extended key does; returns true when it ends EditLine.
bool HandleExtendedKey(ChatState& state, uint8_t scanCode, bool formMode) {
  if (formMode) {
    if (scanCode == scan::kUp) {
      state.navCode = kNavUp;
      return true;
    }
    if (scanCode == scan::kDown) {
      state.navCode = kNavDown;
      return true;
    }
    return false;
  }
  if (!state.chatMode) return false;
  Settings& settings = state.settings;
  switch (scanCode) {
    case scan::kAltI:
      ShowInformationScreen(state);
      state.navCode = kNavClear;
      return true;
    case scan::kAltL:
      SwitchLog(state);
      state.navCode = kNavClear;
      return true;
    case scan::kAltC:
      state.navCode = kNavClear;
      return true;
    case scan::kAltM:
      state.navCode = kNavMainMenu;
      return true;
    case scan::kPageUp:
      if (settings.typeRate < kRateCeiling) settings.typeRate += kRateStep;
      return false;
    case scan::kPageDown:
      if (settings.typeRate > 0) {
        settings.typeRate -= kRateStep;
        if (settings.typeRate < 0) settings.typeRate = 0;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

void EditLine(ChatState& state, int16_t limit, uint8_t formMode) {
  Console& console = state.console;
  InputLine& line = state.inputLine;
  const bool form = formMode == 1;
  if (limit > kHighestLimit) limit = kHighestLimit;
  if (limit < -1) limit = -1;  // takes no character, like -1

  for (;;) {  // one pass per silence period: entry, then after each idle remark
    ShowLine(state, limit);
    state.idleDeadline = NowToTheSecond(state) + IdleMinutes(state) * kMsPerMinute - kMsPerSecond;

    bool idleRemarkDue = false;
    while (!idleRemarkDue) {
      if (state.chatMode && console.Now().elapsedMs >= state.idleDeadline) {
        idleRemarkDue = true;
        continue;
      }
      if (!console.KeyPressed()) continue;

      uint8_t key = console.ReadKey();
      // Any key, even one that does nothing, ends the silence.
      state.idleDeadline = NowToTheSecond(state) + IdleMinutes(state) * kMsPerMinute;

      if (key == 0) {
        if (HandleExtendedKey(state, console.ReadKey(), form)) return;
      } else if (key == 13 || key == 27) {
        state.navCode = key;
        return;
      } else if (key == 8) {
        if (line.length > 0) {
          console.Write("\b \b");
          --line.length;
          line.cells[line.length] = '\0';
        }
      } else if (key >= 32) {
        if (line.length <= limit) {
          line.cells[line.length] = static_cast<char>(key);
          console.WriteChar(key);
          ++line.length;
          line.cells[line.length] = '\0';
        }
      }
      // Any other control code is ignored.
    }

    // The remark is written below the unfinished line, which the next pass
    // shows again after it.
    state.idleReply = true;
    TypeFallbackReply(state);
  }
}

}  // namespace murlo
