// The glyphs' forms (see terminal_charset.h). One table gives the look-alike
// in the line-drawing set and the ASCII stand-in of every glyph beyond ASCII,
// so a character set of any size is served: what it holds is written as it
// is, the rest comes from the table. Double lines take their single-line
// shapes, which is all the VT100 set has.
#include "platform/terminal_charset.h"

#include <climits>
#include <cwchar>

#include "platform/cp437.h"

namespace murlo {

namespace {

// One row ties a glyph to its two substitutes. Rows are found by the glyph's code point, not by
// its CP437 byte, so their order does not matter as long as no code point appears twice.
struct LookAlike {
  char32_t glyph;
  char lineDrawing;
  char standIn;
};

constexpr LookAlike kLookAlikes[] = {
    // Control glyphs and 127.
    {0x263A, 0, 'o'},
    {0x263B, 0, 'o'},
    {0x2665, 0, '*'},
    {0x2666, '`', '*'},
    {0x2663, 0, '*'},
    {0x2660, 0, '*'},
    {0x2022, '~', 'o'},
    {0x25D8, 0, '#'},
    {0x25CB, 0, 'o'},
    {0x25D9, 0, '#'},
    {0x2642, 0, '*'},
    {0x2640, 0, '*'},
    {0x266A, 0, '*'},
    {0x266B, 0, '*'},
    {0x263C, 0, '*'},
    {0x25BA, '+', '>'},
    {0x25C4, ',', '<'},
    {0x2195, 0, '|'},
    {0x203C, 0, '!'},
    {0x00B6, 0, 'P'},
    {0x00A7, 0, 'S'},
    {0x25AC, 0, '-'},
    {0x21A8, 0, '|'},
    {0x2191, '-', '^'},
    {0x2193, '.', 'v'},
    {0x2192, '+', '>'},
    {0x2190, ',', '<'},
    {0x221F, 'm', 'L'},
    {0x2194, 0, '-'},
    {0x25B2, '-', '^'},
    {0x25BC, '.', 'v'},
    {0x2302, 0, '^'},
    // Letters and signs 128-175.
    {0x00C7, 0, 'C'},
    {0x00FC, 0, 'u'},
    {0x00E9, 0, 'e'},
    {0x00E2, 0, 'a'},
    {0x00E4, 0, 'a'},
    {0x00E0, 0, 'a'},
    {0x00E5, 0, 'a'},
    {0x00E7, 0, 'c'},
    {0x00EA, 0, 'e'},
    {0x00EB, 0, 'e'},
    {0x00E8, 0, 'e'},
    {0x00EF, 0, 'i'},
    {0x00EE, 0, 'i'},
    {0x00EC, 0, 'i'},
    {0x00C4, 0, 'A'},
    {0x00C5, 0, 'A'},
    {0x00C9, 0, 'E'},
    {0x00E6, 0, 'e'},
    {0x00C6, 0, 'E'},
    {0x00F4, 0, 'o'},
    {0x00F6, 0, 'o'},
    {0x00F2, 0, 'o'},
    {0x00FB, 0, 'u'},
    {0x00F9, 0, 'u'},
    {0x00FF, 0, 'y'},
    {0x00D6, 0, 'O'},
    {0x00DC, 0, 'U'},
    {0x00A2, 0, 'c'},
    {0x00A3, '}', 'L'},
    {0x00A5, 0, 'Y'},
    {0x20A7, 0, 'P'},
    {0x0192, 0, 'f'},
    {0x00E1, 0, 'a'},
    {0x00ED, 0, 'i'},
    {0x00F3, 0, 'o'},
    {0x00FA, 0, 'u'},
    {0x00F1, 0, 'n'},
    {0x00D1, 0, 'N'},
    {0x00AA, 0, 'a'},
    {0x00BA, 0, 'o'},
    {0x00BF, 0, '?'},
    {0x2310, 0, '-'},
    {0x00AC, 0, '-'},
    {0x00BD, 0, '%'},
    {0x00BC, 0, '%'},
    {0x00A1, 0, '!'},
    {0x00AB, 0, '<'},
    {0x00BB, 0, '>'},
    // Shades, lines and blocks 176-223.
    {0x2591, 'h', '#'},
    {0x2592, 'a', '#'},
    {0x2593, 'a', '#'},
    {0x2502, 'x', '|'},
    {0x2524, 'u', '+'},
    {0x2561, 'u', '+'},
    {0x2562, 'u', '+'},
    {0x2556, 'k', '+'},
    {0x2555, 'k', '+'},
    {0x2563, 'u', '+'},
    {0x2551, 'x', '|'},
    {0x2557, 'k', '+'},
    {0x255D, 'j', '+'},
    {0x255C, 'j', '+'},
    {0x255B, 'j', '+'},
    {0x2510, 'k', '+'},
    {0x2514, 'm', '+'},
    {0x2534, 'v', '+'},
    {0x252C, 'w', '+'},
    {0x251C, 't', '+'},
    {0x2500, 'q', '-'},
    {0x253C, 'n', '+'},
    {0x255E, 't', '+'},
    {0x255F, 't', '+'},
    {0x255A, 'm', '+'},
    {0x2554, 'l', '+'},
    {0x2569, 'v', '+'},
    {0x2566, 'w', '+'},
    {0x2560, 't', '+'},
    {0x2550, 'q', '='},
    {0x256C, 'n', '+'},
    {0x2567, 'v', '+'},
    {0x2568, 'v', '+'},
    {0x2564, 'w', '+'},
    {0x2565, 'w', '+'},
    {0x2559, 'm', '+'},
    {0x2558, 'm', '+'},
    {0x2552, 'l', '+'},
    {0x2553, 'l', '+'},
    {0x256B, 'n', '+'},
    {0x256A, 'n', '+'},
    {0x2518, 'j', '+'},
    {0x250C, 'l', '+'},
    {0x2588, '0', '#'},
    {0x2584, '0', '#'},
    {0x258C, '0', '#'},
    {0x2590, '0', '#'},
    {0x2580, '0', '#'},
    // Greek and mathematics 224-255.
    {0x03B1, 0, 'a'},
    {0x00DF, 0, 's'},
    {0x0393, 0, 'G'},
    {0x03C0, '{', 'p'},
    {0x03A3, 0, 'S'},
    {0x03C3, 0, 's'},
    {0x00B5, 0, 'u'},
    {0x03C4, 0, 't'},
    {0x03A6, 0, 'F'},
    {0x0398, 0, 'O'},
    {0x03A9, 0, 'O'},
    {0x03B4, 0, 'd'},
    {0x221E, 0, '8'},
    {0x03C6, 0, 'f'},
    {0x03B5, 0, 'e'},
    {0x2229, 0, 'n'},
    {0x2261, 0, '='},
    {0x00B1, 'g', '+'},
    {0x2265, 'z', '>'},
    {0x2264, 'y', '<'},
    {0x2320, 0, '|'},
    {0x2321, 0, '|'},
    {0x00F7, 0, '/'},
    {0x2248, 0, '~'},
    {0x00B0, 'f', 'o'},
    {0x2219, '~', '.'},
    {0x00B7, '~', '.'},
    {0x221A, 0, 'v'},
    {0x207F, 0, 'n'},
    {0x00B2, 0, '2'},
    {0x25A0, '0', '#'},
    {0x00A0, 0, ' '},
};

bool HoldsEverything(char32_t) {
  return true;
}

}  // namespace

// The delegated constructor fills the table and leaves utf8_ false, so the flag has to be set
// afterwards, in the body.
TerminalCharset::TerminalCharset() : TerminalCharset(HoldsEverything) {
  utf8_ = true;
}

TerminalCharset::TerminalCharset(bool (*holds)(char32_t)) {
  utf8_ = false;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    GlyphForm& form = forms_[byte];
    form = {0, 0, '?'};
    if (glyph < 0x80) form.standIn = static_cast<char>(glyph);
    for (const LookAlike& lookAlike : kLookAlikes) {
      if (lookAlike.glyph == glyph) {
        form.lineDrawing = lookAlike.lineDrawing;
        form.standIn = lookAlike.standIn;
      }
    }
    if (glyph < 0x80 || holds(glyph)) form.character = glyph;
  }
}

