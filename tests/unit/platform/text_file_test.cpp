// Byte-level reading rules, case-insensitive names and the atomic replace.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace murlo {
namespace {

using testing::TempDir;

std::string ReadAllTexts(std::string_view bytes, int width) {
  TextFile file;
  file.OpenMemory(bytes.data(), bytes.size());
  std::string out;
  while (!file.AtEnd()) {
    char text[256];
    int count = file.ReadText(text, width);
    out.append(text, static_cast<std::size_t>(count));
    out += '|';
    file.SkipLine();
  }
  return out;
}

TEST(TextFile, LinesEndAtCrAndALoneLfIsACharacter) {
  struct Case {
    std::string bytes;
    int width;
    std::string lines;
  } cases[] = {
      {"ab\r\ncd\r\n", 10, "ab|cd|"},
      {"ab\ncd\n", 10, "ab\ncd\n|"},       // LF-only: one single line
      {"ab\rcd\r", 10, "ab|cd|"},          // CR without LF
      {"abcdef\r\nxy", 3, "abc|xy|"},      // the rest of a long line is skipped
      {"ab\r\n\x1a" "cd\r\n", 10, "ab|"},  // byte 26 ends the file
      {"", 10, ""},
      {std::string("a\0b\r\n", 5), 10, std::string("a\0b|", 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllTexts(c.bytes, c.width), c.lines) << c.bytes;
}

TEST(TextFile, ReadCharGivesEveryByteAndTwentySixAtTheEnd) {
  const char bytes[] = "a\r\n";
  TextFile file;
  file.OpenMemory(bytes, 3);
  EXPECT_EQ(file.ReadChar(), 'a');
  EXPECT_EQ(file.ReadChar(), 13);
  EXPECT_EQ(file.ReadChar(), 10);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadChar(), 26);
  EXPECT_EQ(file.ReadChar(), 26);
}

TEST(TextFile, ReadNumberSkipsBlanksAndLineEndsAndRefusesOtherTokens) {
  struct Case {
    std::string bytes;
    bool ok;
    int64_t value;
    std::string rest;
  } cases[] = {
      {"  42 rest", true, 42, " rest"},
      {"\r\n\r\n  -7\r\nx", true, -7, "\r\nx"},
      {"+300", true, 300, ""},
      {"12abc def", false, 0, " def"},
      {"abc", false, 0, ""},
      {"-", false, 0, ""},
      {"   ", false, 0, ""},
      {"99999999999999999999999", true, int64_t{200376420520689663}, ""},
  };
  for (const Case& c : cases) {
    TextFile file;
    file.OpenMemory(c.bytes.data(), c.bytes.size());
    int64_t value = -1;
    EXPECT_EQ(file.ReadNumber(&value), c.ok) << c.bytes;
    EXPECT_EQ(value, c.value) << c.bytes;
    std::string rest;
    while (!file.AtEnd()) rest += static_cast<char>(file.ReadChar());
    EXPECT_EQ(rest, c.rest) << c.bytes;
  }
}

TEST(TextFile, StreamsFilesLargerThanItsBuffer) {
  TempDir dir;
  std::string big(200'000, 'x');
  big += "\r\nend\r\n";
  testing::WriteFile("big.txt", big);
  TextFile file;
  ASSERT_EQ(file.OpenRead("big.txt"), 0);
  file.SkipLine();
  char text[8];
  int count = file.ReadText(text, 8);
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(count)), "end");
  EXPECT_EQ(file.Offset(), big.size() - 2);
  // The count of consumed bytes spans the files the handle reads.
  EXPECT_EQ(file.BytesConsumed(), big.size() - 2);
  file.Close();
  file.OpenMemory("abc\r\n", 5);
  file.SkipLine();
  EXPECT_EQ(file.BytesConsumed(), big.size() + 3);
}

TEST(TextFile, OpensNamesCaseInsensitivelyAndRefusesDirectories) {
  TempDir dir;
  testing::WriteFile("Resource.enN", "hi\r\n");
  TextFile file;
  EXPECT_EQ(file.OpenRead("resource.ENn"), 0);
  EXPECT_EQ(file.ReadChar(), 'h');
  EXPECT_NE(file.OpenRead("missing.txt"), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.ReadChar(), 26);  // an unopened file reads as ended
  EXPECT_TRUE(file.AtEnd());
  ASSERT_EQ(::mkdir("folder.ent", 0755), 0);
  EXPECT_NE(file.OpenRead("folder.ent"), 0);
}

TEST(OutputFile, ReplacesAtomicallyAndKeepsTheOldFileOnFailure) {
  TempDir dir;
  testing::WriteFile("MURLO.DTA", "old");
  OutputFile out;
  ASSERT_TRUE(out.CreateReplacing("murlo.dta"));  // replaces the existing spelling
  out.Write("new");
  out.WriteLineEnd();
  EXPECT_EQ(testing::ReadFile("MURLO.DTA"), "old");  // nothing visible before Close
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFile("MURLO.DTA"), "new\r\n");
  EXPECT_FALSE(testing::FileExists("murlo.dta"));

  OutputFile abandoned;
  ASSERT_TRUE(abandoned.CreateReplacing("MURLO.DTA"));
  abandoned.Write("half");
  abandoned.Abandon();
  EXPECT_EQ(testing::ReadFile("MURLO.DTA"), "new\r\n");

  testing::WriteFile("plain", "x");
  OutputFile impossible;  // a directory that cannot exist: its parent is a file
  EXPECT_FALSE(impossible.CreateReplacing("plain/murlo.ini"));
  EXPECT_FALSE(impossible.Close());
}

TEST(OutputFile, AppendsAndCreatesWhenMissing) {
  TempDir dir;
  EXPECT_TRUE(CreateIfMissing("MURLO.LOG"));
  for (int i = 0; i < 2; ++i) {
    OutputFile out;
    ASSERT_TRUE(out.OpenAppend("MURLO.LOG"));
    out.WriteNumber(i);
    out.WriteChar(';');
    EXPECT_TRUE(out.Close());
  }
  EXPECT_EQ(testing::ReadFile("MURLO.LOG"), "0;1;");
}

}  // namespace
}  // namespace murlo
