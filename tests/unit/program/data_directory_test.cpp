// Where the program runs, and the data directory made from the sample data.
#include "program/data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace murlo {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

namespace fs = std::filesystem;

// Tests how the data directory is found, chosen and filled, using real files in a temporary
// directory. Relative names and names built on dir.path() reach the same files there, and that
// path ends in a slash. The tests go from the pure path rule, through the search for settings and
// sample files, to the choice and the copying. Mode reads back the permissions that copying gives,
// and ScopedVariable keeps a changed environment within one test.
int Mode(const std::string& path) {
  struct stat info;
  // The mask drops the file type and keeps the permission and special bits, so a private directory
  // reads as 0700; -1 means that stat failed.
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Sets an environment variable for one test; restores it afterwards.
class ScopedVariable {
 public:
  // A null value unsets the variable. The old text is copied before the change, because the
  // pointer from getenv may not survive setenv.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadValue_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // The flag tells a variable that was set but empty from one that was not set; the first comes
  // back as empty, the second is removed.
  ~ScopedVariable() {
    if (hadValue_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object, as a string literal does.
  const char* name_;
  std::string old_;
  bool hadValue_ = false;
};

// An absolute XDG path wins, with or without its closing slash. Unset, empty or relative, it gives
// way to the home directory, and without an absolute home the answer is empty.
TEST(DataDirectory, FromXdgDataHomeOrHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/data", "/home/a", "/x/data/murlo/"},
      {"/x/data/", "/home/a", "/x/data/murlo/"},
      {nullptr, "/home/a", "/home/a/.local/share/murlo/"},
      {"", "/home/a/", "/home/a/.local/share/murlo/"},
      {"relative/data", "/home/a", "/home/a/.local/share/murlo/"},  // to be ignored
      {nullptr, nullptr, ""},
      {nullptr, "not/absolute", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataDirectoryFor(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(DataDirectory, SettingsFileInAnyLetterCase) {
  TempDir dir;
  EXPECT_FALSE(HoldsSettingsFile(""));
  fs::create_directory("murlo.ini");  // a directory of that name is no settings file
  EXPECT_FALSE(HoldsSettingsFile(""));
  fs::remove("murlo.ini");
  WriteFile("MURLO.INI", "x");
  EXPECT_TRUE(HoldsSettingsFile(""));
  EXPECT_TRUE(HoldsSettingsFile(dir.path()));
}

TEST(DataDirectory, SampleBesideAnInstalledBinary) {
  TempDir dir;
  fs::create_directories("prefix/bin");
  fs::create_directories("prefix/share/murlo/en");
  // The share directory alone is not enough; it counts as a sample only once it holds murlo.ini.
  EXPECT_EQ(SampleDirectoryFor(dir.path() + "prefix/bin/murlo"), "");
  WriteFile("prefix/share/murlo/murlo.ini", "x");
  // The expected path is made canonical too, since the temporary directory may itself be reached
  // through a symbolic link.
  EXPECT_EQ(SampleDirectoryFor(dir.path() + "prefix/bin/murlo"),
            fs::canonical(dir.path() + "prefix/share/murlo").string() + "/");
}

TEST(DataDirectory, ChoiceOfTheDirectoryToRunIn) {
  TempDir dir;
  ScopedVariable xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
  WriteFile("file", "x");

  DataDirectoryChoice missing = ChooseDataDirectory("nowhere");
  EXPECT_EQ(missing.problem, "murlo: nowhere: no such directory");
  EXPECT_EQ(ChooseDataDirectory("file").problem, "murlo: file: not a directory");
  fs::create_directory("given");
  DataDirectoryChoice given = ChooseDataDirectory("given");
  EXPECT_EQ(given.directory, "given/");
  EXPECT_EQ(given.problem, "");

  // No murlo.ini here and no data directory yet; this test binary has no
  // sample data beside it, so it cannot make one.
  DataDirectoryChoice fresh = ChooseDataDirectory("");
  // The directory is filled in even though a problem is reported, so the message and the caller
  // can name the place.
  EXPECT_EQ(fresh.directory, dir.path() + "xdg/murlo/");
  EXPECT_TRUE(fresh.needsSetUp);
  EXPECT_NE(fresh.problem.find("no sample data to make " + dir.path() + "xdg/murlo/"),
            std::string::npos)
      << fresh.problem;

  // An existing directory is accepted even when empty: no murlo.ini is needed in it.
  fs::create_directories("xdg/murlo");
  DataDirectoryChoice existing = ChooseDataDirectory("");
  EXPECT_EQ(existing.directory, dir.path() + "xdg/murlo/");
  EXPECT_FALSE(existing.needsSetUp);
  EXPECT_EQ(existing.problem, "");

  // A settings file in the current directory now wins over the existing data directory, and the
  // empty result stands for staying here.
  WriteFile("Murlo.ini", "x");
  DataDirectoryChoice here = ChooseDataDirectory("");
  EXPECT_EQ(here.directory, "");
  EXPECT_EQ(here.problem, "");
}

TEST(DataDirectory, SetUpCopiesTheSampleIntoNewPrivateDirectories) {
  TempDir dir;
  fs::create_directories("sample/en");
  WriteFile("sample/murlo.ini", "settings");
  WriteFile("sample/en/topic.ent", "topics");
  fs::permissions("sample/murlo.ini", fs::perms::owner_read);  // as a read-only install may be
  fs::create_symlink("/etc/passwd", "sample/link");

  std::string problem;
  const std::string target = dir.path() + "home/.local/share/murlo/";
  // A fixed umask makes the modes below independent of the caller's: 0666 without 022 gives 0644.
  // It is put back before the ASSERT, which would leave the test early.
  const mode_t umask = ::umask(022);
  const bool made = SetUpDataDirectory(target, dir.path() + "sample/", problem);
  ::umask(umask);
  ASSERT_TRUE(made) << problem;
  EXPECT_EQ(ReadFile(target + "murlo.ini"), "settings");
  EXPECT_EQ(ReadFile(target + "en/topic.ent"), "topics");
  // symlink_status looks at the link itself, so a copied link would be noticed whatever it points
  // to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target + "link")));  // only files and directories
  EXPECT_EQ(Mode(target + "murlo.ini"), 0644);                    // the person's own to change
  EXPECT_EQ(Mode(target), 0700);
  EXPECT_EQ(Mode(dir.path() + "home/.local"), 0700);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "home/.local/share"),
                          fs::directory_iterator()),
            1);  // no copy in progress left beside it
}

TEST(DataDirectory, SetUpKeepsOneMadeMeanwhileAndLeavesNothingWhenItFails) {
  TempDir dir;
  fs::create_directories("sample");
  WriteFile("sample/murlo.ini", "new");
  fs::create_directories("data/murlo");
  WriteFile("data/murlo/murlo.ini", "theirs");
  std::string problem;
  // An existing target counts as success, and its content is left alone.
  EXPECT_TRUE(SetUpDataDirectory(dir.path() + "data/murlo/", dir.path() + "sample/", problem));
  EXPECT_EQ(ReadFile("data/murlo/murlo.ini"), "theirs");

  EXPECT_FALSE(SetUpDataDirectory(dir.path() + "other/murlo/", dir.path() + "none/", problem));
  EXPECT_NE(problem.find(dir.path() + "none/"), std::string::npos) << problem;
  EXPECT_FALSE(FileExists("other/murlo"));
  // The parent directory stays after the failure, and is_empty also catches a half-made copy under
  // another name.
  EXPECT_TRUE(fs::is_empty("other"));
}

}  // namespace
}  // namespace murlo
