// The order of the system calls of an atomic replacement: the new bytes are
// synced to the disk before the temporary file is renamed over the old one.
// A kill cannot show it (the page cache survives a killed process; only a
// power cut loses unsynced bytes), so this binary puts itself between the
// file code and the C library: its own fsync, fdatasync, rename and renameat
// note each call while a test records, then call the library's.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/test_support.h"

namespace {

struct SyscallEvent {
  std::string call;  // "sync" or "rename"
  std::string path;  // the synced file, or the name renamed from
  std::string target;
  long long size;  // of the synced file when it was synced
};

bool recording = false;
std::vector<SyscallEvent> events;

std::string PathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

void NoteSync(int fd) {
  if (!recording) return;
  struct stat info;
  const long long size = ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
  events.push_back({"sync", PathOfDescriptor(fd), "", size});
}

// `path` as seen from `directoryFd`, made absolute as /proc names descriptors.
std::string Absolute(int directoryFd, const char* path) {
  if (path[0] == '/') return path;
  char cwd[PATH_MAX];
  const std::string directory = directoryFd == AT_FDCWD
                                    ? std::string(::getcwd(cwd, sizeof cwd) ? cwd : "")
                                    : PathOfDescriptor(directoryFd);
  return directory + "/" + path;
}

void NoteRename(int fromFd, const char* from, int toFd, const char* to) {
  if (!recording) return;
  events.push_back({"rename", Absolute(fromFd, from), Absolute(toFd, to), 0});
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  NoteSync(fd);
  static const auto real = Next<int (*)(int)>("fsync");
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  NoteSync(fd);
  static const auto real = Next<int (*)(int)>("fdatasync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  NoteRename(AT_FDCWD, from, AT_FDCWD, to);
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

extern "C" int renameat(int fromFd, const char* from, int toFd, const char* to) noexcept {
  NoteRename(fromFd, from, toFd, to);
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return real(fromFd, from, toFd, to);
}

namespace murlo {
namespace {

TEST(AtomicReplace, TheNewBytesAreSyncedBeforeTheRename) {
  testing::TempDir dir;
  testing::WriteFile("murlo.dta", "old");
  OutputFile out;
  events.clear();
  recording = true;
  ASSERT_TRUE(out.CreateReplacing("murlo.dta"));
  out.Write("new");
  out.WriteLineEnd();
  const bool closed = out.Close();
  recording = false;
  ASSERT_TRUE(closed);
  EXPECT_EQ(testing::ReadFile("murlo.dta"), "new\r\n");

  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string target = std::string(cwd) + "/murlo.dta";
  std::size_t renamed = events.size();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].call == "rename" && events[i].target == target) renamed = i;
  }
  ASSERT_LT(renamed, events.size()) << "no rename onto " << target;
  const std::string& temporary = events[renamed].path;
  bool synced = false;
  for (std::size_t i = 0; i < renamed; ++i) {
    const SyscallEvent& event = events[i];
    if (event.call == "sync" && event.path == temporary) {
      synced = true;
      EXPECT_EQ(event.size, 5) << "synced before every byte was written";
    }
  }
  EXPECT_TRUE(synced) << temporary << " was renamed without a sync before it";
}

}  // namespace
}  // namespace murlo
