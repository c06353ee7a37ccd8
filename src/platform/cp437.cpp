// Code page 437 tables and UTF-8 helpers (see cp437.h).
#include "platform/cp437.h"

#include <algorithm>
#include <array>

namespace murlo {

namespace {

// The glyph of every byte, in byte order.
constexpr char32_t kGlyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32-39
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40-47
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48-55
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56-63
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64-71
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72-79
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80-87
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88-95
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96-103
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104-111
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112-119
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120-127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176-183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200-207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208-215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216-223
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224-231
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232-239
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240-247
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// One pair of the glyph-to-byte direction. Both the alias list and the sorted search table are
// made of these.
struct ReverseEntry {
  char32_t codePoint;
  uint8_t byte;
};

// Letters that fonts show alike and people type in place of the table's own.
constexpr ReverseEntry kAliases[] = {
    {0x03B2, 225},  // Greek beta for sharp s
    {0x03BC, 230},  // Greek mu for the micro sign
    {0x2126, 234},  // ohm sign for Greek Omega
};

// Counts the 31 glyphs of bytes 1-31, the one of byte 127, the 128 upper bytes and the aliases: 32
// + 128 + 3 = 163. BuildReverse must fill exactly this many, since an unfilled slot would stay {0,
// 0} and sort to the front as a bogus entry.
constexpr int kReverseSize = 32 + 128 + static_cast<int>(std::size(kAliases));

// Every non-ASCII glyph with its byte, sorted by code point for a binary search.
constexpr std::array<ReverseEntry, kReverseSize> BuildReverse() {
  std::array<ReverseEntry, kReverseSize> table{};
  int count = 0;
  for (int byte = 1; byte < 32; ++byte)
    table[count++] = {kGlyphs[byte], static_cast<uint8_t>(byte)};
  table[count++] = {kGlyphs[127], 127};
  for (int byte = 128; byte < 256; ++byte)
    table[count++] = {kGlyphs[byte], static_cast<uint8_t>(byte)};
  // Byte 0's glyph is the blank, which ASCII already maps to 32.
  for (const ReverseEntry& alias : kAliases) table[count++] = alias;
  // The binary search in UnicodeToCp437 relies on this order. Code points must stay unique,
  // because std::sort does not keep equal ones in their written order and the search would return
  // either byte.
  std::sort(table.begin(), table.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
  return table;
}

constexpr std::array<ReverseEntry, kReverseSize> kReverse = BuildReverse();

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// A uint8_t cannot exceed 255, so the index needs no range check.
char32_t Cp437ToUnicode(uint8_t byte) {
  return kGlyphs[byte];
}

int UnicodeToCp437(char32_t codePoint) {
  // ASCII never reaches the table, which holds no entries below 0x80. Two code points therefore
  // share byte 127: U+007F here and U+2302 through the search.
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  auto found = std::lower_bound(
      kReverse.begin(), kReverse.end(), codePoint,
      [](const ReverseEntry& entry, char32_t value) { return entry.codePoint < value; });
  // lower_bound gives the first entry not below the code point, which may be the end or a larger
  // neighbour, so equality is still to be checked.
  if (found == kReverse.end() || found->codePoint != codePoint) return -1;
  return found->byte;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  // Must come before the length is chosen: the replacement then takes the three-byte branch and
  // comes out as EF BF BD.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    codePoint = kReplacement;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    // The lead byte holds the top five bits and the next one the low six: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // Four, six and six bits: the full block U+2588 becomes E2 96 88.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

Utf8Char DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {0, 0};
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  int length;
  char32_t codePoint;
  char32_t smallest;  // below it the form is overlong
  // C0 and C1 could only begin overlong forms, 80-BF are continuation bytes, and F5 upward would
  // pass U+10FFFF; all of these fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  for (int i = 1; i < length; ++i) {
    // Checked byte by byte, so a bad byte is reported before a missing one: E2 96 alone is
    // incomplete, but E2 41 is invalid.
    if (static_cast<std::size_t>(i) >= bytes.size()) return {0, 0};
    const auto next = static_cast<uint8_t>(bytes[i]);
    // Only the lead byte is consumed, so E2 41 gives U+FFFD and then a normal 'A' on the next
    // call.
    if ((next & 0xC0) != 0x80) return {kReplacement, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
    // Reject overlong, surrogate and too-large forms as soon as the second byte shows them.
    if (i == 1) {
      // The range the sequence can still reach, with the remaining bits all 0 or all 1. ED A0
      // gives D800-D83F, a surrogate; E0 80 gives 0-3F, below 0x800 and so overlong. With two
      // bytes the shift is 0 and both ends equal the code point.
      char32_t least = codePoint << (6 * (length - 2));
      char32_t most = least | ((char32_t{1} << (6 * (length - 2))) - 1);
      if (most < smallest || least > 0x10FFFF || (least >= 0xD800 && most <= 0xDFFF))
        return {kReplacement, 1};
    }
  }
  return {codePoint, length};
}

std::string Cp437ToUtf8(std::string_view text, ControlBytes controls) {
  std::string out;
  // Only a lower bound: glyphs from 0x80 up take two or three bytes, so the string may still grow.
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 128 up would be negative and index before the table.
    const auto byte = static_cast<uint8_t>(c);
    if (controls == ControlBytes::kKeep && (byte < 32 || byte == 127))
      out += c;
    else
      AppendUtf8(out, kGlyphs[byte]);
  }
  return out;
}

// The input must not view the storage of `out`, which is cleared before anything is read.
int Utf8ToCp437(std::string_view utf8, std::string& out) {
  out.clear();
  int unmappable = 0;
  while (!utf8.empty()) {
    Utf8Char next = DecodeUtf8(utf8);
    if (next.length == 0) {  // cut off at the end
      // A truncated tail counts once, however many bytes it has. The loop must end here, as a
      // length of 0 would never shorten the input.
      ++unmappable;
      out += '?';
      break;
    }
    utf8.remove_prefix(static_cast<std::size_t>(next.length));
    // A U+FFFD actually present in the text is counted as unmappable just like a decoding error.
    int byte = next.codePoint == kReplacement ? -1 : UnicodeToCp437(next.codePoint);
    if (byte < 0) {
      ++unmappable;
      out += '?';
    } else {
      out += static_cast<char>(byte);
    }
  }
  return unmappable;
}

}  // namespace murlo
