// Reading reply files block by block: which block answers, which rows it
// offers, bar mode, and files that end, overrun or break the format. Every
// case is read twice, by the scan and through the file's index, from the
// same state: the two must leave the same state.
#include "conversation/reply_block_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chat_state.h"
#include "conversation/reply_index.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;

// Fixture whose Read does each search twice, through a fresh index and by the plain scan, and
// compares what the two leave behind. A test then only checks the result of the scan.
class ReplyBlockReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { state->userTable.users[0].sex = 'M'; }

  // Reads `bytes` (kept alive here) for `line`; returns the offered count.
  int Read(std::string bytes, const char* line) {
    bytes_ = std::move(bytes);
    AssignText(state->inputLine.cells, line);
    // A search can change the captures, bar mode and the pattern line, so they are saved before
    // the first read and put back before the second.
    const CaptureSlots captures = state->captureSlots;
    const bool barMode = state->barMode;
    char pattern[sizeof state->patternLine];
    std::memcpy(pattern, state->patternLine, sizeof pattern);

    file_.OpenMemory(bytes_.data(), bytes_.size());
    ReplyIndex index;
    // The index is built without keeping the file's bytes and with a limit of 1 MiB.
    EXPECT_TRUE(index.Build(file_, false, std::size_t{1} << 20));
    const int indexed = ReadIndexedReplyBlock(*state, file_, index);
    // The results of the indexed read are copied now, because the scan writes to the same members
    // of state.
    const CaptureSlots indexedCaptures = state->captureSlots;
    const ResponseBuffer indexedRows = state->responseBuffer;
    const bool indexedBarMode = state->barMode;
    char indexedPattern[sizeof pattern];
    std::memcpy(indexedPattern, state->patternLine, sizeof pattern);

    state->captureSlots = captures;
    state->barMode = barMode;
    std::memcpy(state->patternLine, pattern, sizeof pattern);
    // Opened again so that the scan starts at the first byte, wherever the build and the indexed
    // read left the file.
    file_.OpenMemory(bytes_.data(), bytes_.size());
    const int offered = ReadReplyBlock(*state, file_);
    EXPECT_EQ(indexed, offered) << "through the index";
    // Whole structures are compared, so cells behind a terminator must agree too, not just the
    // visible text.
    EXPECT_EQ(std::memcmp(&indexedCaptures, &state->captureSlots, sizeof captures), 0);
    EXPECT_EQ(std::memcmp(&indexedRows, &state->responseBuffer, sizeof indexedRows), 0);
    EXPECT_EQ(indexedBarMode, state->barMode);
    EXPECT_EQ(std::memcmp(indexedPattern, state->patternLine, sizeof pattern), 0);
    return offered;
  }
  std::vector<std::string> Rows(int count) const {
    std::vector<std::string> rows;
    // With a count of -1 (no block matched) the loop does not run and the list is empty.
    for (int i = 0; i < count; ++i) rows.emplace_back(TextView(state->responseBuffer.rows[i]));
    return rows;
  }
  void EnterBarMode(const char* barText) {
    // Bar mode and the hidden text belong together: the text decides which continuation blocks may
    // answer. It is written with both bars, as in "|pets|".
    state->barMode = true;
    AssignText(state->captureSlots.barText, barText);
  }

  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);

 private:
  // Declared before file_, so it is destroyed after the file that was opened on it.
  std::string bytes_;
  TextFile file_;
};

TEST_F(ReplyBlockReaderTest, TheFirstMatchingBlockWinsAndLaterOnesAreNotTested) {
  // Only a line of exactly "---" ends a block. "--- " and "----" do not, so the first two "cat"
  // lines are rows of the "dog" block, and "----" is offered as a reply of the block that matches.
  const std::string file = Crlf(
      "dog\n--- \ncat\nWrong: no end line before me.\n----\ncat\nWrong again.\n---\n"
      "cat\nFirst.\n----\n---\n"
      "the #1 cat\nSecond.\n---\n");
  EXPECT_EQ(Read(file, "the cat."), 2);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"First.", "----"}));
  // "the #1 cat" would have filled slot 1 had it been tested; the empty slot shows that the search
  // stopped before it.
  EXPECT_EQ(state->captureSlots.numbered[1][0], '\0');
}

