// Ten thousand lines through the engine with the log on: after a warm-up the
// process neither grows in resident memory nor holds more open files, and the
// log holds exactly one exchange per answered line, in order.
//
// The lines cycle through every source of a reply of the small end-to-end
// pack (a topic reply with a capture, a bar follow-up, the general files for
// a statement and a question, both fallbacks), each with exactly one
// candidate, so the whole log can be predicted.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/conversation_loop.h"
#include "language/language_pack.h"
#include "screen/colour_pair.h"
#include "support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define MURLO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MURLO_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef MURLO_ADDRESS_SANITIZER
// From the sanitizer runtime (its header ships with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace murlo {
namespace {

// Resident memory in kilobytes: all of it (VmRSS) and its anonymous part
// (RssAnon: heap and stacks, where a leak grows), from /proc/self/status.
struct Resident {
  long totalKb = -1;
  long anonymousKb = -1;
};

Resident ResidentMemory() {
  Resident resident;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return resident;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    std::sscanf(line, "VmRSS: %ld kB", &resident.totalKb);
    std::sscanf(line, "RssAnon: %ld kB", &resident.anonymousKb);
  }
  std::fclose(status);
  return resident;
}

// Bytes of heap in use. Only AddressSanitizer counts them; it also holds
// freed memory back in quarantine, so there resident memory says nothing
// about leaks and the live bytes are compared instead.
long HeapInUse() {
#ifdef MURLO_ADDRESS_SANITIZER
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return -1;
#endif
}

// Entries of /proc/self/fd, the directory stream's own one included.
int OpenFileCount() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (::readdir(dir) != nullptr) ++count;
  ::closedir(dir);
  return count;
}

struct Exchange {
  std::string_view line;    // as typed
  std::string_view logged;  // the person's line as the log holds it
  std::string_view reply;
};

constexpr Exchange kCycle[] = {
    {"my dog is called Rex", "my dog is called Rex.", "Rex is a lovely name."},
    {"I like coffee", "I like coffee.", "Do you like it black?"},
    {"yes", "yes.", "So do I, Ada."},  // the follow-up to the bar code
    {"hello", "hello.", "Hello, Ada."},
    {"how are you?", "how are you?", "Fine, thanks."},
    {"the weather is fine", "the weather is fine.", "I see."},
    {"why?", "why?", "Good question."},
};
constexpr int kCycleLength = sizeof kCycle / sizeof kCycle[0];

constexpr int kLines = 10'000;
constexpr int kWarmUpLines = 1000;

TEST(SoakTest, TenThousandLinesKeepMemoryFilesAndTheLogExact) {
  testing::TempDir dir;
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  ChatState& s = *state;
  const std::string pack = testing::SourceDir() + "/tests/data/conversation/en/";
  AssignText(s.settings.programDirectory, dir.path());  // the log goes here
  AssignText(s.languageDirectory, pack);
  s.settings.typeRate = 0;
  s.settings.respondDelay = 1;
  s.settings.colours.textFore = 7;
  s.settings.colours.chatterFore = 14;
  UserRecord& user = s.userTable.users[0];
  AssignText(user.firstName, "Ada");
  AssignText(user.lastName, "Lovelace");
  AssignText(user.chatterName, "Murlo");
  user.sex = 'F';
  user.age = 36;
  AssignText(user.languageCode, "en");
  ASSERT_EQ(testing::RunUntilExit([&] { LoadLanguagePack(s); }), -1) << "the pack did not load";
  s.console.SetWindow(1, 3, 80, 23);
  SetColourPair(s, 7, 0);
  s.chatMode = true;
  s.logOn = true;
  StartLog(s);

  Resident afterWarmUp;
  long heapAfterWarmUp = 0;
  int filesAfterWarmUp = 0;
  for (int i = 0; i < kLines; ++i) {
    if (i == kWarmUpLines) {
      afterWarmUp = ResidentMemory();
      heapAfterWarmUp = HeapInUse();
      filesAfterWarmUp = OpenFileCount();
    }
    const Exchange& exchange = kCycle[i % kCycleLength];
    AssignText(s.inputLine.cells, exchange.line);
    s.inputLine.length = static_cast<int16_t>(exchange.line.size());
    s.navCode = kNavEnter;
    FinishLine(s);
    s.console.WriteLineEnd();
    ASSERT_EQ(testing::RunUntilExit([&] { AnswerLine(s); }), -1) << "line " << i;
    s.console.Write(" ");
  }
  const Resident atEnd = ResidentMemory();
  const long heapAtEnd = HeapInUse();
  const int filesAtEnd = OpenFileCount();

  // A leak of even a few bytes per line would add hundreds of kilobytes over
  // the 9000 lines.
  if (heapAfterWarmUp >= 0) {
    EXPECT_LE(heapAtEnd - heapAfterWarmUp, 32 * 1024)
        << "heap bytes in use after warm-up " << heapAfterWarmUp << ", at the end " << heapAtEnd;
  } else {
    // The total may still grow a little: code pages of the libraries are
    // mapped on first use, 64 kB around each fault.
    ASSERT_GT(afterWarmUp.anonymousKb, 0);
    EXPECT_LE(atEnd.anonymousKb - afterWarmUp.anonymousKb, 32)
        << "anonymous resident kB after warm-up " << afterWarmUp.anonymousKb << ", at the end "
        << atEnd.anonymousKb;
    EXPECT_LE(atEnd.totalKb - afterWarmUp.totalKb, 256)
        << "resident kB after warm-up " << afterWarmUp.totalKb << ", at the end " << atEnd.totalKb;
  }
  EXPECT_EQ(filesAtEnd, filesAfterWarmUp);
  EXPECT_FALSE(s.dataFile.IsOpen());

  std::string expected = testing::Crlf("---\nUser....: Ada Lovelace\nPimra...: Murlo\n.........\n");
  for (int i = 0; i < kLines; ++i) {
    const Exchange& exchange = kCycle[i % kCycleLength];
    expected += "> ";
    expected += exchange.logged;
    expected += "\r\n  ";
    expected += exchange.reply;
    expected += "\r\n";
  }
  const std::string log = testing::ReadFile(dir.path() + "MURLO.LOG");
  ASSERT_EQ(log.size(), expected.size());
  if (log != expected) {
    std::size_t at = 0;
    while (log[at] == expected[at]) ++at;
    FAIL() << "the log differs at byte " << at << ": \"" << log.substr(at > 80 ? at - 80 : 0, 160)
           << "\"";
  }
}

}  // namespace
}  // namespace murlo
