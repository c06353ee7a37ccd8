// Reading transcripts: the log's header blocks and exchanges, a reply that
// the age carried over several log lines, ask's explanation lines, stray
// lines, and the two encodings.
#include "transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace murlo::tools {
namespace {

using Kind = TranscriptItem::Kind;

TEST(TranscriptTest, ReadsALogWithItsHeaderAndARepliesAcrossLines) {
  const Transcript transcript = ParseTranscript(
      "---\r\nUser....: Mary Ann Lee\r\nPimra...: Chip\r\n.........\r\n"
      "> my age.\r\n  You are 42\r\n years old.\r\n"
      "> \r\n  Still there?\r\n"
      "> how are you?\r\n  You are 7\r\n\r\n"
      "---\r\nUser....: Bo \r\nPimra...: \r\n.........\r\n> hi.\r\n",
      false);
  ASSERT_EQ(transcript.items.size(), 6u);
  const TranscriptItem& header = transcript.items[0];
  EXPECT_EQ(header.kind, Kind::kHeader);
  EXPECT_EQ(header.firstName, "Mary Ann");
  EXPECT_EQ(header.lastName, "Lee");
  EXPECT_EQ(header.chatterName, "Chip");
  const TranscriptItem& age = transcript.items[1];
  EXPECT_EQ(age.kind, Kind::kExchange);
  EXPECT_EQ(age.line, 5);
  EXPECT_EQ(age.person, "my age.");
  EXPECT_EQ(age.replyLine, 6);
  EXPECT_EQ(age.reply, "You are 42\r\n years old.");
  EXPECT_EQ(transcript.items[2].person, "");
  EXPECT_EQ(transcript.items[2].reply, "Still there?");
  EXPECT_EQ(transcript.items[3].reply, "You are 7\r\n");  // the age ended the reply
  EXPECT_EQ(transcript.items[4].firstName, "Bo");
  EXPECT_EQ(transcript.items[4].lastName, "");
  EXPECT_FALSE(transcript.items[5].hasReply);
}

TEST(TranscriptTest, ReadsAsksOutputPassingOverItsExplanations) {
  const Transcript transcript = ParseTranscript(
      "> hello.\n# topic kept: row 0\n# candidate 1 of 1: \"Hi.\"\n  Hi.\n\n> .\n"
      "stray\n> bye.\n  Bye.\n  more\n",
      false);
  ASSERT_EQ(transcript.items.size(), 5u);
  EXPECT_EQ(transcript.items[0].reply, "Hi.");
  EXPECT_EQ(transcript.items[0].replyLine, 4);
  EXPECT_FALSE(transcript.items[1].hasReply);
  EXPECT_EQ(transcript.items[2].kind, Kind::kStray);
  EXPECT_EQ(transcript.items[2].line, 7);
  EXPECT_EQ(transcript.items[3].reply, "Bye.");
  EXPECT_EQ(transcript.items[4].kind, Kind::kStray);  // one line per reply without CR LF
  EXPECT_EQ(transcript.items[4].text, "  more");
}

TEST(TranscriptTest, TakesUtf8AsSuchAndAnythingElseAsCp437) {
  const Transcript utf8 = ParseTranscript(
      "> Gr\xC3\xBC\xC3\x9F"
      "e.\n  Sch\xC3\xB6n.\n",
      false);
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.items[0].person,
            "Gr\x81\xE1"
            "e.");
  EXPECT_EQ(utf8.items[0].reply, "Sch\x94n.");
  const Transcript cp437 = ParseTranscript(
      "> Gr\x81\xE1"
      "e.\r\n  Sch\x94n.\r\n",
      false);
  EXPECT_FALSE(cp437.utf8);
  EXPECT_EQ(cp437.items[0].person,
            "Gr\x81\xE1"
            "e.");
  const Transcript forced = ParseTranscript("> \xC3\xBC.\n", true);
  EXPECT_EQ(forced.items[0].person, "\xC3\xBC.");
}

// Transcripts are read 64 KiB at a time: a CR LF and a UTF-8 character
// split between two pieces are still found, and a long line or reply keeps
// only its first kKeptLineBytes.
TEST(TranscriptTest, ReadsAcrossItsPiecesAndKeepsLongLinesShort) {
  const std::size_t piece = 64 * 1024;
  const std::string longPerson(piece - 3, 'a');  // its CR ends the first piece
  std::string log = "> " + longPerson + "\r\n  Hi.\r\n> ok.\r\n  You are 7\r\n";
  for (int i = 0; i < 3000; ++i) log += "and more\r\n";  // the rest of a reply after the age
  const Transcript read = ParseTranscript(log, false);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].person, longPerson.substr(0, kKeptLineBytes - 2));
  EXPECT_EQ(read.items[0].reply, "Hi.");
  EXPECT_EQ(read.items[0].replyLine, 2);
  EXPECT_EQ(read.items[1].reply.size(), kKeptLineBytes);
  EXPECT_EQ(read.items[1].reply.substr(0, 21), "You are 7\r\nand more\r\n");

  // "ü" (C3 BC) split between the pieces: the transcript is still UTF-8.
  const std::string split = "> " + std::string(piece - 3, 'b') + "\xC3\xBC.\n  Hi.\n";
  const Transcript utf8 = ParseTranscript(split, false);
  EXPECT_TRUE(utf8.utf8);
  ASSERT_EQ(utf8.items.size(), 1u);
  EXPECT_EQ(utf8.items[0].reply, "Hi.");
  EXPECT_FALSE(ParseTranscript(split.substr(0, piece), false).utf8);  // cut inside "ü"
}

}  // namespace
}  // namespace murlo::tools
