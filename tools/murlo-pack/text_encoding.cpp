// CP437 and UTF-8 for the tool's input and output (see text_encoding.h); the
// tables are the program's own (platform/cp437.h).
#include "text_encoding.h"

#include "chat_state.h"
#include "platform/cp437.h"

namespace murlo::tools {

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
    const Utf8Char decoded = DecodeUtf8(bytes);
    if (decoded.length <= 1) return false;  // invalid, or cut off at the end
    wide = true;
    bytes.remove_prefix(static_cast<std::size_t>(decoded.length));
  }
  return wide;
}

std::string VisibleControls(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) < 32) {
      out += ToUtf8(std::string_view(&c, 1));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string ShownPath(const std::string& path) {
  for (char c : path) {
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
