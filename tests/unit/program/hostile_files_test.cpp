// The whole program on hostile files: random bytes in place of a data file,
// a directory where a reply file should be, a log that cannot be created,
// reply files of 50 MB without a single CR. Each run types a person's keys
// through the title screen, the main menu and a conversation with the log
// on, and must reach a clear end (exit code 1: the person's Esc or the
// file's error message), never crash, never wait for ever, and read the huge
// files in the memory of a small buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "chat_state.h"
#include "program/program_cycle.h"
#include "support/test_support.h"

namespace murlo {
namespace {

// `size` bytes from a fixed seed; bytes in `avoid` are left out.
std::string RandomBytes(std::size_t size, unsigned seed, std::string_view avoid = "") {
  std::mt19937 random(seed);
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    const char byte = static_cast<char>(random() & 0xff);
    if (avoid.find(byte) == std::string_view::npos) bytes += byte;
  }
  return bytes;
}

// Random bytes with a CR LF after every few, so that the readers see many
// short lines instead of one long one.
std::string RandomLines(std::size_t size, unsigned seed) {
  std::string bytes = RandomBytes(size, seed, "\r\x1a~");
  for (std::size_t at = 7; at + 1 < bytes.size(); at += 3 + at % 17) {
    bytes[at] = '\r';
    bytes[at + 1] = '\n';
  }
  return bytes;
}

// A reading from /proc/self/status in kilobytes, -1 when absent.
long StatusKb(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':')
      std::sscanf(line + length + 1, "%ld", &kb);
  }
  std::fclose(status);
  return kb;
}

// Restarts the count of the peak resident memory; false where the kernel
// does not offer it.
bool ResetPeakResident() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file == nullptr) return false;
  const bool written = std::fputs("5", file) >= 0;
  return std::fclose(file) == 0 && written;
}

struct Case {
  const char* name;
  std::function<void()> spoil;  // run in the data directory
  std::string shown;            // a text the screen must show at the end; "" for none
};

// The 50 MB files.
constexpr std::size_t kHugeSize = 50u << 20;

const Case kCases[] = {
    {"user file of random bytes", [] { testing::WriteFile("murlo.dta", RandomBytes(65536, 1)); },
     "Data error reading murlo.dta, program aborted."},
    {"user file of random short lines",
     [] { testing::WriteFile("murlo.dta", RandomLines(65536, 2)); },
     "Data error reading murlo.dta, program aborted."},
    {"settings file of random bytes",
     [] { testing::WriteFile("murlo.ini", RandomBytes(65536, 3)); }, ""},
    {"settings file of random short lines",
     [] { testing::WriteFile("murlo.ini", RandomLines(65536, 4)); }, ""},
    {"language list of random short lines",
     [] { testing::WriteFile("murlo.lan", RandomLines(65536, 5)); }, ""},
    {"pack files of random short lines",
     [] {
       unsigned seed = 6;
       for (const char* name : {"Language.enl", "topic.ent", "unknown.enn", "unknown.enq",
                                "wait.enw", "Resource.enN", "pets.enN"}) {
         testing::WriteFile(std::string("en/") + name, RandomLines(65536, seed++));
       }
     },
     ""},
    {"topic reply file replaced by a directory",
     [] {
       std::filesystem::remove("en/pets.enN");
       std::filesystem::create_directory("en/pets.enN");
     },
     " I see."},  // the topic's file is passed over as a missing one
    {"log file name taken by a directory", [] { std::filesystem::create_directory("MURLO.LOG"); },
     " Rex is a lovely name."},
    {"log file name a link into a missing directory",
     [] { std::filesystem::create_symlink("gone/MURLO.LOG", "MURLO.LOG"); },
     " Rex is a lovely name."},
    {"user file of 50 MB without a CR",
     [] { testing::WriteFile("murlo.dta", std::string(kHugeSize, 'z')); },
     "Data error reading murlo.dta, program aborted."},
    {"general reply file of 50 MB without a CR",
     [] { testing::WriteFile("en/Resource.enN", std::string(kHugeSize, 'x')); }, " I see."},
    {"general reply file of 50 MB of lone LFs",
     [] { testing::WriteFile("en/Resource.enN", std::string(kHugeSize, '\n')); }, " I see."},
    {"reply line of 50 MB without a CR",
     [] { testing::WriteFile("en/Resource.enN", "hello\r\n" + std::string(kHugeSize, 'y')); },
     "\n " + std::string(78, 'y') + "\n"},  // the reply row keeps 78 characters
};

class HostileFilesTest : public ::testing::TestWithParam<int> {};

TEST_P(HostileFilesTest, EndsClearlyInLittleMemory) {
  const Case& hostile = kCases[GetParam()];
  testing::TempDir dir;
  std::filesystem::copy(testing::SourceDir() + "/tests/data/conversation", dir.path(),
                        std::filesystem::copy_options::recursive);
  hostile.spoil();

  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  backend.SetIdleLimit(5000);
  backend.Key(' ');  // the title screen
  backend.Key(13);   // the first profile
  backend.Alt('l');  // the log on
  backend.Key(' ');
  backend.Type("hello\r");
  backend.Type("my dog is called Rex\r");
  backend.Type("what is this?\r");
  std::string conversation;  // the screen at the end of the conversation
  backend.Call([&] { conversation = state->console.screen().Text(); });
  backend.Key(27);  // back to the main menu
  backend.Key(27);  // and out

  const bool peakCounted = ResetPeakResident();
  const long residentBefore = StatusKb("VmRSS");
  const int code = testing::RunUntilExit([&] { RunProgram(*state); });
  const long peak = StatusKb("VmHWM");
  const std::string screen = conversation + state->console.screen().Text();

  EXPECT_EQ(code, 1) << hostile.name << "\n" << screen;
  EXPECT_NE(screen.find(hostile.shown), std::string::npos)
      << hostile.name << ": no \"" << hostile.shown << "\" on\n"
      << screen;
  EXPECT_FALSE(state->dataFile.IsOpen()) << hostile.name;
  if (peakCounted && residentBefore > 0 && peak > 0) {
    EXPECT_LT(peak - residentBefore, 4096)
        << hostile.name << ": peak resident kB " << peak << " from " << residentBefore;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFilesTest,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))));

}  // namespace
}  // namespace murlo
