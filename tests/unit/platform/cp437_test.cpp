// The code page 437 tables and the UTF-8 helpers.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace murlo {
namespace {

// Bytes 1 to 31 and 127 have glyphs of their own here, not control characters. Bytes 0 and 32 both
// give the plain space, while 255 gives U+00A0, a different code point, so it can still be told
// from 32.
TEST(Cp437, GlyphsOfControlCodesLettersAndBoxDrawing) {
  struct Case {
    int byte;
    char32_t glyph;
  } cases[] = {
      {0, U' '},   {1, U'☺'},        {7, U'•'},   {13, U'♪'},  {16, U'►'},  {24, U'↑'},
      {25, U'↓'},  {26, U'→'},       {27, U'←'},  {31, U'▼'},  {32, U' '},  {65, U'A'},
      {126, U'~'}, {127, U'⌂'},      {128, U'Ç'}, {129, U'ü'}, {142, U'Ä'}, {154, U'Ü'},
      {158, U'₧'}, {176, U'░'},      {179, U'│'}, {196, U'─'}, {201, U'╔'}, {205, U'═'},
      {219, U'█'}, {225, U'ß'},      {227, U'π'}, {248, U'°'}, {249, U'∙'}, {250, U'·'},
      {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(static_cast<uint8_t>(c.byte))),
              static_cast<uint32_t>(c.glyph))
        << "byte " << c.byte;
}

TEST(Cp437, EveryByteButNulHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // The loop starts at 1 because byte 0 shares its glyph with byte 32, and the insert for 32 would
  // then fail. The counter is an int because a uint8_t would wrap from 255 to 0 and never reach
  // 256.
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
    EXPECT_EQ(UnicodeToCp437(glyph), byte);
  }
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), 32);  // NUL shows as a blank
}

// Several code points may share a byte: U+000D gives 13 and so does the note glyph of byte 13; β
// gives 225, whose own glyph is ß. The result is wider than a byte, so -1 cannot be mistaken for
// one.
TEST(Cp437, ReverseKeepsAsciiControlsAndRejectsTheUnmappable) {
  struct Case {
    char32_t codePoint;
    int byte;
  } cases[] = {
      {U'\r', 13}, {U'\n', 10}, {0x7F, 127}, {U'\0', 0},    {U'β', 225},  {U'μ', 230},
      {U'Ω', 234}, {U'€', -1},  {U'中', -1}, {0x1F600, -1}, {0xFFFD, -1}, {0x110000, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeToCp437(c.codePoint), c.byte) << static_cast<uint32_t>(c.codePoint);
}

// The length is how far a reader may advance. Zero means there is nothing to decode yet, while a
// bad byte costs exactly one: in E2 28 A1 only E2 is consumed, so the "(" (28) is still read as
// itself.
TEST(Utf8, DecodesValidSequencesAndStepsOverBadBytes) {
  struct Case {
    std::string bytes;
    char32_t codePoint;
    int length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9x", U'é', 2},
      {"\xE2\x82\xAC", U'€', 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"", 0, 0},
      {"\xE2\x82", 0, 0},  // incomplete: more bytes may follow
      {"\xF0\x9F\x98", 0, 0},
      {"\x80", 0xFFFD, 1},              // stray continuation byte
      {"\xC0\xAF", 0xFFFD, 1},          // overlong
      {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong
      {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
      {"\xE2\x28\xA1", 0xFFFD, 1},      // continuation missing
      {"\xFF", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    Utf8Char decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(static_cast<uint32_t>(decoded.codePoint), static_cast<uint32_t>(c.codePoint))
        << c.bytes;
    EXPECT_EQ(decoded.length, c.length) << c.bytes;
  }
}

TEST(Utf8, EncodingRoundTripsAtEveryLengthBoundary) {
  // Each pair sits on both sides of a change in length, such as 0x7F (one byte) and 0x80 (two).
  // 0xD7FF and 0xE000 are the neighbours of the surrogate range.
  const char32_t codePoints[] = {0,      0x7F,   0x80,   0x7FF,   0x800,
                                 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t codePoint : codePoints) {
    std::string bytes;
    AppendUtf8(bytes, codePoint);
    Utf8Char decoded = DecodeUtf8(bytes);
    EXPECT_EQ(static_cast<uint32_t>(decoded.codePoint), static_cast<uint32_t>(codePoint));
    EXPECT_EQ(decoded.length, static_cast<int>(bytes.size()));
  }
  // A surrogate and a value past U+10FFFF each append EF BF BD, the encoding of U+FFFD, so the
  // output stays valid UTF-8.
  std::string bad;
  AppendUtf8(bad, 0xD800);
  AppendUtf8(bad, 0x110000);
  EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, TextConversionBothWays) {
  // The literal is split before the "e" because a hex escape takes every hex digit that follows,
  // and \xE1e would be read as one number.
  const std::string cp437 =
      "Gr\x81\xE1"
      "e\r\n\x01";
  EXPECT_EQ(Cp437ToUtf8(cp437, ControlBytes::kKeep), "Grüße\r\n\x01");
  EXPECT_EQ(Cp437ToUtf8(cp437, ControlBytes::kGlyphs), "Grüße♪◙☺");

  // The old content shows that the conversion replaces the output string rather than appending to
  // it.
  std::string out = "left over";
  EXPECT_EQ(Utf8ToCp437("Grüße\r\n", out), 0);
  EXPECT_EQ(out,
            "Gr\x81\xE1"
            "e\r\n");
  // The result counts the replacements: the euro sign, the byte FF, and the cut-off E2 82, which
  // gives a single "?" since the text ends there.
  EXPECT_EQ(Utf8ToCp437("5 € \xFF ok \xE2\x82", out), 3);
  EXPECT_EQ(out, "5 ? ? ok ?");
}

}  // namespace
}  // namespace murlo
