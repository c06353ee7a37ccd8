// Crossing between the pack's bytes (code page 437) and the UTF-8 of the
// terminal a pack author works in: what the tool prints, what it reads from
// stdin and the command line, and how it quotes pack text in its messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace murlo::tools {

// CP437 bytes as UTF-8; control bytes become the glyphs the screen shows, so
// a line of output stays one line and converts back byte for byte.
std::string ToUtf8(std::string_view cp437);

// UTF-8 text as CP437 bytes, as the terminal hands typed text to the program:
// characters CP437 lacks, and invalid sequences, are dropped.
std::string FromUtf8(std::string_view utf8);

// Whether `bytes` is valid UTF-8 and holds at least one non-ASCII character
// (plain ASCII reads the same either way).
bool LooksLikeUtf8(std::string_view bytes);

// UTF-8 text with its control characters shown: the bytes below 32 as their
// glyphs, U+0080-U+009F as "<U+0085>", so that a message or an explanation
// stays on one line and reaches the terminal as text whatever a name holds.
std::string VisibleControls(std::string_view utf8);

// Text from a transcript for a message, cut after kQuotedLength characters
// (and "..." then) when it is longer: a finding quotes one short line however
// long the line it is about. In CP437, and in UTF-8 (cut at a character).
constexpr std::size_t kQuotedLength = 60;
std::string Shortened(std::string_view cp437);
std::string ShortenedUtf8(std::string_view utf8);

// A file name for a message: as it is when it is ASCII or UTF-8, else (a
// base name from a pack) converted from CP437.
std::string ShownPath(const std::string& path);

// Pack text for a message: in double quotes, as UTF-8.
std::string Quote(std::string_view cp437);

// Text with a-z folded to A-Z and nothing else, as the program compares
// letters in patterns and file names.
std::string Folded(std::string_view text);

}  // namespace murlo::tools
