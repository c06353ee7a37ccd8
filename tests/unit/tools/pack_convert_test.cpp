// convert: UTF-8 and CP437 round trips with CR LF line ends, and the refusal
// (with its line, the file left as it was) of what CP437 cannot hold.
#include "pack_convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pack_fixture.h"

namespace murlo::tools {
namespace {

using murlo::testing::ReadFile;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

// "Grüße, schöne Welt! ½ ░" in UTF-8 and in CP437.
const std::string kUtf8 =
    "Gr\xC3\xBC\xC3\x9F"
    "e,\r\nsch\xC3\xB6ne Welt! \xC2\xBD \xE2\x96\x91\r\n";
const std::string kCp437 =
    "Gr\x81\xE1"
    "e,\r\nsch\x94ne Welt! \xAB \xB0\r\n";

TEST(PackConvertTest, ConvertsBothWaysAndBack) {
  TempDir temp;
  WriteFile("a.enN", kUtf8);
  EXPECT_EQ(testing::RunTool({"convert", "--to-cp437", "a.enN"}).code, 0);
  EXPECT_EQ(ReadFile("a.enN"), kCp437);
  EXPECT_EQ(testing::RunTool({"convert", "--to-utf8", "a.enN"}).code, 0);
  EXPECT_EQ(ReadFile("a.enN"), kUtf8);
}

TEST(PackConvertTest, GivesEveryLineEndCrLf) {
  struct Case {
    bool toCp437;
    std::string in;
    std::string out;
  } cases[] = {
      {true, "a\nb\n", "a\r\nb\r\n"},
      {true, "a\r\nb", "a\r\nb"},
      {true, "a\rb\r\n\n", "a\r\nb\r\n\r\n"},
      {true, "\xEF\xBB\xBFhi\n", "hi\r\n"},  // the byte order mark goes
      {false, "a\r\nb", "a\r\nb"},
      {false, "\x81\r\n\x94\r\n", "\xC3\xBC\r\n\xC3\xB6\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    std::vector<ConvertProblem> problems;
    const bool done =
        c.toCp437 ? ConvertToCp437(c.in, out, problems) : ConvertToUtf8(c.in, out, problems);
    EXPECT_TRUE(done) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// A lone LF is a character of its line for the program, a lone CR a line end
// without its LF: converted, an editor would show either as a line end, and
// converting back would not give the file again.
TEST(PackConvertTest, RefusesToTurnALoneCrOrLfIntoALineEnd) {
  TempDir temp;
  struct Case {
    std::string cp437;
    std::string problems;
  } cases[] = {
      {"a\nb\r\n", "1:LF"},
      {"a\r\nb\rc\r\n", "2:CR"},
      {"\x81\r\x94\n", "1:CR 2:LF"},
  };
  for (const Case& c : cases) {
    std::string out;
    std::vector<ConvertProblem> problems;
    EXPECT_FALSE(ConvertToUtf8(c.cp437, out, problems)) << c.cp437;
    std::string listed;
    for (const ConvertProblem& problem : problems) {
      if (!listed.empty()) listed += ' ';
      listed += std::to_string(problem.line) + ":" + problem.message.substr(problem.message.find_first_of("CL"), 2);
    }
    EXPECT_EQ(listed, c.problems) << c.cp437;
  }
  WriteFile("e.enN", "one\r\ntwo\nthree\r\n");
  testing::ToolRun run = testing::RunTool({"convert", "--to-utf8", "e.enN"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.substr(0, run.err.find(" (")), "e.enN:2: error: an LF without a CR before it inside the line");
  EXPECT_EQ(ReadFile("e.enN"), "one\r\ntwo\nthree\r\n");
}

// A FIFO in a file's place is refused at once, not waited on; a link is
// followed, and the file it leads to converted.
TEST(PackConvertTest, ConvertsOnlyRegularFilesAndFollowsLinks) {
  TempDir temp;
  ASSERT_EQ(::mkfifo("fifo.enN", 0644), 0);
  testing::ToolRun fifo = testing::RunTool({"convert", "--to-utf8", "fifo.enN"});
  EXPECT_EQ(fifo.code, 1);
  EXPECT_NE(fifo.err.find("fifo.enN:1: error: cannot be read"), std::string::npos) << fifo.err;

  ASSERT_EQ(::mkdir("real", 0755), 0);
  WriteFile("real/a.enN", kUtf8);
  ASSERT_EQ(::symlink("real/a.enN", "a.enN"), 0);
  EXPECT_EQ(testing::RunTool({"convert", "--to-cp437", "a.enN"}).code, 0);
  EXPECT_EQ(ReadFile("real/a.enN"), kCp437);
  struct stat info;
  ASSERT_EQ(::lstat("a.enN", &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(PackConvertTest, RefusesWhatCp437CannotHoldWithItsLine) {
  TempDir temp;
  // Line 2 holds a euro sign; line 3 an arrow that is byte 26, the end of file.
  const std::string text = "fine\nten \xE2\x82\xAC\nnext \xE2\x86\x92 one\n";
  WriteFile("b.enN", text);
  testing::ToolRun run = testing::RunTool({"convert", "--to-cp437", "b.enN"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "b.enN:2: error: \"\xE2\x82\xAC\" (U+20AC) cannot be written in CP437 (file left "
            "unchanged)\n"
            "b.enN:3: error: \"\xE2\x86\x92\" (U+2192) is byte 26 in CP437, which ends the file "
            "for the program (file left unchanged)\n");
  EXPECT_EQ(ReadFile("b.enN"), text);

  // CP437 bytes are no UTF-8: refused as they stand, and back the other way.
  WriteFile("c.enN", kCp437);
  testing::ToolRun twice = testing::RunTool({"convert", "--to-cp437", "c.enN"});
  EXPECT_EQ(twice.code, 1);
  EXPECT_NE(twice.err.find("c.enN:1: error: byte 0x81 is not UTF-8"), std::string::npos)
      << twice.err;
  WriteFile("d.enN", kUtf8);
  EXPECT_EQ(testing::RunTool({"convert", "--to-utf8", "d.enN"}).code, 1);
  EXPECT_EQ(ReadFile("d.enN"), kUtf8);
  EXPECT_EQ(testing::RunTool({"convert", "--to-utf8", "none.enN"}).code, 1);
}

}  // namespace
}  // namespace murlo::tools
