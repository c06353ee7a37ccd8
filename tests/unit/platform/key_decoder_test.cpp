// Key decoding: named keys, typed characters, Alt+letter and the lone Esc.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murlo {
namespace {

using Bytes = std::vector<int>;

// Takes everything the decoder has ready. HasByte must decide when to stop: TakeByte gives 0 on an
// empty queue, and 0 is also the first byte of an extended key.
Bytes Drain(KeyDecoder& decoder) {
  Bytes bytes;
  while (decoder.HasByte()) bytes.push_back(decoder.TakeByte());
  return bytes;
}

// An extended key is two bytes, 0 and then its scan code; Backspace and Enter are one plain byte.
// F1 to F10 run on from 59, so F5 is 59 + 4 = 63. An empty list means that the key is swallowed
// without leaving a byte.
TEST(KeyDecoder, NamedKeysGiveTheirPcCodes) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"KEY_UP", {0, 72}},    {"KEY_DOWN", {0, 80}},  {"KEY_LEFT", {0, 75}},
      {"KEY_RIGHT", {0, 77}}, {"KEY_PPAGE", {0, 73}}, {"KEY_NPAGE", {0, 81}},
      {"KEY_IC", {0, 82}},    {"KEY_DC", {0, 83}},    {"KEY_HOME", {0, 71}},
      {"KEY_END", {0, 79}},   {"KEY_F(1)", {0, 59}},  {"KEY_F(5)", {0, 63}},
      {"KEY_F(10)", {0, 68}}, {"KEY_A1", {0, 71}},    {"KEY_C3", {0, 81}},
      {"KEY_BACKSPACE", {8}}, {"KEY_ENTER", {13}},    {"KEY_F(11)", {}},
      {"KEY_MOUSE", {}},      {"kUP5", {}},  // never read
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.FeedKey(c.name, 0);
    EXPECT_EQ(Drain(decoder), c.bytes) << c.name;
  }
}

// Characters go through code page 437, but with exceptions. 127 becomes Backspace (8) and a line
// feed becomes Enter (13). A pasted ♪ must give nothing, because its code page byte is 13 and
// would act as Enter.
TEST(KeyDecoder, TypedCharactersGiveTheirCp437Byte) {
  struct Case {
    char32_t character;
    Bytes bytes;
  } cases[] = {
      {U'a', {'a'}}, {U'~', {'~'}}, {U'\r', {13}}, {U'\n', {13}}, {127, {8}},
      {8, {8}},      {U'\t', {9}},  {1, {1}},      {U'ü', {129}}, {U'ß', {225}},
      {U'É', {144}}, {U'½', {171}}, {U'€', {}},    {U'中', {}},   {0, {}},
      {U'♪', {}},    {U'☺', {}},    {U'⌂', {}},  // glyphs of control bytes never pass as them
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.FeedCharacter(c.character, 0);
    EXPECT_EQ(Drain(decoder), c.bytes) << static_cast<uint32_t>(c.character);
  }
}

TEST(KeyDecoder, EscapeThenLetterIsAltWithTheLettersScanCode) {
  struct Row {
    // Scan codes follow the keyboard rows, so a letter's code is the row's first code plus its
    // position: "o" is 16 + 8 = 24.
    const char* letters;
    int firstScanCode;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  for (const Row& row : rows) {
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      // Subtracting 32 gives the ASCII capital, so both cases of a letter must produce the same
      // scan code.
      for (char letter : {row.letters[i], static_cast<char>(row.letters[i] - 32)}) {
        KeyDecoder decoder(20);
        decoder.FeedCharacter(27, 1000);
        decoder.FeedCharacter(static_cast<char32_t>(letter), 1005);
        // The tick comes 20 after the letter, not after the Esc, because a pending "O" has a wait
        // of its own that ends at 1025.
        decoder.Tick(1025);  // "ESC O" waits, as it may begin a key sequence
        EXPECT_EQ(Drain(decoder), (Bytes{0, row.firstScanCode + i})) << letter;
        EXPECT_FALSE(decoder.EscapePending());
      }
    }
  }
}

// The deadline is the arrival time plus the wait, 1000 + 20, and it is inclusive: nothing comes
// out at 1019, the Esc does at 1020.
TEST(KeyDecoder, LoneEscapeComesOutWhenItsWaitRunsOut) {
  KeyDecoder decoder(20);
  decoder.FeedCharacter(27, 1000);
  EXPECT_TRUE(decoder.EscapePending());
  EXPECT_EQ(decoder.EscapeDeadline(), 1020);
  decoder.Tick(1019);
  EXPECT_FALSE(decoder.HasByte());
  decoder.Tick(1020);
  EXPECT_EQ(Drain(decoder), Bytes{27});
  EXPECT_FALSE(decoder.EscapePending());
}

