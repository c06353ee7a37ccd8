// See test_support.h.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace murlo::testing {

// Remembers the old directory before leaving it, because the destructor must step out before it
// removes the tree; if getcwd fails, previous_ stays empty and that step is skipped.
TempDir::TempDir() {
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) != nullptr) previous_ = cwd;
  // mkdtemp writes the real name over the six X characters in place, so the pattern has to be a
  // writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "murlo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
  if (::chdir(pattern.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
  }
  std::error_code ignored;
  // A test may have taken rights away from the directory, and remove_all could then fail to empty
  // it. Errors go to `ignored`, so that the destructor does not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string Crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Every LF gets a CR, even one that already has it: "\r\n" comes out as "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

void RunWithFileSizeLimit(long bytes, const std::function<void()>& body) {
  struct rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default SIGXFSZ ends the process at the limit; when it is ignored, the write returns an
  // error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
  // without root.
  small.rlim_cur = static_cast<rlim_t>(bytes);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  body();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
}

int RunUnprivileged(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  constexpr id_t kNobody = 65534;
  if (::chmod(".", 0777) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The order matters: groups and gid must go while the process is still root, since after
    // setuid it may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(255);
    ::_exit(body() & 0xff);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  // 255 is the child's mark for a failed switch of user. A body that returns -1 also arrives as
  // 255 after the 0xff mask, and so comes back as -1.
  return code == 255 ? -1 : code;
}

std::unique_ptr<ChatState> MakeState(MemoryBackend& backend) {
  auto state = std::make_unique<ChatState>();
  state->console.SetBackend(&backend);
  return state;
}

std::string ScreenRow(const ChatState& state, int row) {
  std::string text = state.console.screen().RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string SourceDir() {
  const char* dir = std::getenv("MURLO_SOURCE_DIR");
  return dir ? dir : ".";
}

}  // namespace murlo::testing
