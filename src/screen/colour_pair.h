// src/screen: the screen services every layer above calls (colours, the
// frame, the exits, the product's identity).
//
// The one colour operation every screen uses.
#pragma once

#include <cstdint>

namespace murlo {

struct ChatState;

// The attribute byte of a (foreground, background) pair: a foreground of 16
// or more shows as its low four bits, blinking; only the low three bits of
// the background count.
uint8_t ColourAttribute(uint8_t foreground, uint8_t background);

// All following output (writes, clears) uses these colours.
void SetColourPair(ChatState& state, uint8_t foreground, uint8_t background);

}  // namespace murlo
