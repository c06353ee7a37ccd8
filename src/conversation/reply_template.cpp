// The reply template interpreter: picks one candidate row at random and
// types it in the chatter's colour, character by character with the typing
// delay, expanding its codes and echoing what it types to the log.
//
// Invariants: a row is read only up to its first NUL and never past its 78th
// character, so a row that fills its cells ends there; the walk's position
// never passes that end. Phrases are typed up to their NUL, at most 25
// characters. The bar text holds a bar, the characters from the bar code on
// and a closing bar, NUL-terminated (at most 80 cells).
//
// After the bar code nothing is typed or acted on: "#", "*" and "~" codes are
// recorded literally into the bar text like every other character.
#include "conversation/reply_template.h"

#include <string_view>

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/pack_trace.h"
#include "screen/colour_pair.h"
#include "screen/leave_program.h"

namespace murlo {

namespace {

constexpr int kRowLength = kReplyCells - 1;  // 78 characters
constexpr int kPhraseLength = 25;
constexpr int kLoggedInputLength = 79;

// How the walk ended.
enum class WalkEnd { kRowDone, kReturnAtOnce };

class ReplyTyper {
 public:
  ReplyTyper(ChatState& state, const char (&row)[kReplyCells])
      : state_(state), row_(row), length_(static_cast<int>(TextLength(row))) {
    if (length_ > kRowLength) length_ = kRowLength;
  }

  WalkEnd Walk();

 private:
  // The row's character at `position`, NUL at and after its end.
  char At(int position) const { return position < length_ ? row_[position] : '\0'; }
  bool Done(int position) const { return position >= length_; }

  void Wait() { state_.console.Delay(state_.settings.typeRate); }
  // Typing one character: the screen, the log, the wait. The log and the
  // wait are not called when they would do nothing (no log, no watcher, no
  // delay): at typing delay 0 that is most of a character's cost.
  void TypeChar(char c) {
    state_.console.WriteChar(static_cast<uint8_t>(c));
    if (Logged()) LogText(state_, std::string_view(&c, 1));
    if (state_.settings.typeRate > 0) Wait();
  }
  bool Logged() const { return state_.logOn || state_.trace != nullptr; }
  // Types the row's plain characters from `p` on (the first one whatever it
  // is, then up to the next code character or the row's end) and leaves p on
  // the last one typed. With no delay and nothing logging, a character
  // typed alone would only be written: the run goes to the screen at once.
  void TypeRun(int& p) {
    if (state_.settings.typeRate > 0 || Logged()) {
      TypeChar(row_[p]);
      return;
    }
    int end = p + 1;
    while (!Done(end) && !IsCode(row_[end])) ++end;
    state_.console.Write(std::string_view(row_ + p, static_cast<std::size_t>(end - p)));
    p = end - 1;
  }
  static bool IsCode(char c) { return c == '|' || c == '#' || c == '*' || c == '~'; }
  template <std::size_t N>
  void TypePhrase(const char (&cells)[N]) {
    std::string_view phrase = TextView(cells).substr(0, kPhraseLength);
    for (char c : phrase) TypeChar(c);
  }
  // A number written in one piece, on the screen only.
  void WriteNumber(long number) { state_.console.WriteNumber(number); }

  // Handles the code whose "~" stands at `p`; leaves p on the code's last
  // consumed character. Returns false when the reply ends at once (the menu
  // and clear codes).
  bool Code(int& p);
  void DateCode(int& p);
  void TimeCode(int& p);
  bool ControlCode(int& p);
  // Tells a watching tool that the "~" at `tilde` began a code that does nothing.
  void UnknownCode(int tilde) {
    if (state_.trace) state_.trace->UnknownCode(tilde);
  }

  const UserRecord& User() const {
    static const UserRecord kNobody{};
    const UserTable& table = state_.userTable;
    return table.currentUser < kMaxUsers ? table.users[table.currentUser] : kNobody;
  }

