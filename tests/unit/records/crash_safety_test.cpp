// Crash safety of the two files the program rewrites: a child process saves
// the settings file and the user file over and over with two alternating
// contents while the parent kills it with SIGKILL at random moments. After
// every kill both files must read back, byte for byte and through the real
// readers, as exactly one of the two contents: never empty, cut or mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "chat_state.h"
#include "records/settings_file.h"
#include "records/user_file.h"
#include "support/test_support.h"

namespace murlo {
namespace {

constexpr int kKills = 200;

// Content 0: fifteen profiles with names that fill their cells and an empty
// program directory; content 1: two short profiles, other values throughout
// and the directory spelt out. Both name the same directory, the test's own.
void SetContent(ChatState& state, int content, const std::string& directory) {
  Settings& settings = state.settings;
  settings.respondDelay = content == 0 ? 3 : -20000;
  settings.typeRate = content == 0 ? 0 : 500;
  uint8_t* colours = reinterpret_cast<uint8_t*>(&settings.colours);
  for (std::size_t i = 0; i < sizeof settings.colours; ++i)
    colours[i] = static_cast<uint8_t>(content == 0 ? i + 1 : 255 - i);
  ClearText(settings.programDirectory);
  if (content == 1) AssignText(settings.programDirectory, directory);

  UserTable& table = state.userTable;
  table = UserTable{};
  const int count = content == 0 ? kMaxUsers : 2;
  for (int slot = 0; slot < count; ++slot) {
    UserRecord& user = table.users[slot];
    const std::string tag = std::to_string(slot);
    if (content == 0) {
      AssignText(user.firstName, "Maximiliana-Theodora-" + tag + "xxxx");
      AssignText(user.lastName, "Featherstonehaugh-Smythe" + tag);
      AssignText(user.chatterName, "Murlo the Patient Listener");
      AssignText(user.city, "Llanfairpwllgwyngyll-" + tag);
    } else {
      AssignText(user.firstName, "Al" + tag);
      AssignText(user.chatterName, "M");
    }
    user.sex = slot % 2 ? 'M' : 'F';
    user.age = static_cast<uint8_t>(content == 0 ? 99 - slot : slot);
    AssignText(user.languageCode, content == 0 ? "en" : "de");
  }
  table.lastUser = static_cast<uint8_t>(count - 1);
}

// Saves both files with the state's content; false when either failed.
bool SaveBoth(ChatState& state) {
  return SaveSettings(state) && SaveUsers(state);
}

// Saves content 0, 1, 0, 1 ... until killed; writes one byte to `ready`
// first. Never returns into the test runner.
[[noreturn]] void SaveForever(ChatState& state, const std::string& directory, int ready) {
  const char byte = 1;
  if (::write(ready, &byte, 1) != 1) ::_exit(2);
  try {
    for (int round = 0;; ++round) {
      SetContent(state, round % 2, directory);
      if (!SaveBoth(state)) ::_exit(3);
    }
  } catch (...) {
    ::_exit(4);
  }
}

TEST(CrashSafetyTest, FilesKilledMidSaveHoldTheOldOrTheNewContent) {
  testing::TempDir dir;
  MemoryBackend backend;
  auto writer = testing::MakeState(backend);

  // The bytes of each content as the writers write them, and how long one
  // round of saving both files takes here (the range of the random kills).
  std::string settingsBytes[2], userBytes[2];
  const auto started = std::chrono::steady_clock::now();
  for (int content = 0; content < 2; ++content) {
    SetContent(*writer, content, dir.path());
    ASSERT_TRUE(SaveBoth(*writer));
    settingsBytes[content] = testing::ReadFile("murlo.ini");
    userBytes[content] = testing::ReadFile("murlo.dta");
  }
  const auto round = (std::chrono::steady_clock::now() - started) / 2;
  ASSERT_NE(settingsBytes[0], settingsBytes[1]);
  ASSERT_NE(userBytes[0].size(), userBytes[1].size());

  std::mt19937 random(20240607);
  const long roundMicroseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(round).count();
  std::uniform_int_distribution<long> delay(0, 3 * roundMicroseconds + 200);
  int seen[2][2] = {};  // [file][content]
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForever(*writer, dir.path(), ready[1]);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child did not start";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself, status " << status;

    const std::string settings = testing::ReadFile("murlo.ini");
    const std::string users = testing::ReadFile("murlo.dta");
    const int settingsContent = settings == settingsBytes[0] ? 0 : 1;
    const int userContent = users == userBytes[0] ? 0 : 1;
    ASSERT_EQ(settings, settingsBytes[settingsContent]) << "murlo.ini after kill " << kill;
    ASSERT_EQ(users, userBytes[userContent]) << "murlo.dta after kill " << kill;
    ++seen[0][settingsContent];
    ++seen[1][userContent];

    // The readers agree: the same values as the content's own state.
    MemoryBackend readerBackend;
    auto reader = testing::MakeState(readerBackend);
    ASSERT_EQ(testing::RunUntilExit([&] { LoadSettings(*reader); }), -1) << "kill " << kill;
    auto expected = testing::MakeState(readerBackend);
    SetContent(*expected, settingsContent, dir.path());
    EXPECT_EQ(std::memcmp(&reader->settings, &expected->settings, sizeof(Settings)), 0)
        << "settings after kill " << kill;
    SetContent(*expected, userContent, dir.path());
    EXPECT_EQ(std::memcmp(&reader->userTable, &expected->userTable, sizeof(UserTable)), 0)
        << "profiles after kill " << kill;
  }
  // The kills landed all over the saving: each file was found with each content.
  EXPECT_GT(seen[0][0] * seen[0][1] * seen[1][0] * seen[1][1], 0)
      << "murlo.ini " << seen[0][0] << "/" << seen[0][1] << ", murlo.dta " << seen[1][0] << "/"
      << seen[1][1];
}

}  // namespace
}  // namespace murlo
