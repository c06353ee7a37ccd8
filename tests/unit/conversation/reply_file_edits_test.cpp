// A reply file edited during a conversation is seen by the very next search,
// whatever the edit, while the search goes through the index kept of it:
// each case first has the file searched until a kept index answers, then
// edits it and searches again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::WriteFile;

constexpr const char* kPath = "pack/Resource.enN";

class ReplyFileEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    ::mkdir("pack", 0755);
    AssignText(state->languageDirectory, "pack/");
    AssignText(state->activeLanguageCode, "en");
    AssignText(state->replyFileName, "Resource");
    state->lineKind = 'N';
    state->userTable.users[0].sex = 'M';
  }

  // Searches for "hello."; the first row of the block that answered, or
  // "(none)".
  std::string Answer() {
    AssignText(state->inputLine.cells, "hello.");
    state->replyFound = false;
    SearchReplyFile(*state);
    EXPECT_FALSE(state->dataFile.IsOpen());
    return state->replyFound ? std::string(TextView(state->responseBuffer.rows[0])) : "(none)";
  }

  // Searches until a kept index answers (the first search scans, the second
  // builds the index).
  void AnswerThroughTheIndex(const char* expected) {
    for (int search = 0; search < 3; ++search) ASSERT_EQ(Answer(), expected);
    ASSERT_EQ(state->fileIndexes.kept(), 1u);
    ASSERT_GE(state->fileIndexes.found(), 1u);
  }

  testing::TempDir directory;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

const std::string kFirst = Crlf("bye\nLater.\n---\nhello\nFirst.\n---\n");
const std::string kSecond = Crlf("bye\nLater.\n---\nhello\nOther.\n---\n");  // the same size

// Edits that change the file's identity beyond its timestamps (size, inode,
// existence): seen at once, so the index may be trusted from the first
// nanosecond after a change.
struct EditCase {
  const char* name;
  void (*edit)();
  const char* answer;
};

class IdentityEdits : public ReplyFileEdits, public ::testing::WithParamInterface<EditCase> {};

TEST_P(IdentityEdits, AreSeenByTheNextSearch) {
  state->fileIndexes.SetRacyWindow(0);
  WriteFile(kPath, kFirst);
  AnswerThroughTheIndex("First.");
  GetParam().edit();
  EXPECT_EQ(Answer(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityEdits,
    ::testing::Values(
        EditCase{"Truncated",
                 [] { ASSERT_EQ(::truncate(kPath, static_cast<off_t>(kFirst.find("hello"))), 0); },
                 "(none)"},
        EditCase{"Rewritten", [] { WriteFile(kPath, Crlf("hello\nRewritten.\n---\n")); },
                 "Rewritten."},
        // The same size and the same timestamps, but another file.
        EditCase{"ReplacedByRename",
                 [] {
                   struct stat old;
                   ASSERT_EQ(::stat(kPath, &old), 0);
                   WriteFile("pack/new", kSecond);
                   const struct timespec times[2] = {old.st_atim, old.st_mtim};
                   ASSERT_EQ(::utimensat(AT_FDCWD, "pack/new", times, 0), 0);
                   ASSERT_EQ(std::rename("pack/new", kPath), 0);
                 },
                 "Other."},
        EditCase{"Deleted", [] { ASSERT_EQ(::unlink(kPath), 0); }, "(none)"},
        EditCase{"BecameADirectory",
                 [] {
                   ASSERT_EQ(::unlink(kPath), 0);
                   ASSERT_EQ(::mkdir(kPath, 0755), 0);
                 },
                 "(none)"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(ReplyFileEdits, AFileOfTheNameAsWrittenTakesOverFromAnotherSpelling) {
  state->fileIndexes.SetRacyWindow(0);
  WriteFile("pack/resource.enn", kFirst);  // found case-insensitively
  AnswerThroughTheIndex("First.");
  WriteFile(kPath, kSecond);  // now the name as written exists: it is the one read
  EXPECT_EQ(Answer(), "Other.");
}

// Waits until a new second of the wall clock has just begun.
void AtTheStartOfASecond() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  std::this_thread::sleep_for(seconds(1) - (now % seconds(1)) + milliseconds(5));
}

// A file system that keeps whole seconds: an edit of the same size within
// the second of the last change leaves the identity as it was. The index of
// such a file is not trusted: the edit is seen.
TEST_F(ReplyFileEdits, ASameSizeEditWithinTheSecondOfTheLastChangeIsSeen) {
  state->fileIndexes.SetWholeSecondTimestamps(true);
  AtTheStartOfASecond();
  WriteFile(kPath, kFirst);
  for (int search = 0; search < 3; ++search) ASSERT_EQ(Answer(), "First.");
  WriteFile(kPath, kSecond);
  EXPECT_EQ(Answer(), "Other.");
  EXPECT_EQ(state->fileIndexes.found(), 0u);  // the scan read every search
}

// A file older than the window: its index is trusted, and an in-place edit
// of the same size is seen by its new timestamps.
TEST_F(ReplyFileEdits, ASameSizeEditOfAnOlderFileIsSeen) {
  WriteFile(kPath, kFirst);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  AnswerThroughTheIndex("First.");
  WriteFile(kPath, kSecond);
  EXPECT_EQ(Answer(), "Other.");
}

}  // namespace
}  // namespace murlo
