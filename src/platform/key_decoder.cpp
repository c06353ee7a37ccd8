// Key decoding (see key_decoder.h). The named-key table is the one place that
// knows which terminal key becomes which PC scan code.
#include "platform/key_decoder.h"

#include "platform/console.h"
#include "platform/cp437.h"

namespace murlo {

namespace {

constexpr uint8_t kEscape = 27;

struct NamedKey {
  std::string_view name;
  NamedKeyBytes bytes;
};

constexpr NamedKeyBytes Extended(uint8_t scanCode) {
  return {2, {0, scanCode}};
}
constexpr NamedKeyBytes Plain(uint8_t byte) {
  return {1, {byte, 0}};
}

// ncurses key names (keypad mode) and what a PC keyboard gives for them. The
// keypad's corner keys and the shifted variants give the same codes as the
// plain keys, as they do on a PC with Num Lock off.
constexpr NamedKey kNamedKeys[] = {
    {"KEY_UP", Extended(scan::kUp)},
    {"KEY_DOWN", Extended(scan::kDown)},
    {"KEY_LEFT", Extended(scan::kLeft)},
    {"KEY_RIGHT", Extended(scan::kRight)},
    {"KEY_SLEFT", Extended(scan::kLeft)},
    {"KEY_SRIGHT", Extended(scan::kRight)},
    {"KEY_SR", Extended(scan::kUp)},  // shift+up on most terminals
    {"KEY_SF", Extended(scan::kDown)},
    {"KEY_PPAGE", Extended(scan::kPageUp)},
    {"KEY_NPAGE", Extended(scan::kPageDown)},
    {"KEY_HOME", Extended(scan::kHome)},
    {"KEY_END", Extended(scan::kEnd)},
    {"KEY_FIND", Extended(scan::kHome)},   // vt220's Home position
    {"KEY_SELECT", Extended(scan::kEnd)},  // vt220's End position
    {"KEY_SHOME", Extended(scan::kHome)},
    {"KEY_SEND", Extended(scan::kEnd)},
    {"KEY_A1", Extended(scan::kHome)},
    {"KEY_A3", Extended(scan::kPageUp)},
    {"KEY_C1", Extended(scan::kEnd)},
    {"KEY_C3", Extended(scan::kPageDown)},
    {"KEY_IC", Extended(scan::kInsert)},
    {"KEY_DC", Extended(scan::kDelete)},
    {"KEY_SIC", Extended(scan::kInsert)},
    {"KEY_SDC", Extended(scan::kDelete)},
    {"KEY_F(1)", Extended(scan::kF1 + 0)},
    {"KEY_F(2)", Extended(scan::kF1 + 1)},
    {"KEY_F(3)", Extended(scan::kF1 + 2)},
    {"KEY_F(4)", Extended(scan::kF1 + 3)},
    {"KEY_F(5)", Extended(scan::kF1 + 4)},
    {"KEY_F(6)", Extended(scan::kF1 + 5)},
    {"KEY_F(7)", Extended(scan::kF1 + 6)},
    {"KEY_F(8)", Extended(scan::kF1 + 7)},
    {"KEY_F(9)", Extended(scan::kF1 + 8)},
    {"KEY_F(10)", Extended(scan::kF1 + 9)},
    {"KEY_BACKSPACE", Plain(8)},
    {"KEY_ENTER", Plain(13)},
};

bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

NamedKeyBytes BytesOfNamedKey(std::string_view keyName) {
  for (const NamedKey& key : kNamedKeys)
    if (key.name == keyName) return key.bytes;
  return {0, {0, 0}};
}

void KeyDecoder::Push(uint8_t byte) {
  // The backend reads more only once the queue is empty, so it never fills;
  // should it, the newest key is the one dropped.
  if (count_ == kCapacity) return;
  bytes_[(head_ + count_) % kCapacity] = byte;
  ++count_;
}

uint8_t KeyDecoder::TakeByte() {
  if (count_ == 0) return 0;
  uint8_t byte = bytes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return byte;
}

void KeyDecoder::Discard() {
  head_ = count_ = 0;
  pending_ = Pending::kNone;
}

void KeyDecoder::EmitCharacter(char32_t character) {
  if (character == 127 || character == 8) {
    Push(8);  // Backspace, whichever byte the terminal sends for it
  } else if (character == '\n' || character == '\r') {
    Push(13);
  } else if (character == 0) {
    // Ctrl+Space: a 0 would read as the start of an extended key.
  } else if (character < 0x80) {
    Push(static_cast<uint8_t>(character));  // ASCII, and Ctrl+letter as on a PC
  } else {
    // Only printable glyphs: a typed note sign must not arrive as byte 13.
    int byte = UnicodeToCp437(character);
    if (byte >= 128) Push(static_cast<uint8_t>(byte));
  }
}

bool KeyDecoder::ContinuePending(char32_t character, int64_t nowMs) {
  const Pending pending = pending_;
  pending_ = Pending::kNone;
  switch (pending) {
    case Pending::kEscape:
      if (character == kEscape) {
        Push(kEscape);  // two presses of Esc: the first is a lone Esc
        pending_ = Pending::kEscape;
      } else if (character == '[') {
        pending_ = Pending::kControl;
      } else if (character == 'O') {
        pending_ = Pending::kSingleShift;
      } else if (IsLetter(character)) {
        PushExtended(scan::AltLetter(static_cast<char>(character)));
      }
      // Alt with anything but a letter: a key the program never reads.
      break;
    case Pending::kControl:
      if (character >= 0x20 && character <= 0x3F) {
        pending_ = Pending::kControl;  // parameter and intermediate bytes
      } else if (character < 0x40 || character > 0x7E) {
        return false;  // not a sequence after all
      }
      break;  // a final byte ends the sequence and is dropped with it
    case Pending::kSingleShift:
      if (character < 0x20 || character > 0x7E) return false;
      break;
    case Pending::kNone:
      return false;
  }
  if (pending_ != Pending::kNone) pendingSince_ = nowMs;
  return true;
}

void KeyDecoder::FeedCharacter(char32_t character, int64_t nowMs) {
  Tick(nowMs);
  if (ContinuePending(character, nowMs)) return;
  if (character == kEscape) {
    pending_ = Pending::kEscape;
    pendingSince_ = nowMs;
    return;
  }
  EmitCharacter(character);
}

void KeyDecoder::FeedKey(std::string_view keyName, int64_t nowMs) {
  Tick(nowMs);
  // Alt with a named key reads as the key alone: it must not turn into an Esc.
  pending_ = Pending::kNone;
  NamedKeyBytes key = BytesOfNamedKey(keyName);
  for (int i = 0; i < key.count; ++i) Push(key.bytes[i]);
}

void KeyDecoder::Tick(int64_t nowMs) {
  if (!EscapePending() || nowMs < EscapeDeadline()) return;
  if (pending_ == Pending::kEscape) Push(kEscape);
  if (pending_ == Pending::kSingleShift) PushExtended(scan::AltLetter('O'));
  // A sequence cut short by the wait is dropped: its bytes were no typing.
  pending_ = Pending::kNone;
}

}  // namespace murlo
