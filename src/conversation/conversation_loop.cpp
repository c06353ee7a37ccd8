// The conversation loop: reads the person's lines and has each answered by at
// most one reply, tried in a fixed order: the current topic's reply file, the
// general reply file "Resource", then a fallback line.
//
// Every answered line ends in an end mark (".", "?" or "!") followed by a NUL:
// a line of 79 characters gets its mark in cell 79 and the NUL in cell 80.
// After a reply with a bar code (barMode), continuation blocks are looked for
// first, then ordinary blocks.
#include "conversation/conversation_loop.h"

#include <string_view>

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/fallback_reply.h"
#include "conversation/line_input.h"
#include "conversation/match_line.h"
#include "conversation/reply_matching.h"
#include "conversation/topic_detection.h"
#include "screen/colour_pair.h"

namespace murlo {

namespace {

constexpr int16_t kLineLimit = 78;  // 79 typed characters

bool IsEndMark(char c) {
  return c == '.' || c == '?' || c == '!';
}

// Clears the work window in the text colours and writes the blank with which
// every line of the person begins.
void ClearWorkWindow(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  SetColourPair(state, colours.textFore, colours.background);
  state.console.ClearWindow();
  state.console.Write(" ");
}

// Searches one reply file unless a reply has been typed already.
void SearchUnlessFound(ChatState& state, std::string_view baseName, const MatchLine& line) {
  if (state.replyFound) return;
  AssignText(state.replyFileName, baseName);
  SearchReplyFile(state, line);
}

// Searches the current topic's reply file, then the general one. Without a
// usable topic row (an empty topic table) only the general file is searched:
// row 0 is then the table's marker row and names no file.
void SearchTopicThenGeneral(ChatState& state, const MatchLine& line) {
  const LanguagePack& pack = state.languagePack;
  if (state.currentTopic >= 0 && state.currentTopic <= pack.lastTopic &&
      state.currentTopic < kTopicRows) {
    SearchUnlessFound(state, TextView(pack.topics[state.currentTopic].fileName), line);
  }
  SearchUnlessFound(state, "Resource", line);
}

}  // namespace

void FinishLine(ChatState& state) {
  InputLine& line = state.inputLine;
  if (line.length == 0 || !IsEndMark(line.cells[line.length - 1])) {
    line.cells[line.length] = '.';
    ++line.length;
    line.cells[line.length] = '\0';
  }
  state.lineKind = line.cells[line.length - 1] == '?' ? 'Q' : 'N';
}

void AnswerLine(ChatState& state) {
  // The line is prepared once for every matcher that reads it.
  MatchLine line;
  PrepareMatchLine(state, line);
  DetectTopic(state, line);
  state.replyFound = false;
  if (state.barMode) {
    SearchTopicThenGeneral(state, line);  // continuation blocks of the last reply
    state.barMode = false;
  }
  SearchTopicThenGeneral(state, line);  // ordinary blocks
  if (!state.replyFound) {
    state.idleReply = false;
    TypeFallbackReply(state);
  }
  LogLine(state, "");
  // Below the reply, before the person's next line begins.
  ReportLogFailure(state);
}

void RunConversation(ChatState& state) {
  Console& console = state.console;
  InputLine& line = state.inputLine;
  state.chatMode = true;
  console.Write(" ");

  for (;;) {
    line.cells[0] = '\0';
    for (;;) {
      EditLine(state, kLineLimit, 0);
      if (state.navCode == kNavMainMenu) return;
      if (state.navCode != kNavClear) break;
      ClearWorkWindow(state);  // the unfinished line comes back on its first row
    }

    FinishLine(state);
    console.WriteLineEnd();

    // A line that is only its end mark, or begins with ".", is not answered.
    if (line.cells[0] != '.' && state.navCode == kNavEnter) {
      AnswerLine(state);
      // A reply's clear code: the work window is cleared as Alt+C clears it.
      if (state.navCode == kNavClear) {
        const ColourScheme& colours = state.settings.colours;
        SetColourPair(state, colours.textFore, colours.background);
        console.ClearWindow();
      }
    }

    console.Write(" ");
    if (state.navCode == kNavMainMenu) return;
    if (state.navCode == kNavEscape) break;
  }
  state.navCode = kNavLeft;
}

}  // namespace murlo
