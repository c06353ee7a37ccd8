// The bundled language packs as the program uses them: the sample directory
// is copied into a fresh temporary directory and read by the loaders of the
// program cycle (LoadSettings with its user file, FindLanguageDirectory,
// LoadLanguagePack), and the test lines of tests/data/pack_lines/<code>.txt
// are answered by the conversation loop's own AnswerLine.
//
// What the pack authors' tool finds in the files themselves (missing reply
// files, end markers, blank lines between blocks, over-long lines, bar codes
// without a continuation block) is its CTest test in tests/packs/. This file
// covers what only loading and answering show: tables of a sane size, most
// ordinary lines answered by a topic or general block rather than a
// fallback, and no reply that shows a code the interpreter left unexpanded.
//
// The fixed clock of the memory backend makes every run pick the same
// replies, so a failure repeats.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "chat_state.h"
#include "conversation/conversation_loop.h"
#include "conversation/pack_trace.h"
#include "language/language_pack.h"
#include "platform/cp437.h"
#include "records/language_list.h"
#include "records/settings_file.h"
#include "support/test_support.h"

namespace murlo {
namespace {

struct BundledPack {
  const char* code;
  int minTopics;  // distinct reply-file names in the topic table
};

void PrintTo(const BundledPack& pack, std::ostream* out) {
  *out << pack.code;
}

constexpr BundledPack kPacks[] = {{"en", 50}, {"de", 30}};
constexpr int kMinFallbackLines = 30;  // of each fallback file
constexpr int kMinIdleLines = 20;
constexpr double kMinAnsweredShare = 0.9;
constexpr std::size_t kMinTestLines = 60;
constexpr std::size_t kMostTypedCharacters = kInputCells - 2;  // room for the end mark and NUL

// Tells which source answered a line and collects what the reply typed (the
// log bytes, which the engine reports also with the log off).
class ReplyWatcher : public PackTrace {
 public:
  void Reset() {
    openedFile_.clear();
    answeringFile.clear();
    typed = false;
    fallback = false;
    logged.clear();
  }
  void ReplyFileOpened(const char* path, bool /*opened*/) override { openedFile_ = path; }
  void BlockMatched(int /*offered*/) override { answeringFile = openedFile_; }
  void ReplyChosen(int /*candidateCount*/, int /*chosen*/) override { typed = true; }
  void FallbackChosen(const char* /*path*/, int /*lineNumber*/, int /*count*/) override {
    fallback = true;
  }
  void Logged(std::string_view bytes) override { logged.append(bytes); }

  std::string answeringFile;  // the reply file of the block that matched last
  bool typed = false;
  bool fallback = false;
  std::string logged;

 private:
  std::string openedFile_;
};

// What a reply shows that a pack author never meant to be seen: a code the
// interpreter did not expand, a sex prefix, or a bar typed as text. Empty
// when the reply is clean.
std::string UnexpandedCode(std::string_view reply) {
  if (reply.size() >= 2 && reply[0] == '^' &&
      (UpperCase(reply[1]) == 'M' || UpperCase(reply[1]) == 'F'))
    return "a sex prefix";
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '~') return "a \"~\"";
    if (reply[i] == '|') return "a \"|\"";
    if (reply[i] == '#' && i + 1 < reply.size() && reply[i + 1] >= '0' && reply[i + 1] <= '9')
      return "a \"#\" and a digit";
  }
  return "";
}

// The test lines of a pack as CP437 bytes.
std::vector<std::string> ReadTestLines(const std::string& code) {
  const std::string name = testing::SourceDir() + "/tests/data/pack_lines/" + code + ".txt";
  std::istringstream text(testing::ReadFile(name));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string bytes;
    EXPECT_EQ(Utf8ToCp437(line, bytes), 0) << name << ": not in CP437: " << line;
    EXPECT_LE(bytes.size(), kMostTypedCharacters) << name << ": longer than a typed line: " << line;
    EXPECT_NE(bytes[0], '.') << name << ": a line beginning with \".\" is never answered";
    lines.push_back(bytes);
  }
  return lines;
}

// A program directory holding a copy of the sample, with the state on the
// memory backend that the loaders read it into.
class SampleDirectory {
 public:
  SampleDirectory() : state_(testing::MakeState(backend_)) {
    std::filesystem::copy(testing::SourceDir() + "/sample", dir_.path(),
                          std::filesystem::copy_options::recursive);
    state_->trace = &watcher_;
  }

  ChatState& state() { return *state_; }
  ReplyWatcher& watcher() { return watcher_; }

  // One turn of the program cycle up to the conversation: settings and users
  // read afresh, the first profile of `code` selected (with `sex`, so that
  // either sex can talk to every pack), its pack loaded. Typing without delay
  // and the log off. Returns whether all of it loaded.
  bool StartConversation(const std::string& code, char sex) {
    ChatState& s = *state_;
    if (testing::RunUntilExit([&] { LoadSettings(s); }) != -1) return false;
    const UserTable& table = s.userTable;
    int slot = 0;
    while (slot <= table.lastUser && TextView(table.users[slot].languageCode) != code) ++slot;
    if (slot > table.lastUser) return false;
    s.userTable.currentUser = static_cast<uint8_t>(slot);
    UserRecord& user = s.userTable.users[slot];
    user.sex = sex;
    FindLanguageDirectory(s, user.languageCode);
    s.console.SetWindow(1, 3, 80, 23);  // the chat frame's work window
    if (testing::RunUntilExit([&] { LoadLanguagePack(s); }) != -1) return false;
    s.settings.typeRate = 0;
    s.logOn = false;
    s.chatMode = true;
    return true;
  }

