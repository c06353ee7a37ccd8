// The PC character set (code page 437) and its Unicode glyphs, with the UTF-8
// helpers that the terminal and the pack tools need to cross between them.
//
// Every one of the 256 bytes has a glyph, control codes included: the screen
// shows byte 1 as a smiley and byte 16 as a triangle, and byte 0 as a blank.
// The reverse direction keeps ASCII (controls included) as it is, so CR and LF
// survive a conversion; the control glyphs also map back to their bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace murlo {

// The glyph the screen shows for a byte.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte for a code point: ASCII as it is, every glyph of the table, and a
// few look-alike letters (Greek beta, mu, the ohm sign); -1 when unmappable.
int UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code point; invalid ones (surrogates, past
// U+10FFFF) as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// One decoded UTF-8 sequence.
struct Utf8Char {
  char32_t codePoint;
  int length;  // bytes taken; 0 when the sequence is incomplete
};

// Decodes the sequence at the front of `bytes`. An empty input, or the valid
// start of a sequence whose later bytes are missing, gives length 0. An
// invalid byte (stray continuation, overlong form, surrogate, past U+10FFFF)
// gives U+FFFD with length 1, so a caller always makes progress.
Utf8Char DecodeUtf8(std::string_view bytes);

// Whether control bytes (0-31, 127) become their glyphs or stay as they are.
enum class ControlBytes { kGlyphs, kKeep };

// CP437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view text, ControlBytes controls);

// UTF-8 text as CP437 into `out` (replaced); each unmappable or invalid
// character becomes '?'. Returns how many did.
int Utf8ToCp437(std::string_view utf8, std::string& out);

}  // namespace murlo
