// Turns what the terminal reports into the key bytes a PC keyboard gives:
// named keys (ncurses key names in keypad mode, such as "KEY_UP") through one
// table, typed characters through the code page 437 table, and the ESC-prefix
// rule for Alt+letter.
//
// The decoder is pure: it never reads the terminal or the clock itself. The
// terminal backend feeds it each key with the time it read it and asks for
// the bytes it has ready. An Esc is held back for a short wait: followed at
// once by a letter it is Alt with that letter; otherwise it is a lone Esc.
// Followed at once by "[" or "O" it begins a key sequence that terminfo did
// not name (Home as "ESC [ 1 ~" on a terminal whose entry says otherwise):
// such a sequence is dropped whole, never typed as text.
#pragma once

#include <cstdint>
#include <string_view>

namespace murlo {

class KeyDecoder {
 public:
  // How long an Esc waits for a letter that makes it Alt+letter.
  static constexpr int64_t kDefaultEscapeWaitMs = 20;

  explicit KeyDecoder(int64_t escapeWaitMs = kDefaultEscapeWaitMs) : escapeWaitMs_(escapeWaitMs) {}

  // A typed character (a Unicode code point, controls included).
  void FeedCharacter(char32_t character, int64_t nowMs);
  // A named key as ncurses names it ("KEY_UP", "KEY_F(1)"); unknown names are ignored.
  void FeedKey(std::string_view keyName, int64_t nowMs);
  // Resolves a held-back Esc whose wait has run out by `nowMs` into a lone Esc.
  void Tick(int64_t nowMs);

  // An Esc, or a key sequence begun by one, waits for what follows it.
  bool EscapePending() const { return pending_ != Pending::kNone; }
  // When a held-back Esc becomes a lone Esc (and a sequence cut short ends).
  int64_t EscapeDeadline() const { return pendingSince_ + escapeWaitMs_; }

  bool HasByte() const { return count_ > 0; }
  uint8_t TakeByte();  // 0 when there is none; check HasByte first
  // Drops every byte ready and any held-back Esc.
  void Discard();

 private:
  void Push(uint8_t byte);
  void PushExtended(uint8_t scanCode) {
    Push(0);
    Push(scanCode);
  }
  // The bytes of a typed character with no Esc before it.
  void EmitCharacter(char32_t character);
  // A character after a held-back Esc or inside a sequence; false when it
  // ends the sequence without belonging to it, and is to be read afresh.
  bool ContinuePending(char32_t character, int64_t nowMs);

  enum class Pending : uint8_t {
    kNone,
    kEscape,       // an Esc
    kControl,      // "ESC [" and its parameter bytes, until a final byte
    kSingleShift,  // "ESC O", which one more character ends (else it is Alt+O)
  };

  static constexpr int kCapacity = 16;
  uint8_t bytes_[kCapacity] = {};
  int head_ = 0, count_ = 0;
  int64_t escapeWaitMs_;
  Pending pending_ = Pending::kNone;
  int64_t pendingSince_ = 0;  // when the pending Esc or the sequence's last byte came
};

// The bytes a named key gives: `count` is 0 for a key the program never
// reads, 1 for a plain byte (Backspace 8, Enter 13), 2 for 0 and a scan code.
struct NamedKeyBytes {
  uint8_t count;
  uint8_t bytes[2];
};
NamedKeyBytes BytesOfNamedKey(std::string_view keyName);

}  // namespace murlo
