// The line that names the data file which ended the program.
#include "program/exit_report.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "chat_state.h"

namespace murlo {
namespace {

// Builds one failure record per row and compares the whole line made from it. The kind picks the
// hint and the error number the reason, except that the unclosed profile list has a reason of its
// own with error 0. A relative path is joined to the given directory, an absolute one stands as it
// is, and no failure gives an empty line.
TEST(ExitReport, FullPathReasonAndHintOfEachFailure) {
  struct Case {
    FileFailureKind kind;
    int error;
    const char* path;
    const char* expected;
  } cases[] = {
      {FileFailureKind::kNone, 0, "", ""},
      {FileFailureKind::kSettingsOpen, ENOENT, "murlo.ini",
       "murlo: /home/a/x/murlo.ini: no such file; run murlo in your data directory or see "
       "murlo(1)"},
      {FileFailureKind::kUsersOpen, EACCES, "data/murlo.dta",
       "murlo: /home/a/x/data/murlo.dta: permission denied; check the last line of murlo.ini or "
       "see murlo(1)"},
      {FileFailureKind::kUsersOpen, ENOTDIR, "/srv/murlo.dta",
       "murlo: /srv/murlo.dta: a part of the path is not a directory; check the last line of "
       "murlo.ini or see murlo(1)"},
      {FileFailureKind::kUsersData, 0, "murlo.dta",
       "murlo: /home/a/x/murlo.dta: the profile list is not closed; end it with a line *** or see "
       "murlo(1)"},
      {FileFailureKind::kPackOpen, EISDIR, "en/topic.ent",
       "murlo: /home/a/x/en/topic.ent: not a regular file; check murlo.lan or see murlo(1)"},
      {FileFailureKind::kPackOpen, EMFILE, "en/topic.ent",
       "murlo: /home/a/x/en/topic.ent: too many open files; check murlo.lan or see murlo(1)"},
  };
  for (const Case& c : cases) {
    FileFailure failure{c.kind, c.error, {}};
    AssignText(failure.path, c.path);
    // The directory is passed without a closing slash, so the one before murlo.ini in the expected
    // text is added by the function.
    EXPECT_EQ(FileFailureLine(failure, "/home/a/x"), c.expected);
  }
}

}  // namespace
}  // namespace murlo