// In an ISO-8859-1 locale 0x00E9 comes out as the single byte E9; where the set lacks it, as 'e'.
void TerminalCharset::AppendText(std::string& out, uint8_t byte) const {
  const GlyphForm& form = forms_[byte];
  if (utf8_) {
    AppendUtf8(out, form.character);
    return;
  }
  char bytes[MB_LEN_MAX];
  // A fresh state for each glyph, so no conversion depends on the one before.
  std::mbstate_t state{};
  const std::size_t length = form.character != 0
                                 ? std::wcrtomb(bytes, static_cast<wchar_t>(form.character), &state)
                                 : static_cast<std::size_t>(-1);
  if (length == static_cast<std::size_t>(-1))
    out += form.standIn;
  else
    out.append(bytes, length);
}

std::string TerminalCharset::Printable(std::string_view text) const {
  std::string out;
  while (!text.empty()) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    // At least one byte is consumed per round, so the loop ends, and each malformed byte costs one
    // '?'.
    std::size_t length = 1;
    // For bytes from 128 up this result stands only outside UTF-8. A tab is not spared: it becomes
    // '?'.
    bool shown = byte == '\n' || (byte >= 32 && byte != 127 && (byte < 128 || byte >= 160));
    if (utf8_ && byte >= 128) {
      const Utf8Char decoded = DecodeUtf8(text);
      // A refused character is skipped whole: U+0085, the bytes C2 85, gives one '?' rather than
      // two.
      if (decoded.length > 1) length = static_cast<std::size_t>(decoded.length);
      shown = decoded.length > 1 && decoded.codePoint >= 0xA0;
    }
    if (shown)
      out.append(text.substr(0, length));
    else
      out += '?';
    text.remove_prefix(length);
  }
  return out;
}

// Tries the conversion and discards the bytes. The answer follows the locale in force at the call,
// so setlocale must come before a TerminalCharset is built with this function.
bool LocaleHolds(char32_t codePoint) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(codePoint), &state) !=
         static_cast<std::size_t>(-1);
}

}  // namespace murlo
