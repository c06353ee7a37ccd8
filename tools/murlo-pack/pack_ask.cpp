// Answering lines from stdin (see pack_ask.h). The person's line is taken as
// the line editor takes typed keys: at most 79 characters of 32-255, a
// backspace erases, other control bytes are dropped.
#include "pack_ask.h"

#include <istream>
#include <ostream>

#include "explain.h"
#include "pack_location.h"
#include "text_encoding.h"
#include "tool_session.h"

namespace murlo::tools {

namespace {

constexpr std::size_t kLineCharacters = 79;
// Bytes of one input line kept: far more than 79 characters need, so that a
// line of any length costs bounded memory.
constexpr std::size_t kInputBytes = 64 * 1024;

// The next line of `in` without its LF (and a CR before it), at most
// kInputBytes of it; false at the end of the input.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kInputBytes) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// The line the person would have typed, from one line of input (CP437).
std::string TypedLine(const std::string& bytes) {
  std::string line;
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == 8) {
      if (!line.empty()) line.pop_back();
    } else if (byte >= 32 && line.size() < kLineCharacters) {
      line.push_back(c);
    }
  }
  return line;
}

}  // namespace

int RunAsk(const ToolArguments& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& code = arguments.operands[1];
  if (!IsLanguageCode(code)) {
    err << "murlo-pack: " << VisibleControls(code) << " is not a language code (one or two characters)\n";
    return 2;
  }
  if (DirectoryPrefix(arguments.operands[0]).size() > kLanguageDirectoryLength) {
    err << "murlo-pack: the directory name is longer than the 255 characters the program keeps\n";
    return 2;
  }
  const bool cp437 = arguments.cp437;
  auto shown = [&](const std::string& text) { return cp437 ? text : ToUtf8(text); };

  ToolSession session(DirectoryPrefix(arguments.operands[0]), code,
                      MakeProfile(arguments.profile, cp437),
                      MakeClockPlan(arguments.clock, arguments.seed));
  std::string message;
  if (!session.Start(message)) {
    err << "murlo-pack: the pack does not load: " << shown(message) << '\n';
    return 1;
  }

  std::string input;
  while (ReadLine(in, input)) {
    session.NextLine();
    const std::string line = TypedLine(cp437 ? input : FromUtf8(input));
    const Reply reply = session.Answer(line);
    out << "> " << shown(std::string(TextView(session.state().inputLine.cells))) << '\n';
    if (arguments.explain) {
      for (const std::string& text : ExplainAnswer(session, reply)) out << text << '\n';
    }
    if (reply.end == ReplyEnd::kNotAnswered) continue;
    out << "  " << shown(reply.screen) << '\n';
    if (reply.end == ReplyEnd::kQuit) break;  // the program has ended
    if (reply.end == ReplyEnd::kMenu && !session.NewConversation(message)) {
      err << "murlo-pack: the pack does not load: " << shown(message) << '\n';
      return 1;
    }
  }
  out.flush();
  return 0;
}

}  // namespace murlo::tools
