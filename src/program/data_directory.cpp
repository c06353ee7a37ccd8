// Choosing and making the directory the program runs in (see
// data_directory.h). This runs once before the title screen and only the
// choice is on the way to it every time: a few stat calls.
//
// Where the sample data is comes from the build: MURLO_SAMPLE_FROM_BINDIR
// (the installed share/murlo/ as seen from the installed bin/), and
// MURLO_BUILD_DIR with MURLO_SOURCE_SAMPLE_DIR for a program that still
// stands in its build tree.
#include "program/data_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/text_file.h"

namespace murlo {

namespace {

namespace fs = std::filesystem;

constexpr char kSettingsFile[] = "murlo.ini";

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The path without "..", "." and links, for messages; as it is when that fails.
std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return WithSlash(resolved);
}

std::string Reason(int errorNumber) {
  if (errorNumber == ENOENT) return "no such directory";
  if (errorNumber == ENOTDIR) return "not a directory";
  std::string text = std::strerror(errorNumber);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

// Makes every missing directory of `path` (absolute), as the XDG rules ask,
// with mode 0700.
bool MakeParents(const std::string& path, std::string& problem) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = "murlo: cannot make " + prefix + ": " + Reason(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

// Copies one regular file into a new file of the person's own to change
// (0644 less the umask), whatever the mode of the installed one.
bool CopyFile(const std::string& from, const std::string& to, std::string& problem) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int target =
      source < 0 ? -1 : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool copied = source >= 0 && target >= 0;
  char buffer[64 * 1024];
  while (copied) {
    const ssize_t count = ::read(source, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      copied = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; copied && done < count;) {
      const ssize_t written = ::write(target, buffer + done, static_cast<std::size_t>(count - done));
      if (written > 0) done += written;
      copied = written > 0 || (written < 0 && errno == EINTR);
    }
  }
  const int error = errno;
  if (target >= 0 && ::close(target) != 0) copied = false;
  if (source >= 0) ::close(source);
  if (!copied) problem = "murlo: cannot copy " + from + " to " + to + ": " + Reason(error);
  return copied;
}

// Copies the directories and regular files under `from` into `to` (which
// exists); anything else (a link, a device) is left out. Plain system calls,
// as this is on the way to the title screen of a first run.
bool CopyTree(const std::string& from, const std::string& to, std::string& problem) {
  DIR* listing = ::opendir(from.c_str());
  if (listing == nullptr) {
    problem = "murlo: cannot read the sample data in " + from + ": " + Reason(errno);
    return false;
  }
  bool copied = true;
  while (const dirent* entry = copied ? ::readdir(listing) : nullptr) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string source = WithSlash(from) + name, target = WithSlash(to) + name;
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      copied = ::mkdir(target.c_str(), 0755) == 0 || errno == EEXIST;
      if (!copied) problem = "murlo: cannot make " + target + ": " + Reason(errno);
      copied = copied && CopyTree(source, target, problem);
    } else if (S_ISREG(info.st_mode)) {
      copied = CopyFile(source, target, problem);
    }
  }
  ::closedir(listing);
  return copied;
}

}  // namespace

std::string DataDirectoryFor(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return WithSlash(xdgDataHome) + "murlo/";
  if (home != nullptr && home[0] == '/') return WithSlash(home) + ".local/share/murlo/";
  return {};
}

std::string PersonalDataDirectory() {
  const char* home = std::getenv("HOME");
  std::string fromPasswd;
  if (home == nullptr || home[0] != '/') {
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr) {
      fromPasswd = entry->pw_dir;
      home = fromPasswd.c_str();
    }
  }
  return DataDirectoryFor(std::getenv("XDG_DATA_HOME"), home);
}

bool HoldsSettingsFile(const std::string& directory) {
  const std::string path = directory + kSettingsFile;
  char resolved[PATH_MAX];
  if (!ResolveFileName(path.c_str(), resolved, sizeof resolved)) return false;
  struct stat info;
  return ::stat(resolved, &info) == 0 && S_ISREG(info.st_mode);
}

std::string SampleDirectoryFor(const std::string& executable) {
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string binDirectory = executable.substr(0, slash + 1);
  const std::string installed = WithSlash(binDirectory + MURLO_SAMPLE_FROM_BINDIR);
  if (HoldsSettingsFile(installed)) return Canonical(installed);
  const std::string checkout = WithSlash(MURLO_SOURCE_SAMPLE_DIR);
  if (SameDirectory(binDirectory, MURLO_BUILD_DIR) && HoldsSettingsFile(checkout)) return checkout;
  return {};
}

std::string OwnSampleDirectory() {
  char executable[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return {};
  return SampleDirectoryFor(std::string(executable, static_cast<std::size_t>(length)));
}

DataDirectoryChoice ChooseDataDirectory(const std::string& given) {
  DataDirectoryChoice choice;
  if (!given.empty()) {
    if (IsDirectory(given))
      choice.directory = WithSlash(given);
    else
      choice.problem = "murlo: " + given + ": " + Reason(Exists(given) ? ENOTDIR : ENOENT);
    return choice;
  }
  if (HoldsSettingsFile("")) return choice;
  choice.directory = PersonalDataDirectory();
  if (choice.directory.empty()) {
    choice.problem =
        "murlo: no murlo.ini here, and neither XDG_DATA_HOME nor HOME names a data directory; "
        "run murlo DIR or see murlo(1)";
  } else if (!Exists(WithoutSlash(choice.directory))) {
    choice.needsSetUp = true;
    choice.sample = OwnSampleDirectory();
    if (choice.sample.empty())
      choice.problem = "murlo: no murlo.ini here, and no sample data to make " + choice.directory +
                       " from; run murlo DIR or see murlo(1)";
  }
  return choice;
}

bool SetUpDataDirectory(const std::string& directory, const std::string& sample,
                        std::string& problem) {
  const std::string target = WithoutSlash(directory);
  const std::string parent = target.substr(0, target.rfind('/'));
  if (!parent.empty() && !MakeParents(parent, problem)) return false;
  std::string temporary = parent + "/.murlo-new-XXXXXX";
  if (::mkdtemp(temporary.data()) == nullptr) {
    problem = "murlo: cannot make a directory in " + parent + ": " + Reason(errno);
    return false;
  }
  bool copied = CopyTree(sample, temporary, problem);
  if (copied && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  const int renameError = errno;
  std::error_code ignored;
  fs::remove_all(temporary, ignored);
  if (!copied) return false;
  // Another Murlo made it first: theirs is as good as ours.
  if ((renameError == EEXIST || renameError == ENOTEMPTY) && IsDirectory(target)) return true;
  problem = "murlo: cannot make " + directory + ": " + Reason(renameError);
  return false;
}

}  // namespace murlo
