// The ncursesw terminal backend (see terminal_backend.h).
//
// Signals: SIGINT is the break key and only sets flags; SIGTERM, SIGHUP and
// SIGQUIT are noted by the handler and acted on at the next draw or wait,
// where the terminal is restored and the signal raised again with its default
// action. A second such signal before that restores the terminal modes at
// once from the handler (tcsetattr is safe there) and ends the program. A
// terminal that is gone (hung up, at end of input, or failing) ends the
// program as SIGHUP does. SIGCONT (after a stop from outside, which no
// handler sees) sets the terminal modes again and redraws the whole screen.
#include "platform/terminal_backend.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/cp437.h"

namespace murlo {

namespace {

constexpr int kIdlePollMs = 20;        // a key test blocks this long when no key is pending
constexpr int kReadSliceMs = 100;      // a blocked key read looks at the flags this often
constexpr int kCursesEscDelayMs = 30;  // ncurses' own wait for the rest of a sequence

// Signal state: the only globals, as handlers can reach nothing else.
volatile std::sig_atomic_t breakSeen = 0;  // sticky: once set, draws never block
volatile std::sig_atomic_t continued = 0;  // SIGCONT since the last draw
struct termios savedModes;
bool savedModesValid = false;

void OnBreak(int) {
  RequestBreak();
  breakSeen = 1;
}

void OnEndSignal(int signalNumber) {
  if (EndSignalPending() != 0) {
    if (savedModesValid) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    return;
  }
  NoteEndSignal(signalNumber);
}

void OnContinue(int) { continued = 1; }

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

void InstallHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked poll() returns at once
  sigaction(signalNumber, &action, nullptr);
}

int64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// DOS colour order (black, blue, green, cyan, red, magenta, brown, light grey)
// to the terminal's (ANSI) order.
constexpr short kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

bool IsPlainCLocale() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

}  // namespace

TerminalBackend::~TerminalBackend() {
  if (terminal_ != nullptr) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
  }
}

bool TerminalBackend::Open(std::string& problem) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    problem = "murlo: this program needs a terminal (standard input and output must both be one).";
    return false;
  }
  // The screen and the keys are in the locale's character set. A terminal
  // left in the C locale is nearly always a UTF-8 one today, so C means
  // C.UTF-8 there rather than ASCII; any other set is taken at its word.
  std::setlocale(LC_ALL, "");
  if (!IsUtf8Locale() && IsPlainCLocale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  charset_ = IsUtf8Locale() ? TerminalCharset() : TerminalCharset(LocaleHolds);

  const char* type = std::getenv("TERM");
  const std::string typeText = std::string("TERM=") + (type ? type : "");
  savedModesValid = tcgetattr(STDIN_FILENO, &savedModes) == 0;
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    problem = "murlo: cannot use this terminal (" + typeText + ").";
    return false;
  }
  set_term(terminal_);
  // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
  const char* cursorAddress = tigetstr("cup");
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    problem = "murlo: this terminal cannot place the cursor (" + typeText +
              "); Murlo needs a full-screen terminal.";
    return false;
  }
  cbreak();  // keeps Ctrl-C as SIGINT: the break key
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kCursesEscDelayMs);
  curs_set(1);
  // The NO_COLOR convention: set and not empty, the screen shows attributes only.
  const char* noColour = std::getenv("NO_COLOR");
  SetUpColours(noColour == nullptr || noColour[0] == '\0');

  InstallHandler(SIGINT, OnBreak);
  for (int signalNumber : kEndSignals) InstallHandler(signalNumber, OnEndSignal);
  InstallHandler(SIGCONT, OnContinue);

  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  localOffsetMs_ = int64_t{local.tm_gmtoff} * 1000;

  UpdateSize();
  fullRedraw_ = true;
  return true;
}

// Pairs are numbered by background and foreground, with light grey on black
// swapped into pair 0 (the terminal's default pair, set here): 8 x 8 colours
// then fit the 64 pairs that many 8-colour terminals have.
void TerminalBackend::SetUpColours(bool colours) {
  colourMode_ = ColourMode::kNone;
  if (colours && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 8 * 16)
      colourMode_ = ColourMode::kSixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8)
      colourMode_ = ColourMode::kEight;
  }
  if (colourMode_ != ColourMode::kNone) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 7;
    attr_t attributes = (attribute & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    switch (colourMode_) {
      case ColourMode::kSixteen:
        pair = static_cast<short>((background * 16 + foreground) ^ 7);
        if (pair != 0)
          init_pair(pair, static_cast<short>(kDosToCurses[foreground & 7] + (foreground & 8)),
                    kDosToCurses[background]);
        break;
      case ColourMode::kEight:
        pair = static_cast<short>((background * 8 + (foreground & 7)) ^ 7);
        if (pair != 0) init_pair(pair, kDosToCurses[foreground & 7], kDosToCurses[background]);
        if (foreground & 8) attributes |= A_BOLD;
        break;
      case ColourMode::kNone:
        if (background != 0) attributes |= A_REVERSE;
        if (foreground & 8) attributes |= A_BOLD;
        break;
    }
    styleAttributes_[attribute] = static_cast<uint32_t>(attributes);
    stylePairs_[attribute] = pair;
  }
}