  ChatState& state_;
  const char (&row_)[kReplyCells];
  int length_;
};

WalkEnd ReplyTyper::Walk() {
  CaptureSlots& captures = state_.captureSlots;
  int p = 0;
  int b = 0;
  if (At(0) == '^') p = 2;  // the sex prefix is never typed
  while (!Done(p)) {
    char c = row_[p];
    if (c == '|') {  // bar code: the bar text is recorded afresh
      state_.barMode = true;
      ClearText(captures.barText);
      b = 0;
    }
    if (state_.barMode) {
      captures.barText[b] = c;
      ++b;
      captures.barText[b] = '|';
      ++p;
      continue;
    }
    if (c == '#') {
      ++p;
      char slot = At(p);
      TypePhrase(captures.numbered[slot >= '0' && slot <= '9' ? slot - '0' : 0]);
      if (Done(p)) break;
      ++p;
      if (Done(p)) break;
      c = row_[p];
    }
    if (c == '*') {
      TypePhrase(captures.starPhrase);
      ++p;
      if (Done(p)) break;
      c = row_[p];
    }
    // A character right after an expansion lands here: only "~" still acts.
    if (c == '~') {
      if (!Code(p)) return WalkEnd::kReturnAtOnce;
    } else {
      TypeRun(p);
    }
    ++p;
  }
  return WalkEnd::kRowDone;
}

bool ReplyTyper::Code(int& p) {
  const int tilde = p;
  ++p;
  const UserRecord& user = User();
  switch (UpperCase(At(p))) {
    case 'F':
      TypePhrase(user.firstName);
      break;
    case 'L':
      TypePhrase(user.lastName);
      break;
    case 'C':
      TypePhrase(user.chatterName);
      break;
    case 'P':
      TypePhrase(user.city);
      break;
    case 'A':
      WriteNumber(user.age);
      LogNumber(state_, user.age);  // the rest of the reply goes on a new log line
      Wait();
      break;
    case 'D':
      DateCode(p);
      break;
    case 'M': {
      int month = state_.console.Now().month;
      if (month >= 1 && month <= 12) TypePhrase(state_.languagePack.monthNames[month]);
      break;
    }
    case 'T':
      TimeCode(p);
      break;
    case '~':
      return ControlCode(p);
    default:  // an unknown code (or the row's end) types nothing
      UnknownCode(tilde);
      break;
  }
  return true;
}

void ReplyTyper::DateCode(int& p) {
  ++p;
  ClockReading now = state_.console.Now();
  switch (UpperCase(At(p))) {
    case 'Y':
      WriteNumber(now.year);
      break;
    case 'M':
      WriteNumber(now.month);
      break;
    case 'D':
      WriteNumber(now.day);
      break;
    case 'W':
      if (now.dayOfWeek >= 0 && now.dayOfWeek <= 6)
        TypePhrase(state_.languagePack.weekdayNames[now.dayOfWeek]);
      break;
    default:
      UnknownCode(p - 2);
      --p;  // the letter after the D is an ordinary position
      break;
  }
}

void ReplyTyper::TimeCode(int& p) {
  ++p;
  ClockReading now = state_.console.Now();
  switch (UpperCase(At(p))) {
    case 'H':
      WriteNumber(now.hour);
      break;
    case 'M':
      WriteNumber(now.minute);
      break;
    case 'S':
      WriteNumber(now.second);
      break;
    default: {  // the full time; the character after the T is an ordinary position
      Console& console = state_.console;
      WriteNumber(now.hour);
      console.WriteChar(':');
      Wait();
      if (now.minute < 10) console.WriteChar('0');
      Wait();
      WriteNumber(now.minute);
      console.WriteChar('.');
      Wait();
      if (now.second < 10) console.WriteChar('0');
      Wait();
      WriteNumber(now.second);
      --p;
      break;
    }
  }
  Wait();
  LogText(state_, "**");  // the log shows where a time stood, not the time
}

bool ReplyTyper::ControlCode(int& p) {
  ++p;
  switch (UpperCase(At(p))) {
    case 'Q':
      FinishLog(state_);  // the log keeps the reply as a whole line
      LeaveProgram(state_);
    case 'M':
      state_.navCode = kNavMainMenu;
      return false;
    case 'C':
      state_.navCode = kNavClear;
      return false;
    case 'W':
      state_.console.WaitForKeyPress();
      break;
    default:  // "~~" and any other character: all three consumed
      UnknownCode(p - 2);
      break;
  }
  return true;
}

}  // namespace

void TypeReply(ChatState& state, int16_t candidateCount) {
  state.barMode = false;
  ClearText(state.captureSlots.barText);

  if (state.logOn) {
    const char* line = state.inputLine.cells;
    std::size_t length = 0;
    while (length < kLoggedInputLength && line[length] != '\0') ++length;
    LogPersonLine(state, std::string_view(line, length));
  }

  int count = candidateCount < 1 ? 1 : candidateCount;
  if (count > kReplyRows) count = kReplyRows;
  state.random.Seed(SeedFromTimeOfDay(state.console.Now()));
  int chosen = state.random.Next(count);
  if (state.trace) state.trace->ReplyChosen(count, chosen);

  const ColourScheme& colours = state.settings.colours;
  state.console.WriteChar(' ');
  LogText(state, "  ");
  SetColourPair(state, colours.chatterFore, colours.background);

  ReplyTyper typer(state, state.responseBuffer.rows[chosen]);
  if (typer.Walk() == WalkEnd::kReturnAtOnce) return;  // colours stay, no line end

  SetColourPair(state, colours.textFore, colours.background);
  state.console.WriteLineEnd();
}

}  // namespace murlo
