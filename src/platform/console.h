// src/platform: the bottom layer; it includes nothing of the program above it.
//
// The platform services that every other folder calls: the 80 x 25 text
// console, the calendar clock and the program's exits.
//
// All DOS text-console behaviour (window, cursor, wrap, scroll, attributes)
// lives in ScreenBuffer, once. A ConsoleBackend only shows that buffer and
// supplies keys, delays and the clock: the terminal backend (ncurses) for the
// program, the memory backend (scripted keys, virtual clock) for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace murlo {

// One screen cell: a CP437 byte and its attribute (bit 7 blink, bits 4-6
// background, bits 0-3 foreground).
struct Cell {
  uint8_t character;
  uint8_t attribute;
};

class ScreenBuffer {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenBuffer();

  // Window in screen coordinates from 1. Invalid rectangles are ignored.
  // Later positions are relative to it; the cursor goes to its top-left.
  void SetWindow(int left, int top, int right, int bottom);
  // Fills the window with blanks in the current attribute; cursor top-left.
  void ClearWindow();
  // Blanks from the cursor to the window's right edge; the cursor stays.
  void ClearToEndOfLine();
  // Column and row relative to the window, from 1; positions outside it are ignored.
  void MoveCursor(int column, int row);

  void SetAttribute(uint8_t attribute) { attribute_ = attribute; }
  uint8_t attribute() const { return attribute_; }

  // CR, LF, backspace and bell are acted on; every other byte shows as its
  // glyph. Output wraps at the window's right edge and scrolls the window at
  // its last row.
  void WriteChar(uint8_t character);
  void Write(std::string_view text);
  void WriteNumber(long number);  // decimal, no leading blanks

  // Cursor relative to the window, from 1.
  int CursorColumn() const { return cursorColumn_ - left_ + 1; }
  int CursorRow() const { return cursorRow_ - top_ + 1; }
  // Cursor and window in screen coordinates, from 1.
  int ScreenCursorColumn() const { return cursorColumn_; }
  int ScreenCursorRow() const { return cursorRow_; }
  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int windowRight() const { return right_; }
  int windowBottom() const { return bottom_; }

  // Screen coordinates from 1.
  const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  // Row text as CP437 bytes, 80 of them.
  std::string RowText(int row) const;
  // The whole screen as 25 lines of text, for failing tests.
  std::string Text() const;

  // Rows changed since the last MarkPresented (bit r-1 for row r).
  uint32_t dirtyRows() const { return dirtyRows_; }
  void MarkPresented() { dirtyRows_ = 0; }
  int bellCount() const { return bellCount_; }

 private:
  void LineFeed();
  void ScrollWindowUp();
  // Writes a byte that is no control byte as its glyph at the cursor.
  void PutGlyph(uint8_t character);
  // The dirty-row bits of the window's rows.
  uint32_t WindowRows() const;
  // Blanks `count` cells in the current attribute.
  void FillBlank(Cell* cells, int count) const;

  Cell cells_[kRows][kColumns];
  int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
  int cursorColumn_ = 1, cursorRow_ = 1;  // screen coordinates
  uint8_t attribute_ = 7;
  uint32_t dirtyRows_ = 0;
  int bellCount_ = 0;
};

// A reading of the calendar clock. `elapsedMs` grows steadily with the time
// of day, across the full hour and midnight alike; it is what waits and the
// idle timer compare.
struct ClockReading {
  int year, month, day;  // month 1-12
  int dayOfWeek;         // 0 = Sunday ... 6 = Saturday
  int hour, minute, second, hundredths;
  int64_t elapsedMs;
};

// What a backend supplies beside the buffer.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the buffer (changed rows, cursor, bells) on the device.
  virtual void Present(ScreenBuffer& screen) = 0;
  // Does not wait long: the terminal blocks briefly in poll() so that polling
  // loops cost no CPU; the memory backend advances its virtual clock.
  virtual bool KeyWaiting() = 0;
  // Waits for and returns the next key byte (extended keys as 0, scan code).
  virtual uint8_t ReadKeyByte() = 0;
  virtual void Delay(int milliseconds) = 0;
  virtual ClockReading ReadClock() = 0;
  // Sees every byte written to the console, in order; tools that record what
  // the program types override it.
  virtual void Written(std::string_view /*bytes*/) {}
};

// Thrown to end the program with an exit code; the entry catches it, restores
// the terminal and exits. Tests catch it to observe the exit.
struct ProgramExit {
  int code;
};

// The break key: set by the SIGINT handler (the one mutable global), acted on
// at the next console write or key read.
void RequestBreak();
bool BreakRequested();
void ClearBreakRequest();

// An end signal (SIGTERM, SIGHUP, SIGQUIT, or the terminal gone): noted by the
// terminal backend's handler, acted on by that backend at its next draw or wait.
void NoteEndSignal(int signalNumber);
int EndSignalPending();  // the signal's number; 0 when none
void ClearEndSignal();

// The break key or an end signal is pending: long work (reading a file) stops
// short, so that the console acts on it within moments.
inline bool StopRequested() { return BreakRequested() || EndSignalPending() != 0; }

// The console the program writes to: the screen buffer and its backend.
// Every write and key read first honours a pending break: it writes "^C" and
// a line end and ends the program with exit code 255.
class Console {
 public:
  explicit Console(ConsoleBackend* backend = nullptr) : backend_(backend) {}
  void SetBackend(ConsoleBackend* backend) { backend_ = backend; }
  ConsoleBackend* backend() const { return backend_; }

  ScreenBuffer& screen() { return screen_; }
  const ScreenBuffer& screen() const { return screen_; }

  void SetWindow(int left, int top, int right, int bottom) { screen_.SetWindow(left, top, right, bottom); }
  void ClearWindow();
  void ClearToEndOfLine();
  void MoveCursor(int column, int row) { screen_.MoveCursor(column, row); }
  void SetAttribute(uint8_t attribute) { screen_.SetAttribute(attribute); }
  void Write(std::string_view text);
  void WriteChar(uint8_t character);
  void WriteNumber(long number);
  void WriteLineEnd() { Write("\r\n"); }

  // Key test: does not wait.
  bool KeyPressed();
  // Key read: waits; an extended key gives 0, then its scan code.
  uint8_t ReadKey();
  // One key press at a "press a key" pause: an extended key (0 and its scan
  // code) counts as one, so its second byte never reaches what reads next.
  // Returns the first byte.
  uint8_t WaitForKeyPress();
  void Delay(int milliseconds);
  ClockReading Now();
  // Shows the buffer now (the backends also do so before every wait).
  void Present();

 private:
  void HonourBreak();

  ScreenBuffer screen_;
  ConsoleBackend* backend_;
};

// PC scan codes of the extended keys the program reads (after a 0 byte).
namespace scan {
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr uint8_t kPageUp = 73, kPageDown = 81, kHome = 71, kEnd = 79;
constexpr uint8_t kInsert = 82, kDelete = 83;
constexpr uint8_t kF1 = 59;  // F1-F10 are 59-68
constexpr uint8_t kAltE = 18, kAltI = 23, kAltS = 31, kAltL = 38, kAltC = 46, kAltM = 50;
// Scan code of Alt + a letter (either case), 0 for anything else.
uint8_t AltLetter(char letter);
}  // namespace scan

}  // namespace murlo