void TerminalBackend::Close(const ScreenBuffer* keep, std::string_view notes) {
  if (terminal_ != nullptr) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    std::signal(SIGINT, SIG_DFL);
    for (int signalNumber : kEndSignals) std::signal(signalNumber, SIG_DFL);
    std::signal(SIGCONT, SIG_DFL);
  }
  if (keep != nullptr) {
    std::string text = ScreenTextForExit(*keep, charset_);
    if (!notes.empty() && !text.empty() && text.back() != '\n') text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::fflush(stdout);
  const std::string shown = charset_.Printable(notes);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void TerminalBackend::HonourEndSignal() {
  const int signalNumber = EndSignalPending();
  if (signalNumber == 0) return;
  Close();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

bool TerminalBackend::UpdateSize() {
  struct winsize size;
  int rows = LINES, columns = COLS;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  if (rows != LINES || columns != COLS) resizeterm(rows, columns);
  const bool changed = rows != rows_ || columns != columns_;
  rows_ = rows;
  columns_ = columns;
  if (changed) fullRedraw_ = true;
  return changed;
}

bool TerminalBackend::TooSmall() const {
  return rows_ < ScreenBuffer::kRows || columns_ < ScreenBuffer::kColumns;
}

void TerminalBackend::ShowNotice() {
  char notice[120];
  std::snprintf(notice, sizeof notice, "Murlo needs %d x %d or more (this terminal is %d x %d).",
                ScreenBuffer::kColumns, ScreenBuffer::kRows, columns_, rows_);
  attrset(A_NORMAL);
  erase();
  mvaddnstr(0, 0, notice, std::max(columns_ - 1, 1));
  refresh();
  noticeShown_ = true;
  fullRedraw_ = true;
}

void TerminalBackend::WaitUntilLargeEnough() {
  while (TooSmall() && breakSeen == 0 && EndSignalPending() == 0) {
    ShowNotice();
    WaitForInput(kReadSliceMs);
    wint_t key;
    while (get_wch(&key) != ERR) {
      // Dropped: the person cannot see what these keys would act on.
    }
    UpdateSize();
  }
  decoder_.Discard();
  HonourEndSignal();
}

void TerminalBackend::Resume() {
  continued = 0;
  // Whoever had the terminal meanwhile may have left it in line mode with
  // echo and the keypad in its other mode, and drawn over the screen.
  reset_prog_mode();
  keypad(stdscr, FALSE);
  keypad(stdscr, TRUE);
  clearok(curscr, TRUE);
  decoder_.Discard();
  fullRedraw_ = true;
}

void TerminalBackend::Present(ScreenBuffer& screen) {
  if (terminal_ == nullptr) return;
  HonourEndSignal();
  if (continued != 0) Resume();
  lastScreen_ = &screen;
  UpdateSize();
  if (TooSmall()) {
    if (breakSeen != 0) {
      if (!noticeShown_) ShowNotice();
      return;
    }
    WaitUntilLargeEnough();
    if (TooSmall()) return;
  }
  uint32_t rows = screen.dirtyRows();
  if (fullRedraw_) {
    erase();
    rows = (1u << ScreenBuffer::kRows) - 1;
    fullRedraw_ = false;
    noticeShown_ = false;
  }
  const int column = std::clamp(screen.ScreenCursorColumn(), 1, ScreenBuffer::kColumns);
  const int row = std::clamp(screen.ScreenCursorRow(), 1, ScreenBuffer::kRows);
  const bool bell = screen.bellCount() != bellCount_;
  if (rows == 0 && column == cursorColumn_ && row == cursorRow_ && !bell) return;
  Draw(screen, rows);
  move(row - 1, column - 1);
  cursorColumn_ = column;
  cursorRow_ = row;
  refresh();
  if (bell) {
    beep();  // bells written since the last draw sound as one
    bellCount_ = screen.bellCount();
  }
  screen.MarkPresented();
}

void TerminalBackend::Draw(ScreenBuffer& screen, uint32_t rows) {
  cchar_t cells[ScreenBuffer::kColumns];
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    if ((rows & (1u << (row - 1))) == 0) continue;
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      const GlyphForm& form = charset_.Form(cell.character);
      wchar_t glyph[2] = {static_cast<wchar_t>(form.character), L'\0'};
      attr_t attributes = static_cast<attr_t>(styleAttributes_[cell.attribute]);
      if (form.character == 0) {
        // Where the terminal has no line drawing, ncurses' own fallback
        // lacks the alternate-set bit, and the stand-in does better.
        const chtype lineDrawing = form.lineDrawing != 0 ? NCURSES_ACS(form.lineDrawing) : 0;
        if ((lineDrawing & A_ALTCHARSET) != 0) {
          glyph[0] = static_cast<wchar_t>(lineDrawing & A_CHARTEXT);
          attributes |= A_ALTCHARSET;
        } else {
          glyph[0] = static_cast<wchar_t>(form.standIn);
        }
      }
      setcchar(&cells[column - 1], glyph, attributes, stylePairs_[cell.attribute], nullptr);
    }
    // Unlike adding characters one by one, this never scrolls at the bottom-right cell.
    mvadd_wchnstr(row - 1, 0, cells, ScreenBuffer::kColumns);
  }
}

