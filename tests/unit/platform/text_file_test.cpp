// Byte-level reading rules, case-insensitive names and the atomic replace.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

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

TEST(TextFile, NoBytesAtAllReadAsAnEmptyFile) {
  TextFile file;
  for (std::size_t size : {0, 5}) {  // a null pointer with any size holds nothing
    file.OpenMemory(nullptr, size);
    char text[4];
    EXPECT_EQ(file.ReadText(text, 4), 0);
    file.SkipLine();
    EXPECT_FALSE(file.SkipPastLine("---"));
    int64_t value = 7;
    EXPECT_FALSE(file.ReadNumber(&value));
    EXPECT_EQ(file.ReadChar(), 26);
    EXPECT_TRUE(file.AtEnd());
  }
  file.OpenMemoryInChunks(nullptr, 5, 2);
  EXPECT_EQ(file.ReadChar(), 26);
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

// Seeking to a place an earlier reading reached, on disk (inside the buffer,
// before it, past it), in chunks and in memory: the reading goes on there
// as if it had come there by reading, and only bytes read count as consumed.
TEST(TextFile, SeeksToAPlaceAndReadsOnFromThere) {
  TempDir dir;
  std::string big;
  for (int line = 0; big.size() < 150'000; ++line) big += "line " + std::to_string(line) + "\r\n";
  testing::WriteFile("big.txt", big);
  const std::size_t far = big.find("line 10000\r\n");
  const std::size_t near = big.find("line 7\r\n");
  auto lineAt = [](TextFile& file, uint64_t offset) {
    file.SeekTo(offset);
    char text[32];
    const int count = file.ReadText(text, 32);
    file.SkipLine();
    return std::string(text, static_cast<std::size_t>(count));
  };
  TextFile file;
  for (int source = 0; source < 3; ++source) {
    if (source == 0) {
      ASSERT_EQ(file.OpenRead("big.txt"), 0);
    } else if (source == 1) {
      file.OpenMemoryInChunks(big.data(), big.size(), 1000);
    } else {
      file.OpenMemory(big.data(), big.size());
    }
    const uint64_t consumedBefore = file.BytesConsumed();
    EXPECT_EQ(lineAt(file, far), "line 10000") << source;
    EXPECT_EQ(file.Offset(), far + 12);
    EXPECT_EQ(lineAt(file, near), "line 7") << source;
    EXPECT_EQ(lineAt(file, near + 8), "line 8") << source;  // inside the buffer
    EXPECT_EQ(file.BytesConsumed() - consumedBefore, 12u + 8u + 8u) << source;
    // A seek past the last page read, then reading across refills.
    file.SeekTo(big.size() - 14);
    std::string rest(32, '\0');
    rest.resize(file.ReadBytes(rest.data(), rest.size()));
    EXPECT_EQ(rest, big.substr(big.size() - 14)) << source;
    EXPECT_TRUE(file.AtEnd());
    file.Close();
  }
}

// Byte-by-byte references of the line readers, built on ReadChar and
// PeekChar alone.
std::string ReferenceTexts(TextFile& file, int width) {
  std::string out;
  while (!file.AtEnd()) {
    for (int i = 0; i < width && !file.AtEnd() && file.PeekChar() != 13; ++i) {
      out += static_cast<char>(file.ReadChar());
    }
    out += '|';
    while (!file.AtEnd() && file.PeekChar() != 13) file.ReadChar();
    if (!file.AtEnd()) {
      file.ReadChar();
      if (!file.AtEnd() && file.PeekChar() == 10) file.ReadChar();
    }
  }
  return out;
}

bool ReferenceSkipPast(TextFile& file, std::string_view line) {
  while (!file.AtEnd()) {
    std::string text;
    while (!file.AtEnd() && file.PeekChar() != 13) text += static_cast<char>(file.ReadChar());
    if (!file.AtEnd()) {
      file.ReadChar();
      if (!file.AtEnd() && file.PeekChar() == 10) file.ReadChar();
    }
    if (text == line) return true;
  }
  return false;
}

std::string Rest(TextFile& file) {
  std::string rest;
  while (!file.AtEnd()) rest += static_cast<char>(file.ReadChar());
  return rest;
}

// Every string of up to 6 bytes over "-", CR, LF, "a" and 26, read whole and
// in chunks of 1 to 5 bytes (refills in every place): the fast line readers
// agree with the byte-by-byte ones, results and positions alike.
TEST(TextFile, LineReadersAgreeWithByteByByteReadingAcrossRefills) {
  const char alphabet[] = {'-', 13, 10, 'a', 26};
  const std::string_view lines[] = {"---", "-", "a-", ""};
  std::string bytes;
  TextFile file;
  TextFile reference;
  int checked = 0;
  for (int length = 0; length <= 6; ++length) {
    std::vector<int> digits(static_cast<std::size_t>(length), 0);
    for (;;) {
      bytes.clear();
      for (int d : digits) bytes += alphabet[d];
      for (std::size_t chunk = 0; chunk <= 5; ++chunk) {
        auto open = [&](TextFile& f) {
          if (chunk == 0)
            f.OpenMemory(bytes.data(), bytes.size());
          else
            f.OpenMemoryInChunks(bytes.data(), bytes.size(), chunk);
        };
        for (int width : {1, 3}) {
          open(file);
          std::string out;
          while (!file.AtEnd()) {
            char text[8];
            out.append(text, static_cast<std::size_t>(file.ReadText(text, width)));
            out += '|';
            file.SkipLine();
          }
          open(reference);
          ASSERT_EQ(out, ReferenceTexts(reference, width)) << chunk;
        }
        for (std::string_view line : lines) {
          open(file);
          open(reference);
          bool found = true;
          while (found) {  // every end line in turn, then the end of the file
            found = file.SkipPastLine(line);
            ASSERT_EQ(found, ReferenceSkipPast(reference, line))
                << ::testing::PrintToString(bytes) << " chunk " << chunk << " line " << line;
            ASSERT_EQ(file.Offset(), reference.Offset()) << ::testing::PrintToString(bytes);
          }
          ASSERT_EQ(Rest(file), Rest(reference));
          ++checked;
        }
      }
      std::size_t i = 0;
      while (i < digits.size() && ++digits[i] == 5) digits[i++] = 0;
      if (i == digits.size()) break;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(TextFile, SkipPastLineFindsTheEndLineAcrossTheBufferOnDisk) {
  TempDir dir;
  // End lines on every side of the first refill (64 KiB), and one cut off by
  // the end of the file.
  for (int shift = -6; shift <= 2; ++shift) {
    std::string bytes(static_cast<std::size_t>(65536 + shift), 'x');
    bytes += "\r\n--\r\n----\r\n---\r\nnext\r\n---";
    testing::WriteFile("r.enN", bytes);
    TextFile file;
    ASSERT_EQ(file.OpenRead("r.enN"), 0);
    ASSERT_TRUE(file.SkipPastLine("---")) << shift;
    char text[8];
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(file.ReadText(text, 8))), "next");
    file.SkipLine();
    EXPECT_TRUE(file.SkipPastLine("---"));
    EXPECT_FALSE(file.SkipPastLine("---"));
  }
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

// Sparse files: their size costs no disk.
void WriteSparseFile(const char* path, off_t size) {
  testing::WriteFile(path, "");
  ASSERT_EQ(::truncate(path, size), 0);
}

TEST(TextFile, AFileOverSixtyFourMebibytesDoesNotOpen) {
  TempDir dir;
  const off_t limit = static_cast<off_t>(kMaxReadBytes);
  struct Case {
    off_t size;
    int opened;
  } cases[] = {{limit, 0}, {limit + 1, EFBIG}, {off_t{3} << 30, EFBIG}};
  for (const Case& c : cases) {
    WriteSparseFile("Resource.enN", c.size);
    TextFile file;
    EXPECT_EQ(file.OpenRead("resource.enn"), c.opened) << c.size;
    EXPECT_EQ(file.IsOpen(), c.opened == 0) << c.size;
  }
}

// The break key and an end signal each stop a read at the next refill of the
// buffer: a long line of a large file is not read to its end.
TEST(TextFile, ReadingStopsShortAtABreakOrAnEndSignal) {
  TempDir dir;
  WriteSparseFile("big.enN", 8 << 20);  // 8 MiB of NUL bytes, no line end
  struct Case {
    const char* what;
    void (*request)();
  } cases[] = {
      {"break", [] { RequestBreak(); }},
      {"SIGHUP", [] { NoteEndSignal(SIGHUP); }},
  };
  for (const Case& c : cases) {
    TextFile file;
    ASSERT_EQ(file.OpenRead("big.enN"), 0);
    char text[100];
    ASSERT_EQ(file.ReadText(text, 100), 100) << c.what;
    EXPECT_FALSE(file.Interrupted());
    c.request();
    file.SkipLine();  // the rest of the one line, 8 MiB
    const uint64_t stoppedAt = file.Offset();
    ClearBreakRequest();
    ClearEndSignal();
    EXPECT_TRUE(file.Interrupted()) << c.what;
    EXPECT_TRUE(file.AtEnd()) << c.what;
    EXPECT_LE(stoppedAt, 64u * 1024) << c.what;  // the first buffer only
    ASSERT_EQ(file.OpenRead("big.enN"), 0);      // a new reading is whole again
    file.SkipLine();
    EXPECT_EQ(file.Offset(), 8u << 20) << c.what;
    EXPECT_FALSE(file.Interrupted()) << c.what;
  }
}

TEST(TextFile, ResolvesEverySpellingOfANameAndOfItsDirectories) {
  TempDir dir;
  ASSERT_EQ(::mkdir("en", 0755), 0);
  ASSERT_EQ(::mkdir("Data", 0755), 0);
  ASSERT_EQ(::mkdir("Data/Packs", 0755), 0);
  testing::WriteFile("Data/murlo.dta", "x");
  for (const char* name : {"en/unknown.enn", "en/RESOURCE.ENQ", "en/MiXeD.enN", "en/pets.enN"}) {
    testing::WriteFile(name, "x");
  }
  struct Case {
    const char* asked;
    const char* resolved;
  } cases[] = {
      {"en/pets.enN", "en/pets.enN"},          // as written
      {"en/unknown.enN", "en/unknown.enn"},    // all in lower case
      {"en/Resource.enQ", "en/RESOURCE.ENQ"},  // all in upper case
      {"en/mixed.ENN", "en/MiXeD.enN"},        // neither: the directory is read
      {"en/missing.enN", "en/missing.enN"},    // nothing matches
      {"EN/pets.enN", "en/pets.enN"},          // the directory too
      {"EN/Unknown.ENN", "en/unknown.enn"},    // both
      {"DATA/murlo.dta", "Data/murlo.dta"},
      {"data/packs/", "Data/Packs/"},          // a directory of its own
      {"DATA/PACKS/new.txt", "Data/Packs/new.txt"},  // a file still to be made
      {"XX/pets.enN", "XX/pets.enN"},          // no directory matches
      {"./EN/pets.enN", "./en/pets.enN"},
  };
  for (const Case& c : cases) {
    char out[64];
    ASSERT_TRUE(ResolveFileName(c.asked, out, sizeof out));
    EXPECT_STREQ(out, c.resolved) << c.asked;
  }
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

// Where a link leads, the file replaced, and the link's own name kept.
TEST(OutputFile, ReplacesTheFileThatLinksLeadToAndKeepsTheLinks) {
  TempDir dir;
  ASSERT_EQ(::mkdir("real", 0755), 0);
  ASSERT_EQ(::mkdir("data", 0755), 0);
  testing::WriteFile("real/murlo.dta", "old");
  testing::WriteFile("real/murlo.ini", "old");
  struct Case {
    const char* name;    // saved under this name
    const char* link;    // a link there, to this
    const char* second;  // and where that is a link too, a link of this name
    const char* lands;   // the file replaced
  } cases[] = {
      {"murlo.dta", "real/murlo.dta", nullptr, "real/murlo.dta"},
      {"data/murlo.dta", "../real/murlo.dta", nullptr, "real/murlo.dta"},  // from the link's folder
      {"murlo.ini", "data/ini", "data/ini", "real/murlo.ini"},             // two links
      {"new.ini", "real/created.ini", nullptr, "real/created.ini"},        // to no file yet
  };
  for (const Case& c : cases) {
    if (c.second) {
      ASSERT_EQ(::symlink("../real/murlo.ini", c.second), 0);
      ASSERT_EQ(::symlink(c.second, c.name), 0);
    } else {
      ASSERT_EQ(::symlink(c.link, c.name), 0);
    }
    OutputFile out;
    ASSERT_TRUE(out.CreateReplacing(c.name)) << c.name;
    out.Write(c.name);
    ASSERT_TRUE(out.Close()) << c.name;
    EXPECT_EQ(testing::ReadFile(c.lands), c.name);
    struct stat info;
    ASSERT_EQ(::lstat(c.name, &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.name << " is no longer a link";
  }
  for (const char* folder : {".", "real", "data"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".XXX"), std::string::npos);
  }
}

TEST(OutputFile, AReplacementKeepsTheOwnerTheGroupAndTheMode) {
  TempDir dir;
  testing::WriteFile("murlo.dta", "old");
  ASSERT_EQ(::chmod("murlo.dta", 0640), 0);
  // Root may give the file away; anyone else keeps their own ids.
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 1234 : ::geteuid();
  const gid_t group = root ? 5678 : ::getegid();
  ASSERT_EQ(::chown("murlo.dta", owner, group), 0);
  OutputFile out;
  ASSERT_TRUE(out.CreateReplacing("murlo.dta"));
  out.Write("new");
  ASSERT_TRUE(out.Close());
  struct stat info;
  ASSERT_EQ(::stat("murlo.dta", &info), 0);
  EXPECT_EQ(testing::ReadFile("murlo.dta"), "new");
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
}

TEST(OutputFile, AFileThatMayNotBeWrittenIsNotReplaced) {
  TempDir dir;
  struct Case {
    mode_t mode;
    bool replaced;
  } cases[] = {{0444, false}, {0666, true}};
  for (const Case& c : cases) {
    testing::WriteFile("murlo.ini", "old");
    ASSERT_EQ(::chmod("murlo.ini", c.mode), 0);
    // The directory is writable throughout: only the file's own mode says no.
    const int saved = testing::RunUnprivileged([] {
      OutputFile out;
      if (!out.CreateReplacing("murlo.ini")) return 0;
      out.Write("new");
      return out.Close() ? 1 : 0;
    });
    EXPECT_EQ(saved, c.replaced ? 1 : 0) << std::oct << c.mode;
    EXPECT_EQ(testing::ReadFile("murlo.ini"), c.replaced ? "new" : "old") << std::oct << c.mode;
  }
}

TEST(OutputFile, AnAppendGoesToTheFileALinkLeadsTo) {
  TempDir dir;
  ASSERT_EQ(::mkdir("real", 0755), 0);
  testing::WriteFile("real/MURLO.LOG", "old\r\n");
  ASSERT_EQ(::symlink("real/MURLO.LOG", "MURLO.LOG"), 0);
  OutputFile out;
  ASSERT_TRUE(out.OpenAppend("MURLO.LOG"));
  out.Write("new\r\n");
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFile("real/MURLO.LOG"), "old\r\nnew\r\n");
  struct stat info;
  ASSERT_EQ(::lstat("MURLO.LOG", &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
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
