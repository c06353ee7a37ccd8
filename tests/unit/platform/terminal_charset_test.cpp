// How the glyphs of code page 437 are shown in the locale's character set.
#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>

namespace murlo {
namespace {

bool Latin1(char32_t codePoint) {
  return codePoint < 0x100;
}
bool Ascii(char32_t codePoint) {
  return codePoint < 0x80;
}

TEST(TerminalCharset, HeldGlyphsAsThemselvesTheRestByLookAlikeOrStandIn) {
  struct Case {
    uint8_t byte;
    bool (*holds)(char32_t);
    GlyphForm expected;
  } cases[] = {
      {'A', Ascii, {U'A', 0, 'A'}},
      {0, Ascii, {U' ', 0, ' '}},
      {132, Latin1, {U'ä', 0, 'a'}},    // in Latin-1 as itself
      {132, Ascii, {0, 0, 'a'}},        // else the plain letter
      {196, Latin1, {0, 'q', '-'}},     // a line
      {205, Latin1, {0, 'q', '='}},     // a double line takes the single one's shape
      {201, Latin1, {0, 'l', '+'}},     // a corner
      {16, Latin1, {0, '+', '>'}},      // the menus' marker
      {219, Latin1, {0, '0', '#'}},     // a block
      {1, Latin1, {0, 0, 'o'}},         // no look-alike: the stand-in only
      {248, Latin1, {U'°', 'f', 'o'}},  // held: written as itself
      {171, [](char32_t c) { return c < 0x100 && c != U'½'; }, {0, 0, '%'}},  // as in ISO-8859-15
  };
  for (const Case& c : cases) {
    const GlyphForm form = TerminalCharset(c.holds).Form(c.byte);
    EXPECT_EQ(form.character, c.expected.character) << int{c.byte};
    EXPECT_EQ(form.lineDrawing, c.expected.lineDrawing) << int{c.byte};
    EXPECT_EQ(form.standIn, c.expected.standIn) << int{c.byte};
  }
}

TEST(TerminalCharset, EveryGlyphHasAPrintableStandIn) {
  const TerminalCharset ascii(Ascii);
  for (int byte = 0; byte < 256; ++byte) {
    const char standIn = ascii.Form(static_cast<uint8_t>(byte)).standIn;
    EXPECT_TRUE(standIn >= 32 && standIn < 127) << byte;
  }
}

TEST(TerminalCharset, UnicodeByDefaultAndTextInTheLocale) {
  const TerminalCharset unicode;
  EXPECT_EQ(unicode.Form(196).character, U'─');
  std::string text;
  unicode.AppendText(text, 132);
  EXPECT_EQ(text, "\xC3\xA4");

  // Text outside curses has no line drawing: a glyph the set lacks is its stand-in.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  text.clear();
  for (uint8_t byte : {uint8_t{'x'}, uint8_t{196}, uint8_t{132}})
    TerminalCharset(LocaleHolds).AppendText(text, byte);
  std::setlocale(LC_CTYPE, "");
  EXPECT_EQ(text, "x-a");
}

// The lines printed after the program name files whose names come from data
// files: no byte of them may reach the terminal as a command, in either set.
TEST(TerminalCharset, PrintableTextShowsControlCharactersAsQuestionMarks) {
  struct Case {
    const char* text;
    const char* inUtf8;
    const char* inLatin1;
  } cases[] = {
      {"murlo: /a/b/murlo.dta\n", "murlo: /a/b/murlo.dta\n", "murlo: /a/b/murlo.dta\n"},
      {"\x1b]2;title\x07\x1b[2J/", "?]2;title??[2J/", "?]2;title??[2J/"},
      {"tab\there\x7f\r", "tab?here??", "tab?here??"},
      {"J\xC3\xB6rg", "J\xC3\xB6rg", "J\xC3\xB6rg"},    // UTF-8 letters as they are
      {"\xC3\x9B" "2J", "\xC3\x9B" "2J", "\xC3?2J"},          // 0x9B alone is a CSI in Latin-1
      {"\xC2\x9B" "2J", "?2J", "\xC2?2J"},                  // U+009B is one in UTF-8
      {"\x84rger \xE4", "?rger ?", "?rger \xE4"},        // bytes of code page 437 and Latin-1
      {"cut \xC3", "cut ?", "cut \xC3"},                 // a character cut off at the end
  };
  const TerminalCharset unicode;
  const TerminalCharset latin1(Latin1);
  for (const Case& c : cases) {
    EXPECT_EQ(unicode.Printable(c.text), c.inUtf8) << c.text;
    EXPECT_EQ(latin1.Printable(c.text), c.inLatin1) << c.text;
  }
}

}  // namespace
}  // namespace murlo