void TerminalBackend::ReadInput() {
  wint_t key;
  int kind;
  bool resized = false;
  while (!decoder_.HasByte() && (kind = get_wch(&key)) != ERR) {
    const int64_t now = MonotonicMs();
    if (kind == KEY_CODE_YES) {
      if (key == KEY_RESIZE) {
        resized = true;
        continue;
      }
      const char* name = keyname(static_cast<int>(key));
      if (name != nullptr) decoder_.FeedKey(name, now);
    } else {
      decoder_.FeedCharacter(static_cast<char32_t>(key), now);
    }
  }
  decoder_.Tick(MonotonicMs());
  if (resized && lastScreen_ != nullptr) {
    fullRedraw_ = true;
    Present(*lastScreen_);
  }
}

bool TerminalBackend::WaitForInput(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // EINTR: a signal; the callers look at the flags.
  if (poll(&input, 1, std::max(milliseconds, 0)) <= 0) return false;
  // A hang-up, an error, or readable with no byte to read (end of input):
  // the terminal is gone, and polling it again would return at once, for ever.
  int pending = 0;
  const bool gone = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
                    ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 || pending == 0;
  if (gone) {
    NoteEndSignal(SIGHUP);
    HonourEndSignal();
  }
  return true;
}

bool TerminalBackend::KeyWaiting() {
  if (terminal_ == nullptr) return false;
  // The console has just presented the screen; polling loops call this often.
  HonourEndSignal();
  ReadInput();
  if (decoder_.HasByte()) return true;
  int wait = kIdlePollMs;
  if (decoder_.EscapePending())
    wait =
        static_cast<int>(std::clamp<int64_t>(decoder_.EscapeDeadline() - MonotonicMs(), 0, wait));
  if (WaitForInput(wait) || decoder_.EscapePending()) ReadInput();
  return decoder_.HasByte();
}

uint8_t TerminalBackend::ReadKeyByte() {
  if (terminal_ == nullptr) return 27;
  if (lastScreen_ != nullptr) Present(*lastScreen_);
  for (;;) {
    HonourEndSignal();
    ReadInput();
    if (decoder_.HasByte()) return decoder_.TakeByte();
    if (BreakRequested()) return 27;  // the console ends the program before this counts
    int wait = kReadSliceMs;
    if (decoder_.EscapePending())
      wait =
          static_cast<int>(std::clamp<int64_t>(decoder_.EscapeDeadline() - MonotonicMs(), 0, wait));
    WaitForInput(wait);
    // A resize interrupts the wait; redraw at once.
    if (lastScreen_ != nullptr) Present(*lastScreen_);
  }
}

void TerminalBackend::Delay(int milliseconds) {
  if (terminal_ != nullptr && lastScreen_ != nullptr) Present(*lastScreen_);
  const int64_t deadline = MonotonicMs() + milliseconds;
  for (int64_t now = MonotonicMs(); now < deadline; now = MonotonicMs()) {
    HonourEndSignal();
    if (BreakRequested()) return;
    poll(nullptr, 0, static_cast<int>(deadline - now));
    if (terminal_ != nullptr && lastScreen_ != nullptr) Present(*lastScreen_);
  }
}

// The local calendar from the real-time clock. `elapsedMs` is local time in
// milliseconds since 1970, with the UTC offset fixed when the terminal opened:
// it agrees with the time of day to the hundredth (callers cut it to the
// second with `hundredths`), runs on across midnight, and does not jump by an
// hour when summer time starts or ends while the program runs.
ClockReading TerminalBackend::ReadClock() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.dayOfWeek = local.tm_wday;
  reading.hour = local.tm_hour;
  reading.minute = local.tm_min;
  reading.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  reading.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  reading.elapsedMs = int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000 + localOffsetMs_;
  return reading;
}

std::string ScreenTextForExit(const ScreenBuffer& screen, const TerminalCharset& charset) {
  const int lastRow = screen.ScreenCursorRow();
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    int end = ScreenBuffer::kColumns;
    while (end >= 1 && Cp437ToUnicode(screen.At(end, row).character) == U' ') --end;
    for (int column = 1; column <= end; ++column)
      charset.AppendText(out, screen.At(column, row).character);
    if (row < lastRow || (end >= 1 && row < ScreenBuffer::kRows)) out += '\n';
  }
  return out;
}

}  // namespace murlo
