// Fuzz target of the key decoder: any stream of typed characters, named keys
// and clock steps must give only well-formed key bytes (a 0 always followed
// by a scan code the program knows) and never hold an Esc forever.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

using namespace murlo;

namespace {

constexpr std::string_view kNames[] = {
    "KEY_UP",  "KEY_DOWN",      "KEY_LEFT",  "KEY_RIGHT", "KEY_HOME",
    "KEY_END", "KEY_F(1)",      "KEY_F(10)", "KEY_F(12)", "KEY_IC",
    "KEY_DC",  "KEY_BACKSPACE", "KEY_ENTER", "KEY_MOUSE", "",
};

bool KnownScanCode(uint8_t code) {
  return (code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
         (code >= 59 && code <= 68) || (code >= 71 && code <= 83);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder decoder(20);
  int64_t now = 0;
  bool afterZero = false;
  auto drain = [&] {
    while (decoder.HasByte()) {
      uint8_t byte = decoder.TakeByte();
      if (afterZero && !KnownScanCode(byte)) std::abort();
      afterZero = !afterZero && byte == 0;
    }
  };
  for (size_t i = 0; i + 3 < size; i += 4) {
    now += data[i] % 32;
    const uint32_t value = data[i + 1] | (data[i + 2] << 8) | ((data[i + 3] & 0x1F) << 16);
    switch (data[i] >> 6) {
      case 0:
        decoder.FeedKey(kNames[value % std::size(kNames)], now);
        break;
      case 1:
        decoder.FeedCharacter(value & 0x7F, now);
        break;
      case 2:
        decoder.FeedCharacter(value, now);
        break;
      default:
        decoder.Tick(now);
        break;
    }
    drain();
  }
  decoder.Tick(now + 20);
  drain();
  if (decoder.EscapePending() || afterZero) std::abort();
  return 0;
}