  // Answers one line as the conversation loop does after Enter. Returns
  // whether the reply ended the conversation (the menu or the quit code).
  bool Answer(const std::string& line) {
    ChatState& s = *state_;
    watcher_.Reset();
    AssignText(s.inputLine.cells, line);
    s.inputLine.length = static_cast<int16_t>(line.size());
    s.navCode = kNavEnter;
    FinishLine(s);
    s.console.WriteLineEnd();
    if (backend_.ScriptEmpty()) backend_.Key(' ');  // for a reply that waits for a key
    const int exit = testing::RunUntilExit([&] { AnswerLine(s); });
    EXPECT_NE(exit, -2) << "the reply to \"" << line << "\" waited for more keys than one";
    s.console.Write(" ");
    return exit != -1 || s.navCode == kNavMainMenu;
  }

 private:
  testing::TempDir dir_;
  MemoryBackend backend_;
  std::unique_ptr<ChatState> state_;
  ReplyWatcher watcher_;
};

class BundledPackTest : public ::testing::TestWithParam<BundledPack> {};

TEST_P(BundledPackTest, LoadsTablesOfSaneSize) {
  const BundledPack& pack = GetParam();
  SampleDirectory sample;
  ASSERT_TRUE(sample.StartConversation(pack.code, 'M')) << "the sample did not load";
  const ChatState& s = sample.state();
  EXPECT_EQ(TextView(s.activeLanguageCode), pack.code);
  EXPECT_EQ(TextView(s.languageDirectory), std::string(pack.code) + "/");

  const LanguagePack& loaded = s.languagePack;
  std::set<std::string> fileNames;
  for (int row = 0; row <= loaded.lastTopic; ++row) {
    std::string name(TextView(loaded.topics[row].fileName));
    for (char& c : name) c = UpperCase(c);  // file names match without regard to case
    fileNames.insert(name);
  }
  EXPECT_GE(loaded.lastTopic, pack.minTopics - 1);
  EXPECT_GE(static_cast<int>(fileNames.size()), pack.minTopics);
  EXPECT_GE(loaded.statementCount, kMinFallbackLines);
  EXPECT_GE(loaded.questionCount, kMinFallbackLines);
  EXPECT_GE(loaded.idleCount, kMinIdleLines);
}

INSTANTIATE_TEST_SUITE_P(Sample, BundledPackTest, ::testing::ValuesIn(kPacks),
                         [](const auto& info) { return std::string(info.param.code); });

// One pack, one sex, and either all lines as one conversation (topic and bar
// mode carried over; a reply that ends the conversation starts a new one, as
// the program cycle does) or each line in a conversation of its own.
using ConversationCase = std::tuple<BundledPack, char, bool>;

class PackConversationTest : public ::testing::TestWithParam<ConversationCase> {};

TEST_P(PackConversationTest, AnswersOrdinaryLinesFromBlocksWithCodesExpanded) {
  const auto& [pack, sex, oneConversation] = GetParam();
  const std::vector<std::string> lines = ReadTestLines(pack.code);
  ASSERT_GE(lines.size(), kMinTestLines);

  SampleDirectory sample;
  ReplyWatcher& watcher = sample.watcher();
  std::vector<std::string> fellBack;
  bool started = false;
  for (const std::string& line : lines) {
    const std::string shown = Cp437ToUtf8(line, ControlBytes::kKeep);
    if (!started || !oneConversation) {
      ASSERT_TRUE(sample.StartConversation(pack.code, sex)) << "the sample did not load";
      started = true;
    }
    if (sample.Answer(line)) started = false;

    ASSERT_GE(watcher.logged.size(), 2u) << shown << ": nothing was typed";
    std::string_view reply(watcher.logged);
    reply.remove_prefix(2);  // the blanks before every reply
    if (reply.size() >= 2 && reply.substr(reply.size() - 2) == "\r\n") reply.remove_suffix(2);
    const std::string problem = UnexpandedCode(reply);
    EXPECT_EQ(problem, "") << "\"" << shown << "\" got \""
                           << Cp437ToUtf8(reply, ControlBytes::kKeep) << "\" (from "
                           << watcher.answeringFile << ")";
    if (watcher.fallback || !watcher.typed) fellBack.push_back(shown);
  }

  const std::size_t answered = lines.size() - fellBack.size();
  std::string list;
  for (const std::string& line : fellBack) list += "\n  " + line;
  std::printf("%s, %s, %s: %zu of %zu lines answered by a block%s\n", pack.code,
              sex == 'M' ? "male" : "female", oneConversation ? "one conversation" : "lines alone",
              answered, lines.size(), fellBack.empty() ? "" : (", fallbacks:" + list).c_str());
  EXPECT_GE(static_cast<double>(answered), kMinAnsweredShare * static_cast<double>(lines.size()))
      << answered << " of " << lines.size() << " lines answered by a block; fallbacks:" << list;
}

INSTANTIATE_TEST_SUITE_P(Sample, PackConversationTest,
                         ::testing::Combine(::testing::ValuesIn(kPacks),
                                            ::testing::Values('M', 'F'), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).code) +
                                  (std::get<1>(info.param) == 'M' ? "_Male" : "_Female") +
                                  (std::get<2>(info.param) ? "_OneConversation" : "_LinesAlone");
                         });

}  // namespace
}  // namespace murlo
