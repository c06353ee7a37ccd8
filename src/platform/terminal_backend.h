// The console backend for a real terminal, through ncursesw: the only code
// that knows curses. It draws the screen buffer (changed rows only, CP437
// glyphs in the locale's character set as terminal_charset.h gives them, the
// 16 DOS colours on what the terminal has), decodes keys, waits without
// spending CPU, reads the real clock, and hands the terminal back as it found
// it on every way out, signals included.
//
// A terminal smaller than 80 x 25 shows a one-line notice instead of the
// screen, and the program waits there until the terminal is large enough;
// keys typed meanwhile are dropped, since the person cannot see what they
// would act on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_charset.h"

struct screen;  // ncurses' SCREEN

namespace murlo {

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend() = default;
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Takes over the terminal on standard input and output. False, with a
  // one-line reason in `problem`, when they are not a usable terminal: not a
  // terminal at all, a type terminfo does not know, or one that cannot place
  // the cursor (TERM=dumb). NO_COLOR set and not empty: attributes only.
  bool Open(std::string& problem);
  // Gives the terminal back, so that the shell's screen comes back as it was.
  // With `keep`, that screen's text is printed after it, for a message the
  // person must read (the alternate screen would hide it). `notes` (whole
  // lines) go to standard error after that, on a line of their own, with
  // their control characters shown as "?" (they name files from data files).
  void Close(const ScreenBuffer* keep = nullptr, std::string_view notes = {});

  void Present(ScreenBuffer& screen) override;
  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  void Delay(int milliseconds) override;
  ClockReading ReadClock() override;

 private:
  enum class ColourMode { kNone, kEight, kSixteen };

  void SetUpColours(bool colours);
  void Draw(ScreenBuffer& screen, uint32_t rows);
  // Compares the terminal's size with what curses knows; true when it changed.
  bool UpdateSize();
  bool TooSmall() const;
  void ShowNotice();
  void WaitUntilLargeEnough();
  // Feeds the decoder with what the terminal has sent, without waiting.
  void ReadInput();
  // Blocks in poll() until input, a signal or `milliseconds` pass; true on
  // input. A terminal that is gone ends the program as SIGHUP does.
  bool WaitForInput(int milliseconds);
  void HonourEndSignal();
  // After SIGCONT: the terminal modes set again, the next draw a whole one.
  void Resume();

  ::screen* terminal_ = nullptr;
  ScreenBuffer* lastScreen_ = nullptr;
  KeyDecoder decoder_;
  TerminalCharset charset_;
  ColourMode colourMode_ = ColourMode::kNone;
  int rows_ = 0, columns_ = 0;
  bool fullRedraw_ = true;
  bool noticeShown_ = false;
  int cursorColumn_ = 0, cursorRow_ = 0;
  int bellCount_ = 0;
  // Curses attributes and colour pair of each attribute byte, set when the terminal opens.
  uint32_t styleAttributes_[256] = {};
  short stylePairs_[256] = {};
  int64_t localOffsetMs_ = 0;  // local time minus UTC when the terminal was opened
};

// The screen's text as the terminal keeps it after the program ends: rows
// 1 down to the cursor row, where the message the person must read ends
// (below it stand only the frame's help bar and stale rows), each trimmed of
// trailing blanks, as UTF-8 lines. A blank cursor row is left for what
// follows; row 25 gets no line end, which would scroll the copy up a row.
std::string ScreenTextForExit(const ScreenBuffer& screen,
                              const TerminalCharset& charset = TerminalCharset());

}  // namespace murlo
