// src/platform: the bottom layer; it includes nothing of the program above it.
//
// How the terminal shows the 256 glyphs of code page 437 in the character
// set of the locale. In a UTF-8 locale every glyph is itself. In another
// (ISO-8859-1 or -15, say) a glyph the set holds is written in it; one it
// lacks is drawn with the terminal's line-drawing set where that set has a
// look-alike (the VT100 alternate characters: lines, corners, blocks, arrows,
// a few symbols), else as a plain ASCII stand-in. Keys typed in that set come
// back as its characters through the same C library conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace murlo {

struct GlyphForm {
  char32_t character;  // the glyph itself when the character set holds it, else 0
  char lineDrawing;    // the VT100 line-drawing letter of a look-alike ('q': a line), or 0
  char standIn;        // plain ASCII: where neither of the two will do
};

class TerminalCharset {
 public:
  // All of Unicode, as in a UTF-8 locale.
  TerminalCharset();
  // A character set that holds the code points `holds` accepts.
  explicit TerminalCharset(bool (*holds)(char32_t));

  const GlyphForm& Form(uint8_t byte) const { return forms_[byte]; }
  // Appends the byte's glyph as text in the locale's character set: the glyph
  // where the set holds it, else its stand-in (text printed outside curses
  // has no line drawing).
  void AppendText(std::string& out, uint8_t byte) const;
  // Text printed outside curses that comes from outside the program (paths
  // from data files and the file system), as it is but for its control
  // characters: those below 32 but the line feed, 127, the C1 controls
  // (U+0080-U+009F in UTF-8, the bytes 128-159 in another set) and, in UTF-8,
  // bytes that form no character become "?", so that no name reaches the
  // terminal as a command.
  std::string Printable(std::string_view text) const;

 private:
  bool utf8_ = true;
  GlyphForm forms_[256];
};

// Whether the C library's current character set (LC_CTYPE) holds a code point.
bool LocaleHolds(char32_t codePoint);

}  // namespace murlo
