// Colour pairs: the attribute byte is blink (bit 7), background (bits 4-6)
// and foreground (bits 0-3), so a pair fully determines the attribute.
#include "screen/colour_pair.h"

#include "chat_state.h"

namespace murlo {

uint8_t ColourAttribute(uint8_t foreground, uint8_t background) {
  uint8_t blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void SetColourPair(ChatState& state, uint8_t foreground, uint8_t background) {
  state.console.SetAttribute(ColourAttribute(foreground, background));
}

}  // namespace murlo
