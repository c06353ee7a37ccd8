// The console backend for a real terminal, through ncursesw: the only code
// that knows curses. It draws the screen buffer (changed rows only, CP437
// glyphs as Unicode, the 16 DOS colours on what the terminal has), decodes
// keys, waits without spending CPU, reads the real clock, and hands the
// terminal back as it found it on every way out, signals included.
//
// A terminal smaller than 80 x 25 shows a one-line notice instead of the
// screen, and the program waits there until the terminal is large enough;
// keys typed meanwhile are dropped, since the person cannot see what they
// would act on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"

struct screen;  // ncurses' SCREEN

namespace murlo {

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend() = default;
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Takes over the terminal on standard input and output. False, with a
  // one-line reason in `problem`, when they are not a usable terminal.
  bool Open(std::string& problem);
  // Gives the terminal back, then prints the last screen's text so that it
  // stays readable after the program (the alternate screen would hide it).
  void Close(const ScreenBuffer& screen);

  void Present(ScreenBuffer& screen) override;
  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  void Delay(int milliseconds) override;
  ClockReading ReadClock() override;

 private:
  enum class ColourMode { kNone, kEight, kSixteen };

  void SetUpColours();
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
// 1 down to the last non-blank row or the cursor row, whichever is lower,
// each trimmed of trailing blanks, as UTF-8 lines; a blank last row is left
// for the shell's prompt.
std::string ScreenTextForExit(const ScreenBuffer& screen);

}  // namespace murlo
