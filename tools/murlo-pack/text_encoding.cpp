// CP437 and UTF-8 for the tool's input and output (see text_encoding.h); the
// tables are the program's own (platform/cp437.h).
#include "text_encoding.h"

#include <cstdio>

#include "chat_state.h"
#include "platform/cp437.h"

namespace murlo::tools {

// Converts text between CP437 and UTF-8 and prepares names, pack text and transcript lines for
// messages. ToUtf8 carries the outward direction: Quote, VisibleControls and ShownPath go through
// it, while FromUtf8 takes text in. The functions keep no state. The two shortening functions do
// not convert, so the caller must pick the one that fits its encoding.
std::string ToUtf8(std::string_view cp437) {
  return Cp437ToUtf8(cp437, ControlBytes::kGlyphs);
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const Utf8Char decoded = DecodeUtf8(utf8);
    if (decoded.length == 0) break;  // an incomplete sequence at the end
    utf8.remove_prefix(static_cast<std::size_t>(decoded.length));
    const int byte = UnicodeToCp437(decoded.codePoint);
    if (byte >= 0) out.push_back(static_cast<char>(byte));
  }
  return out;
}

bool LooksLikeUtf8(std::string_view bytes) {
  bool wide = false;
  while (!bytes.empty()) {
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    // ASCII bytes were taken above, so a valid sequence is at least two bytes long here.
    const Utf8Char decoded = DecodeUtf8(bytes);
    if (decoded.length <= 1) return false;  // invalid, or cut off at the end
    wide = true;
    bytes.remove_prefix(static_cast<std::size_t>(decoded.length));
  }
  return wide;
}

std::string VisibleControls(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    if (c < 32) {
      out += ToUtf8(utf8.substr(i, 1));
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080-U+009F
      char shown[12];
      // After the lead byte 0xC2 the second byte equals the code point: C2 85 is U+0085, shown as
      // "<U+0085>", 8 characters and a terminator.
      std::snprintf(shown, sizeof shown, "<U+%04X>", next);
      out += shown;
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string Shortened(std::string_view cp437) {
  if (cp437.size() <= kQuotedLength) return std::string(cp437);
  return std::string(cp437.substr(0, kQuotedLength)) + "...";
}

std::string ShortenedUtf8(std::string_view utf8) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < utf8.size(); ++characters) {
    // Tested before the next character is taken, so a text of exactly 60 characters comes back
    // whole.
    if (characters == kQuotedLength) return std::string(utf8.substr(0, end)) + "...";
    ++end;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(utf8);
}

std::string ShownPath(const std::string& path) {
  for (char c : path) {
    // The first byte outside ASCII settles the encoding for the whole path.
    if (static_cast<unsigned char>(c) >= 0x80) return LooksLikeUtf8(path) ? path : ToUtf8(path);
  }
  return path;
}

std::string Quote(std::string_view cp437) {
  return "\"" + ToUtf8(cp437) + "\"";
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = UpperCase(c);
  return folded;
}

}  // namespace murlo::tools