TEST_F(ReplyBlockReaderTest, ABlockOffersAtMostAHundredRows) {
  std::string file = "hello\n";
  for (int i = 1; i <= 120; ++i) {
    file += "Reply " + std::to_string(i) + "\n";
    // If these rows took an index, nine of them would come before Reply 91 and make it the
    // hundredth row.
    if (i % 10 == 0) file += "^FDropped for a man\n";  // dropped rows take no index
  }
  file += "---\n";
  EXPECT_EQ(Read(Crlf(file), "hello."), 100);
  EXPECT_EQ(TextView(state->responseBuffer.rows[0]), "Reply 1");
  EXPECT_EQ(TextView(state->responseBuffer.rows[99]), "Reply 100");
  EXPECT_EQ(TextView(state->responseBuffer.rows[100]), "Reply 101");  // read, not offered
}

TEST_F(ReplyBlockReaderTest, RowsAreKeptForTheUsersSex) {
  const std::string file = Crlf(
      "my name is #1\nNice to meet you, #1.\n^FYou look lovely.\n^MGood to see you, sir.\n---\n");
  // Of the two marked rows only the one for men stays, and it keeps its "^M" in the buffer.
  EXPECT_EQ(Read(file, "my name is Tom."), 2);
  EXPECT_EQ(Rows(2),
            (std::vector<std::string>{"Nice to meet you, #1.", "^MGood to see you, sir."}));
  state->userTable.users[0].sex = 'F';
  EXPECT_EQ(Read(file, "my name is Ann."), 2);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"Nice to meet you, #1.", "^FYou look lovely."}));
  // Either case of the letter; any other letter counts for everyone.
  EXPECT_EQ(Read(Crlf("hi\n^fShe.\n^mHe.\n^Xhello\n---\n"), "hi."), 2);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"^fShe.", "^Xhello"}));
}

struct FileCase {
  const char* name;
  std::string bytes;
  int offered;  // -1: no block matched
  // Empty by default, so cases that offer nothing can leave it out.
  std::vector<std::string> rows = {};
};

class ReplyFileShapes : public ReplyBlockReaderTest,
                        public ::testing::WithParamInterface<FileCase> {};

TEST_P(ReplyFileShapes, GiveTheRowsOfTheBlockFound) {
  const FileCase& c = GetParam();
  EXPECT_EQ(Read(c.bytes, "hello."), c.offered);
  // For 0 and -1 the count is the whole result. The two differ: 0 means a block matched but had no
  // rows.
  if (c.offered > 0) {
    EXPECT_EQ(Rows(c.offered), c.rows);
  }
}