// No Tick is called here, so the next key's own time must settle the pending Esc. At 1030 the wait
// is over, and 27 comes out ahead of the key; at 1005 the two belong together, and the Esc never
// appears as a byte.
TEST(KeyDecoder, WhatFollowsAnEscape) {
  struct Case {
    const char* what;
    int64_t nextAt;  // Esc at 1000, wait 20
    bool named;
    char32_t character;
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"letter after the wait", 1030, false, U'q', "", {27, 'q'}},
      {"Alt with a digit is never read", 1005, false, U'1', "", {}},
      {"Alt with Enter is never read", 1005, false, U'\r', "", {}},
      {"Alt with a named key is the key", 1005, true, 0, "KEY_UP", {0, 72}},
      {"named key after the wait", 1030, true, 0, "KEY_UP", {27, 0, 72}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(20);
    decoder.FeedCharacter(27, 1000);
    if (c.named)
      decoder.FeedKey(c.name, c.nextAt);
    else
      decoder.FeedCharacter(c.character, c.nextAt);
    EXPECT_FALSE(decoder.EscapePending()) << c.what;
    EXPECT_EQ(Drain(decoder), c.bytes) << c.what;
  }
}

// Sequences terminfo did not name reach the decoder as characters; they are
// dropped whole, and what comes after them reads as usual.
TEST(KeyDecoder, UnnamedKeySequencesAreDroppedWhole) {
  // In the parameter case "1;5" is skipped and "H" ends the sequence, leaving "ab". A control
  // character that breaks a sequence still counts: Enter gives 13, and an Esc starts afresh, so
  // the "q" after it reads as Alt+q.
  struct Case {
    const char* what;
    std::u32string input;  // all at once, as the terminal sends a key
    Bytes bytes;
  } cases[] = {
      {"Home as vt220 sends it", U"\x1b[1~", {}},
      {"End as vt220 sends it", U"\x1b[4~x", {'x'}},
      {"with parameters", U"\x1b[1;5Hab", {'a', 'b'}},
      {"an application-mode key", U"\x1bOHz", {'z'}},
      {"two in a row", U"\x1b[1~\x1b[4~", {}},
      {"broken by Enter", U"\x1b[1\r", {13}},
      {"broken by an Esc", U"\x1b[2\x1bq", {0, 16}},
      {"Alt+O alone after its wait", U"\x1bO", {0, 24}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(20);
    for (char32_t character : c.input) decoder.FeedCharacter(character, 1000);
    // All the input arrived at 1000, so this tick is well past every deadline. It settles the case
    // ending in "ESC O", which until then could still become a key sequence.
    decoder.Tick(1100);
    EXPECT_EQ(Drain(decoder), c.bytes) << c.what;
    EXPECT_FALSE(decoder.EscapePending()) << c.what;
  }
}

TEST(KeyDecoder, ASequenceEndsWhenItsNextByteIsLate) {
  KeyDecoder decoder(20);
  decoder.FeedCharacter(27, 1000);
  decoder.FeedCharacter(U'[', 1001);
  // The deadline moves to 1015 + 20 = 1035; counted from the Esc it would have been 1020. At 1040
  // the unfinished sequence is dropped without even its Esc coming out, and "~" is an ordinary
  // character.
  decoder.FeedCharacter(U'1', 1015);  // each byte renews the wait
  EXPECT_EQ(decoder.EscapeDeadline(), 1035);
  decoder.FeedCharacter(U'~', 1040);  // typed after the sequence was given up
  EXPECT_EQ(Drain(decoder), Bytes{'~'});
}

// A second Esc releases the first at once and starts its own wait, which ends at 1002 + 20 = 1022.
// This differs from an Esc that interrupts a sequence already begun with "[", where the earlier
// one is dropped.
TEST(KeyDecoder, TwoQuickEscapesAreTwoEscapes) {
  KeyDecoder decoder(20);
  decoder.FeedCharacter(27, 1000);
  decoder.FeedCharacter(27, 1002);
  EXPECT_EQ(Drain(decoder), Bytes{27});
  EXPECT_TRUE(decoder.EscapePending());
  decoder.Tick(1022);
  EXPECT_EQ(Drain(decoder), Bytes{27});
}

TEST(KeyDecoder, KeepsOrderAndDiscardDropsEverything) {
  KeyDecoder decoder(20);
  decoder.FeedCharacter(U'h', 0);
  decoder.FeedKey("KEY_LEFT", 0);
  decoder.FeedCharacter(U'i', 0);
  EXPECT_EQ(Drain(decoder), (Bytes{'h', 0, 75, 'i'}));
  EXPECT_EQ(decoder.TakeByte(), 0);

  // Discard has two things to clear, the queued "x" and the Esc still waiting. The late tick would
  // bring out the Esc if only the queue had been emptied.
  decoder.FeedCharacter(U'x', 0);
  decoder.FeedCharacter(27, 0);
  decoder.Discard();
  decoder.Tick(1000);
  EXPECT_FALSE(decoder.HasByte());
}

}  // namespace
}  // namespace murlo
