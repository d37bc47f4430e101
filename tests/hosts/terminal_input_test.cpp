// Terminal bytes to key strings.
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;
// An extended key is two bytes, a zero and the scan code. The zero is added by count because a
// string made from a literal would end at it.
std::string Ext(int scan) { return std::string(1, '\0') + char(scan); }

// Uses a fresh decoder for each call and doesn't flush it, so bytes still held back as a possible
// sequence are missing from the result.
Keys Decode(std::string_view bytes) {
  machine::terminal::KeyDecoder decoder;
  Keys keys;
  decoder.Feed(bytes, keys);
  return keys;
}

TEST(TerminalKeys, SequencesOfTheCommonTerminalsBecomeScanCodes) {
  struct Case {
    const char* bytes;
    std::string key;
  };
  const Case cases[] = {
      // clang-format off
      {"\x1b[A", Ext(72)},   {"\x1b[B", Ext(80)},   {"\x1b[C", Ext(77)},   {"\x1b[D", Ext(75)},
      {"\x1bOA", Ext(72)},   {"\x1b[1;5C", Ext(77)},  // application mode; with Ctrl
      {"\x1b[H", Ext(71)},   {"\x1bOH", Ext(71)},   {"\x1b[1~", Ext(71)},  {"\x1b[7~", Ext(71)},
      {"\x1b[F", Ext(79)},   {"\x1b[4~", Ext(79)},  {"\x1b[8~", Ext(79)},
      {"\x1b[5~", Ext(73)},  {"\x1b[6~", Ext(81)},  {"\x1b[2~", Ext(82)},  {"\x1b[3~", Ext(83)},
      {"\x1bOP", Ext(59)},   {"\x1bOS", Ext(62)},   {"\x1b[11~", Ext(59)}, {"\x1b[15~", Ext(63)},
      {"\x1b[17~", Ext(64)}, {"\x1b[21~", Ext(68)}, {"\x1b[23~", Ext(133)}, {"\x1b[24~", Ext(134)},
      {"\x1b[[A", Ext(59)},  {"\x1b[[E", Ext(63)},  // Linux console F1, F5
      {"\x1b[1;2P", Ext(59)}, {"\x1b[Z", Ext(15)},  // Shift+F1 as F1; Shift+Tab
      {"\x7f", "\b"},        {"\b", "\b"},          {"\r", "\r"},          {"\n", "\r"},
      {"\t", "\t"},          {"\x01", "\x01"},      {"\x1a", "\x1a"},      {"a", "a"},
      {"\xc3\xa4", "\x84"},  {"\xc3\x9f", "\xe1"},  {"\xc2\xb0", "\xf8"},  // ä ß °
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), Keys{c.key}) << "bytes " << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, UnknownOrUnshowableInputIsDroppedWithoutLosingWhatFollows) {
  // The whole sequence up to its final "~" is swallowed, so neither the digits nor the "~" turn up
  // as keys.
  EXPECT_EQ(Decode("\x1b[99~x"), Keys{"x"});
  EXPECT_EQ(Decode("\x1b[200~y"), Keys{"y"});  // bracketed paste marker
  EXPECT_EQ(Decode("€z"), Keys{"z"});
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // the "a" would become part of the escape.
  EXPECT_EQ(Decode("\xc3"
                   "a"),
            Keys{"a"});  // broken UTF-8
  EXPECT_EQ(Decode("\x80q"), Keys{"q"});
}

TEST(TerminalKeys, SequencesSplitAcrossReadsAndALoneEsc) {
  machine::terminal::KeyDecoder decoder;
  Keys keys;
  decoder.Feed("\x1b[", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("2", keys);
  // This read finishes F12 and also brings the first byte of ü. The decoder has to give out the
  // one and keep the other for the next read.
  decoder.Feed("4~\xc3", keys);
  decoder.Feed("\xbc", keys);
  EXPECT_EQ(keys, (Keys{Ext(134), "\x81"}));  // F12, ü
  EXPECT_FALSE(decoder.Pending());

  keys.clear();
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  // A lone Esc could be the start of a sequence, so Feed holds it back; Flush is the caller's word
  // that nothing more belongs to it.
  decoder.Flush(keys);
  EXPECT_EQ(keys, Keys{"\x1b"});

  // Esc followed by an ordinary key, and Esc typed twice.
  EXPECT_EQ(Decode("\x1bx"), (Keys{"\x1b", "x"}));
  keys.clear();
  decoder.Feed("\x1b\x1b", keys);
  decoder.Flush(keys);
  EXPECT_EQ(keys, (Keys{"\x1b", "\x1b"}));

  // An unfinished sequence is dropped at the flush, not taken as keys.
  keys.clear();
  decoder.Feed("\x1b[1;", keys);
  decoder.Flush(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(decoder.Pending());
}

TEST(TerminalKeys, EndlessParametersDoNotGrowWithoutBound) {
  machine::terminal::KeyDecoder decoder;
  Keys keys;
  decoder.Feed("\x1b[" + std::string(100, '1'), keys);
  // A letter would be the final byte of a sequence still open. That it arrives as a key shows that
  // the decoder had given the sequence up before, without passing on its digits.
  decoder.Feed("a", keys);
  EXPECT_EQ(keys, Keys{"a"});
}

}  // namespace
