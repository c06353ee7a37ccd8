// The console the program writes to: the screen buffer plus its backend, and
// the break key. A break requested by the signal handler is honoured at the
// next write or key read, as the DOS console did with Ctrl-Break. The end
// signals' flag lives here too, so that the file readers can see it.
#include <csignal>
#include <cstdio>

#include "platform/console.h"

namespace murlo {

namespace {
volatile std::sig_atomic_t breakRequested = 0;
volatile std::sig_atomic_t endSignal = 0;
}  // namespace

void RequestBreak() { breakRequested = 1; }
bool BreakRequested() { return breakRequested != 0; }
void ClearBreakRequest() { breakRequested = 0; }

void NoteEndSignal(int signalNumber) { endSignal = signalNumber; }
int EndSignalPending() { return endSignal; }
void ClearEndSignal() { endSignal = 0; }

void Console::HonourBreak() {
  if (!BreakRequested()) return;
  ClearBreakRequest();
  screen_.Write("^C\r\n");
  Present();
  throw ProgramExit{255};
}

void Console::ClearWindow() {
  HonourBreak();
  screen_.ClearWindow();
}

void Console::ClearToEndOfLine() {
  HonourBreak();
  screen_.ClearToEndOfLine();
}

void Console::Write(std::string_view text) {
  HonourBreak();
  screen_.Write(text);
  if (backend_ != nullptr) backend_->Written(text);
}

void Console::WriteChar(uint8_t character) {
  const char byte = static_cast<char>(character);
  Write(std::string_view(&byte, 1));
}

void Console::WriteNumber(long number) {
  char digits[24];
  int length = std::snprintf(digits, sizeof digits, "%ld", number);
  Write(std::string_view(digits, static_cast<std::size_t>(length)));
}

bool Console::KeyPressed() {
  HonourBreak();
  if (backend_ == nullptr) return false;
  backend_->Present(screen_);
  bool waiting = backend_->KeyWaiting();
  HonourBreak();
  return waiting;
}

uint8_t Console::ReadKey() {
  HonourBreak();
  if (backend_ == nullptr) return 27;
  backend_->Present(screen_);
  uint8_t key = backend_->ReadKeyByte();
  HonourBreak();
  return key;
}

uint8_t Console::WaitForKeyPress() {
  const uint8_t key = ReadKey();
  if (key == 0) ReadKey();
  return key;
}

void Console::Delay(int milliseconds) {
  if (backend_ == nullptr || milliseconds <= 0) return;
  backend_->Present(screen_);
  backend_->Delay(milliseconds);
}

ClockReading Console::Now() {
  if (backend_ == nullptr) return ClockReading{2000, 1, 1, 6, 0, 0, 0, 0, 0};
  return backend_->ReadClock();
}

void Console::Present() {
  if (backend_ != nullptr) backend_->Present(screen_);
}

}  // namespace murlo

namespace murlo::scan {

uint8_t AltLetter(char letter) {
  // PC scan codes follow the keyboard rows, not the alphabet.
  static constexpr char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  static constexpr uint8_t kFirst = 16;
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  if (upper < 'A' || upper > 'Z') return 0;
  for (uint8_t i = 0; i < sizeof kRows - 1; ++i)
    if (kRows[i] == upper) return static_cast<uint8_t>(kFirst + i);
  return 0;
}

}  // namespace murlo::scan