// An empty block that matches ends the search with 0. A blank line after an end line is taken as a
// pattern, so "hello" and "B." become its rows and "C." answers. A pattern counts only with its
// line end: "hello" plus CR LF gives 0, "hello" at the very end gives -1. CR alone ends a line but
// LF alone does not, which makes that file one unfinished pattern. Byte 0x1a ends the file, and a
// reply longer than 78 characters loses its tail, which does not become a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyFileShapes,
    ::testing::Values(FileCase{"EmptyBlockEndsTheSearch", Crlf("hello\n---\nhello\nLater.\n---\n"),
                               0},
                      FileCase{"BlankLineSwallowsTheNextBlock",
                               Crlf("cat\nA.\n---\n\nhello\nB.\n---\nhello\nC.\n---\n"),
                               1,
                               {"C."}},
                      FileCase{"EndWithoutEndLine", "hello\r\nHi.\r\nHo.", 2, {"Hi.", "Ho."}},
                      FileCase{"EndAfterRows", Crlf("hello\nHi.\n"), 1, {"Hi."}},
                      FileCase{"EndAfterPattern", Crlf("hello\n"), 0},
                      FileCase{"PatternCutOffByTheEnd", "cat\r\nA.\r\n---\r\nhello", -1},
                      FileCase{"NoMatch", Crlf("cat\nA.\n---\n"), -1},
                      FileCase{"NoMatchAndNoEndLine", Crlf("cat\nA.\n"), -1},
                      FileCase{"Empty", "", -1},
                      FileCase{"EndMarkByte", "hello\r\nHi.\r\n\x1aHo.\r\n---\r\n", 1, {"Hi."}},
                      FileCase{"CrWithoutLf", "hello\rHi.\r---\r", 1, {"Hi."}},
                      FileCase{"LfOnlyIsOneLine", "hello\nHi.\n---\n", -1},
                      FileCase{"LongReplyLineIsCut",
                               Crlf("hello\n" + std::string(100, 'r') + "\nNext.\n---\n"),
                               2,
                               {std::string(78, 'r'), "Next."}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(ReplyBlockReaderTest, ALongPatternLineIsCutAtItsCells) {
  // 5 + 74 characters fill the pattern line exactly. The tail is dropped up to the line end; it
  // neither takes part in the match nor turns up as the first reply.
  const std::string head = "hello" + std::string(74, 'x');  // 79 characters
  const std::string file = Crlf(head + "REST OF THE LINE\nReply.\n---\n");
  EXPECT_EQ(Read(file, (head + ".").c_str()), 1);
  EXPECT_EQ(TextView(state->responseBuffer.rows[0]), "Reply.");
  EXPECT_EQ(TextView(state->patternLine), head);
}

// One file of a single block, read in bar mode with "|pets|" as the bar text. A continuation
// pattern is a backslash, the hidden text, a bar and then the pattern for the user's line.
struct ContinuationBlock {
  const char* pattern;
  const char* line;
  bool answers;
};

class ContinuationBlocks : public ReplyBlockReaderTest,
                           public ::testing::WithParamInterface<ContinuationBlock> {};

TEST_P(ContinuationBlocks, OnlyBlocksThatContinueTheBarTextAnswer) {
  const ContinuationBlock& c = GetParam();
  EnterBarMode("|pets|");
  const int offered = Read(Crlf(std::string(c.pattern) + "\nAnswer.\n---\n"), c.line);
  // The block has one reply row, so an answer is 1 and anything else must be -1.
  EXPECT_EQ(offered, c.answers ? 1 : -1);
  // An answer ends bar mode; without one it stays on.
  EXPECT_EQ(state->barMode, !c.answers);
}

// The hidden text is compared without case. "no way" is found although the first "no" of the line
// does not lead on to it. A plain block is passed over even when its word is in the line, and so
// are one with nothing after the bar and one with another hidden text.
INSTANTIATE_TEST_SUITE_P(Cases, ContinuationBlocks,
                         ::testing::Values(ContinuationBlock{"\\pets|yes", "Yes, I do.", true},
                                           ContinuationBlock{"\\PETS|yes", "Yes, I do.", true},
                                           ContinuationBlock{"\\pets|no way", "no, no way.", true},
                                           ContinuationBlock{"pets", "I have pets.", false},
                                           ContinuationBlock{"\\pets|", "Yes, I do.", false},
                                           ContinuationBlock{"\\cats|yes", "Yes, I do.", false}));

TEST_F(ReplyBlockReaderTest, InBarModeBlocksThatDoNotFitAreNotTested) {
  const std::string file = Crlf(
      "#1 do\nPlain.\n---\n"
      "\\cats|*\nCats.\n---\n"
      "\\pets|yes #2\nYes.\n---\n");
  EnterBarMode("|pets|");
  EXPECT_EQ(Read(file, "maybe."), -1);
  EXPECT_TRUE(state->barMode);  // nothing found: bar mode stays for the next search
  // Bar mode is not entered again here; this search relies on the one before having left it on.
  EXPECT_EQ(Read(file, "yes I do."), 1);
  EXPECT_FALSE(state->barMode);
  EXPECT_EQ(TextView(state->responseBuffer.rows[0]), "Yes.");
  // "#2" stores its word in slot 2, whatever other slots the pattern uses.
  EXPECT_EQ(TextView(state->captureSlots.numbered[2]), "I");
  EXPECT_EQ(state->captureSlots.numbered[1][0], '\0');
  EXPECT_EQ(state->captureSlots.starPhrase[0], '\0');
}

TEST_F(ReplyBlockReaderTest, AnEmptyContinuationBlockClearsBarMode) {
  EnterBarMode("|pets|");
  // The first block matches and has no rows. That still counts as found, so the search ends with 0
  // and "Yes." of the second block is not offered.
  EXPECT_EQ(Read(Crlf("\\pets|yes\n---\n\\pets|yes\nYes.\n---\n"), "yes."), 0);
  EXPECT_FALSE(state->barMode);
}

}  // namespace
}  // namespace murlo
