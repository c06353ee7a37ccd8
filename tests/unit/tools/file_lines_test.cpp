// Splitting a file into the program's lines: CR LF, a lone CR, a lone LF
// inside a line, a byte 26, offsets and the numbers an editor shows.
#include "file_lines.h"

#include <gtest/gtest.h>

namespace murlo::tools {
namespace {

TEST(FileLinesTest, SplitsAsTheProgramReads) {
  const FileLines file = SplitFileLines(std::string("ab\r\ncd\ref\ngh\r\nij\x1Akl"));
  ASSERT_EQ(file.lines.size(), 4u);
  EXPECT_EQ(file.lines[0].text, "ab");
  EXPECT_EQ(file.lines[0].end, LineEnd::kCrLf);
  EXPECT_EQ(file.lines[1].text, "cd");
  EXPECT_EQ(file.lines[1].end, LineEnd::kCr);
  EXPECT_EQ(file.lines[1].number, 2);
  EXPECT_EQ(file.lines[2].text, "ef\ngh");  // a lone LF belongs to the line
  EXPECT_EQ(file.lines[2].loneLineFeeds, 1);
  EXPECT_EQ(file.lines[2].firstLoneLineFeed, 2);
  EXPECT_EQ(file.lines[3].text, "ij");  // byte 26 ends the file
  EXPECT_EQ(file.lines[3].number, 4);
  EXPECT_EQ(file.lines[3].end, LineEnd::kEndOfFile);
  EXPECT_EQ(file.endMarkOffset, 16);
  EXPECT_EQ(file.lines[2].offset, 7u);
  EXPECT_EQ(file.LineIndexAt(7), 2u);
  EXPECT_EQ(file.LineIndexAt(9), 2u);
  EXPECT_EQ(file.LineIndexAt(0), 0u);
}

TEST(FileLinesTest, TellsLineEndsEncodingAndNulBytes) {
  const FileLines lf = SplitFileLines("a\nb\n");
  EXPECT_TRUE(lf.hasLineFeed);
  EXPECT_FALSE(lf.hasCarriageReturn);
  EXPECT_EQ(lf.lines.size(), 1u);
  const FileLines utf8 = SplitFileLines("\xC3\xBC\r\n");
  EXPECT_TRUE(utf8.looksLikeUtf8);
  const FileLines cp437 = SplitFileLines("\x81\r\nx\0y\r\n");
  EXPECT_FALSE(cp437.looksLikeUtf8);
  EXPECT_TRUE(SplitFileLines("").lines.empty());
  const FileLines nul = SplitFileLines(std::string("a\r\nx\0y\r\n", 8));
  EXPECT_EQ(nul.firstNulLine, 2);
}

}  // namespace
}  // namespace murlo::tools
