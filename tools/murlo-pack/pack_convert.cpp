// Converting pack files (see pack_convert.h).
#include "pack_convert.h"

#include <cstdio>
#include <ostream>

#include "file_lines.h"
#include "pack_location.h"
#include "platform/cp437.h"
#include "platform/text_file.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

std::string CodePointName(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

// Calls `lineEnd` for each line end (CR LF, a lone CR or a lone LF) and
// `byte` for every other byte; `byte` returns the index of the last byte it
// took.
template <typename Byte, typename End>
void WalkLines(const std::string& bytes, Byte&& byte, End&& lineEnd) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lineEnd();
    } else if (c == '\n') {
      lineEnd();
    } else {
      i = byte(i);
    }
  }
}

}  // namespace

bool ConvertToCp437(const std::string& utf8, std::string& cp437,
                    std::vector<ConvertProblem>& problems) {
  cp437.clear();
  std::string text = utf8;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte order mark
  int line = 1;
  bool refused = false;
  int refusedLine = 0;  // one problem per line is enough
  auto refuse = [&](const std::string& message) {
    refused = true;
    if (refusedLine == line) return;
    refusedLine = line;
    problems.push_back(ConvertProblem{line, message});
  };
  WalkLines(
      text,
      [&](std::size_t i) {
        const Utf8Char decoded = DecodeUtf8(std::string_view(text).substr(i));
        if (decoded.length == 0) {
          refuse("the file ends inside a UTF-8 sequence");
          return text.size();
        }
        const unsigned char first = static_cast<unsigned char>(text[i]);
        if (decoded.length == 1 && first >= 0x80) {
          char message[96];
          std::snprintf(message, sizeof message,
                        "byte 0x%02X is not UTF-8 (is the file CP437 already?)", first);
          refuse(message);
          return i;
        }
        const int byte = UnicodeToCp437(decoded.codePoint);
        std::string shown(text, i, static_cast<std::size_t>(decoded.length));
        // A control byte written as itself stays; only a glyph that stands
        // for a line end or the end-of-file mark is refused.
        const bool glyph = decoded.codePoint >= 0x80;
        if (byte < 0) {
          refuse("\"" + shown + "\" (" + CodePointName(decoded.codePoint) +
                 ") cannot be written in CP437");
        } else if (glyph && (byte == '\r' || byte == '\n')) {
          refuse("\"" + shown + "\" (" + CodePointName(decoded.codePoint) +
                 ") would become a line end in CP437");
        } else if (glyph && byte == kEndOfFileMark) {
          refuse("\"" + shown + "\" (" + CodePointName(decoded.codePoint) +
                 ") is byte 26 in CP437, which ends the file for the program");
        } else {
          cp437.push_back(static_cast<char>(byte));
        }
        return i + static_cast<std::size_t>(decoded.length) - 1;
      },
      [&] {
        cp437 += "\r\n";
        ++line;
      });
  return !refused;
}

bool ConvertToUtf8(const std::string& cp437, std::string& utf8,
                   std::vector<ConvertProblem>& problems) {
  utf8.clear();
  if (LooksLikeUtf8(cp437)) {
    problems.push_back(ConvertProblem{1, "the file is UTF-8 already"});
    return false;
  }
  // The program's lines end with CR LF. A lone LF is a character of its line
  // for the program, and a lone CR ends a line without an LF: an editor would
  // show either as a line end, and the way back would not give the file again.
  int line = 1;
  bool refused = false;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const char c = cp437[i];
    if (c == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
      ++i;
      ++line;
    } else if (c == '\r' || c == '\n') {
      problems.push_back(ConvertProblem{
          line, c == '\n' ? "an LF without a CR before it inside the line (the program reads "
                            "it as a character of the line, an editor as a line end)"
                          : "a CR without an LF after it (an editor shows it inside the line, "
                            "the program ends the line there)"});
      refused = true;
      ++line;
    }
  }
  if (refused) return false;
  utf8 = Cp437ToUtf8(cp437, ControlBytes::kKeep);
  return true;
}

int RunConvert(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  (void)out;
  int code = 0;
  for (const std::string& operand : arguments.operands) {
    const std::string path = ExistingName(operand);
    const std::string shown = VisibleControls(ShownPath(operand));
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      err << shown << ":1: error: cannot be read (missing, unreadable or larger than 64 MiB)\n";
      code = 1;
      continue;
    }
    std::string converted;
    std::vector<ConvertProblem> problems;
    const bool done = arguments.toCp437 ? ConvertToCp437(bytes, converted, problems)
                                        : ConvertToUtf8(bytes, converted, problems);
    if (!done) {
      for (const ConvertProblem& problem : problems) {
        err << shown << ":" << problem.line << ": error: " << problem.message
            << " (file left unchanged)\n";
      }
      code = 1;
      continue;
    }
    if (converted == bytes) continue;
    OutputFile file;
    if (!file.CreateReplacing(path.c_str())) {
      err << shown << ":1: error: cannot be replaced\n";
      code = 1;
      continue;
    }
    file.Write(converted);
    if (!file.Close()) {
      err << shown << ":1: error: could not be written (file left unchanged)\n";
      code = 1;
    }
  }
  return code;
}

}  // namespace murlo::tools
