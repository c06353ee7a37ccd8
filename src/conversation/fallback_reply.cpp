// Fallback replies and idle remarks: one line, chosen at random among the
// lines that the loader counted before the file's "---" marker, is read into
// row 0 of the response buffer (at most 78 characters; the rest of a longer
// line is dropped) and typed by the reply template interpreter.
//
// The marker itself is never typed: with a count of 0, or with a file that
// has gone since the pack was loaded, a fallback reply is an empty reply (a
// blank and a line end) and an idle remark is left out altogether.
#include "conversation/fallback_reply.h"

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/pack_trace.h"
#include "conversation/reply_template.h"
#include "language/language_pack.h"
#include "screen/colour_pair.h"

namespace murlo {

namespace {

constexpr int kRowLength = kReplyCells - 1;
constexpr int kShownInputLength = kInputCells - 2;  // what the line editor shows again

// A left-out idle remark writes nothing, but the line editor shows the
// unfinished line again at the cursor after every idle remark; putting the
// cursor back where that line begins makes it overwrite itself unchanged.
void ReturnToLineStart(ChatState& state) {
  const ScreenBuffer& screen = state.console.screen();
  int width = screen.windowRight() - screen.windowLeft() + 1;
  int shown = static_cast<int>(TextLength(state.inputLine.cells));
  if (shown > kShownInputLength) shown = kShownInputLength;
  int position = (screen.CursorRow() - 1) * width + (screen.CursorColumn() - 1) - shown;
  if (position >= 0) state.console.MoveCursor(position % width + 1, position / width + 1);
}

}  // namespace

void TypeFallbackReply(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  const LanguagePack& pack = state.languagePack;
  const bool idle = state.idleReply;
  char path[kPathCells];
  int count;
  if (idle) {
    count = pack.idleCount;
    PackFilePath(state, "wait", 'w', path, sizeof path);
  } else if (state.lineKind == 'N') {
    count = pack.statementCount;
    PackFilePath(state, "unknown", 'N', path, sizeof path);
  } else {
    count = pack.questionCount;
    PackFilePath(state, "unknown", 'Q', path, sizeof path);
  }

  TextFile& file = state.dataFile;
  bool opened = count >= 1 && file.OpenRead(path) == 0;
  if (idle && !opened) {
    if (state.trace) state.trace->FallbackChosen(path, 0, count);
    ReturnToLineStart(state);
    return;
  }

  SetColourPair(state, colours.chatterFore, colours.background);
  if (idle) {
    state.console.WriteLineEnd();
    state.console.WriteLineEnd();
  }
  char(&row)[kReplyCells] = state.responseBuffer.rows[0];
  row[0] = '\0';
  int lineNumber = 0;
  if (opened) {
    lineNumber = state.random.Next(count) + 1;
    for (int line = 1; line < lineNumber && !file.AtEnd(); ++line) file.SkipLine();
    int length = file.ReadText(row, kRowLength);
    row[length] = '\0';
    file.Close();
  }
  if (state.trace) state.trace->FallbackChosen(path, lineNumber, count);
  TypeReply(state, 1);
  SetColourPair(state, colours.textFore, colours.background);
  if (idle) {
    LogLine(state, "");
    ReportLogFailure(state);
    state.console.WriteChar(' ');
  }
}

}  // namespace murlo
