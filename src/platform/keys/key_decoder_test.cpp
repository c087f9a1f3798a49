/*
 * Checks the decoder by feeding it byte strings and comparing the events that come out, mostly
 * from tables of Case. Two parameterised tests run over those tables: one feeds a case's bytes in
 * a single read, the other cuts them at each position and then into single bytes, and both end
 * with Quiet so that held bytes are decided. A row added to a table is therefore tested both ways.
 * The plain tests after the tables cover Alt with letters, when bytes are held, a terminal's own
 * key strings and recovery from random input.
 */
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/pc_keys.h"

namespace tavix {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyEvent, outside the unnamed one. Break is tested first because its key is empty and would
// otherwise print as Extended(0). The int{} keeps a byte-sized code from being written as a
// character.
void PrintTo(const KeyEvent& event, std::ostream* out) {
  if (event.isBreak) {
    *out << "Break";
  } else if (event.key.code == 0) {
    *out << "Extended(" << int{event.key.scanCode} << ")";
  } else {
    *out << "Char(" << int{event.key.code} << ")";
  }
}

namespace {

using Events = std::vector<KeyEvent>;

KeyEvent Char(std::uint8_t code) {
  return KeyEvent::Pressed(Key{code, 0});
}
KeyEvent Ext(std::uint8_t scanCode) {
  return KeyEvent::Pressed(Key{0, scanCode});
}
// Equality compares isBreak as well as the key, so this differs from a pressed key whose fields
// are both zero.
const KeyEvent kBreak = KeyEvent::Break();
// An escape sequence no table names, or Alt with a key the PC has no Alt code for.
const KeyEvent kUnnamed = Ext(kNoPcKey);

// Feeds the bytes as one read and then lets the input go quiet.
Events Decode(std::string_view bytes) {
  // A new decoder for each call, with UTF-8 input and no terminal strings, so nothing held by one
  // case leaks into the next.
  KeyDecoder decoder;
  Events events;
  decoder.Feed(bytes, events);
  // Without this a lone ESC, or a character cut short at the end, would stay held and give no
  // event.
  decoder.Quiet(events);
  return events;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its table. The bytes are a std::string because a case may contain a
// zero byte, which has to be built with an explicit length: a plain literal would end there.
struct Case {
  const char* name;
  std::string bytes;
  Events expected;
};

void PrintTo(const Case& testCase, std::ostream* out) {
  *out << testCase.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& caseInfo) {
  return caseInfo.param.name;
}

class KeyDecoderTable : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesTheBytesIntoTheseKeys) {
  EXPECT_EQ(Decode(GetParam().bytes), GetParam().expected);
}

// However the bytes are split between reads, the keys are the same.
TEST_P(KeyDecoderTable, DecodesTheSameWhateverTheReadsSplitTheBytesInto) {
  const std::string& bytes = GetParam().bytes;
  // Both parts are non-empty, so a one-byte case skips this loop and is covered by the
  // byte-by-byte run below. Six bytes such as ESC [ 1 ; 5 A give five splits, each with its own
  // decoder.
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    KeyDecoder decoder;
    Events events;
    decoder.Feed(std::string_view(bytes).substr(0, split), events);
    // There is no Quiet between the two reads. It would decide the first part alone: ESC, then
    // "[A", would become Esc and two typed characters instead of the cursor key.
    decoder.Feed(std::string_view(bytes).substr(split), events);
    decoder.Quiet(events);
    EXPECT_EQ(events, GetParam().expected) << "split after byte " << split;
  }
  KeyDecoder decoder;
  Events events;
  for (const char c : bytes) {
    // The explicit length passes a zero byte on and needs no terminator after c.
    decoder.Feed(std::string_view(&c, 1), events);
  }
  decoder.Quiet(events);
  EXPECT_EQ(events, GetParam().expected) << "one byte at a time";
}

// Calls can be joined: Esc("") + Esc("[A") is ESC ESC [ A, which is Alt with cursor up. Keeping
// "\x1b" in its own literal also stops a following hex digit, as in Esc("a"), from being read as
// part of the escape.
std::string Esc(std::string_view rest) {
  return "\x1b" + std::string(rest);
}

// Valid UTF-8 is converted, so C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is 130 in code page 437;
// a valid character that page lacks gives no event at all. Invalid bytes are typed one by one
// instead: E0 80 A9 comes to 0x29, below the 0x800 a three-byte form must reach, and ED A0 80
// comes to the surrogate 0xD800.
const Case kTypedCharacters[] = {
    {"printable", "aZ~ 0", {Char('a'), Char('Z'), Char('~'), Char(' '), Char('0')}},
    {"enter", "\r", {Char(13)}},
    {"delete_is_backspace", "\x7f", {Char(8)}},
    {"backspace", "\b", {Char(8)}},
    {"line_feed_stays_itself", "\n", {Char(10)}},
    {"control_keys",
     "\x01\x04\x06\x13\x1a\x1c\x11",
     {Char(1), Char(4), Char(6), Char(19), Char(26), Char(28), Char(17)}},
    {"nul_is_ctrl_2", std::string(1, '\0'), {Ext(3)}},
    {"ctrl_c_is_break", "\x03", {kBreak}},
    {"break_between_keys", "a\x03z", {Char('a'), kBreak, Char('z')}},
    {"e_acute", "\xc3\xa9", {Char(130)}},
    {"utf8_between_ascii", "a\xc3\xbc\xe2\x96\x91z", {Char('a'), Char(129), Char(176), Char('z')}},
    {"euro_sign_not_in_cp437", "\xe2\x82\xac", {}},
    {"emoji_not_in_cp437", "\xf0\x9f\x98\x80x", {Char('x')}},
    {"box_drawing_glyph_of_a_control_code", "\xe2\x98\xba", {}},
    // A byte that is no UTF-8 character is taken as its code page 437 character.
    {"utf8_cut_short", "\xc3z", {Char(0xc3), Char('z')}},
    {"utf8_cut_short_by_escape", "\xe2\x82\x1bOA", {Char(0xe2), Char(0x82), Ext(72)}},
    {"stray_continuation_byte", "\x82x", {Char(0x82), Char('x')}},
    {"overlong_encoding",
     "\xc1\xa9\xe0\x80\xa9z",
     {Char(0xc1), Char(0xa9), Char(0xe0), Char(0x80), Char(0xa9), Char('z')}},
    {"surrogate", "\xed\xa0\x80z", {Char(0xed), Char(0xa0), Char(0x80), Char('z')}},
    {"invalid_lead_bytes", "\xf8\xff\xfez", {Char(0xf8), Char(0xff), Char(0xfe), Char('z')}},
    {"utf8_cut_short_at_the_end", "a\xe2\x96", {Char('a'), Char(0xe2), Char(0x96)}},
};
// The first argument prefixes the test names, as in
// Typed/KeyDecoderTable.DecodesTheBytesIntoTheseKeys/printable, so it must differ between the
// instantiations of this suite.
INSTANTIATE_TEST_SUITE_P(Typed, KeyDecoderTable, testing::ValuesIn(kTypedCharacters), CaseName);

// The modifier parameter less one is a set of bits. In "1;8P" that is 7, Shift, Alt and Ctrl
// together, and Alt decides: 104. In "1;6P" it is 5, Shift and Ctrl, and Ctrl decides: 94. ESC [ [
// is a key that can still grow, so it is held; when "1" follows, no key can result, ResolveHeld
// emits 99 for the longest start that is a key and feeds the "1" again as typed text.
const Case kFunctionKeys[] = {
    {"ss3_f1_to_f4",
     Esc("OP") + Esc("OQ") + Esc("OR") + Esc("OS"),
     {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"xterm_old_modifier_forms", Esc("O5P") + Esc("O2S") + Esc("[2Q"), {Ext(94), Ext(87), Ext(85)}},
    {"rxvt_f1_to_f4",
     Esc("[11~") + Esc("[12~") + Esc("[13~") + Esc("[14~"),
     {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"linux_console_f1_to_f5",
     Esc("[[A") + Esc("[[B") + Esc("[[C") + Esc("[[D") + Esc("[[E"),
     {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
    {"vt220_f5_to_f12",
     Esc("[15~") + Esc("[17~") + Esc("[18~") + Esc("[19~") + Esc("[20~") + Esc("[21~") +
         Esc("[23~") + Esc("[24~"),
     {Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68), Ext(133), Ext(134)}},
    {"shift_f_keys",
     Esc("[1;2P") + Esc("O1;2S") + Esc("[15;2~") + Esc("[21;2~"),
     {Ext(84), Ext(87), Ext(88), Ext(93)}},
    {"ctrl_f_keys",
     Esc("[1;5P") + Esc("[1;5Q") + Esc("[17;5~") + Esc("[21;5~"),
     {Ext(94), Ext(95), Ext(99), Ext(103)}},
    {"alt_f_keys",
     Esc("[1;3P") + Esc("[1;3R") + Esc("[18;3~") + Esc("[21;3~"),
     {Ext(104), Ext(106), Ext(110), Ext(113)}},
    {"alt_wins_over_ctrl_and_shift", Esc("[1;8P") + Esc("[1;6P"), {Ext(104), Ext(94)}},
    {"meta_counts_as_alt", Esc("[1;9P"), {Ext(104)}},
    {"shifted_f11_f12",
     Esc("[23;2~") + Esc("[24;5~") + Esc("[24;3~"),
     {Ext(135), Ext(138), Ext(140)}},
    {"vt220_shift_f3_to_f10",
     Esc("[25~") + Esc("[26~") + Esc("[28~") + Esc("[29~") + Esc("[31~") + Esc("[32~") +
         Esc("[33~") + Esc("[34~"),
     {Ext(86), Ext(87), Ext(88), Ext(89), Ext(90), Ext(91), Ext(92), Ext(93)}},
    {"rxvt_modified_f_keys",
     Esc("[11^") + Esc("[24^") + Esc("[23$") + Esc("[24$") + Esc("[34^"),
     {Ext(94), Ext(138), Ext(135), Ext(136), Ext(103)}},
    // SCO's Ctrl-Shift-F6 is the start of the Linux console's F1 to F5: what follows it is typed.
    {"sco_ctrl_shift_f6_then_digits", Esc("[[") + "15", {Ext(99), Char('1'), Char('5')}},
    {"sco_f_keys",
     Esc("[M") + Esc("[P") + Esc("[X") + Esc("[Y") + Esc("[j") + Esc("[k") + Esc("[v") + Esc("[w") +
         Esc("[{"),
     {Ext(59), Ext(62), Ext(134), Ext(84), Ext(136), Ext(94), Ext(138), Ext(94), Ext(138)}},
};
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyDecoderTable, testing::ValuesIn(kFunctionKeys), CaseName);

// Different dialects must reach the same scan code, so many rows repeat the numbers 71 to 83.
// Shift alone leaves these keys unchanged, as with "[1;2H" giving the 71 of plain Home, while Ctrl
// and Alt select other codes: 141 for Ctrl with cursor up. With "[6@", which is Ctrl and Shift,
// Ctrl decides and the result is 118.
const Case kCursorAndEditingKeys[] = {
    {"csi_cursor_keys",
     Esc("[A") + Esc("[B") + Esc("[C") + Esc("[D") + Esc("[H") + Esc("[F"),
     {Ext(72), Ext(80), Ext(77), Ext(75), Ext(71), Ext(79)}},
    {"ss3_cursor_keys",
     Esc("OA") + Esc("OB") + Esc("OC") + Esc("OD") + Esc("OH") + Esc("OF"),
     {Ext(72), Ext(80), Ext(77), Ext(75), Ext(71), Ext(79)}},
    {"modified_cursor_keys",
     Esc("[1;5A") + Esc("[1;3D") + Esc("[1;2H") + Esc("[1;5C") + Esc("O5B"),
     {Ext(141), Ext(155), Ext(71), Ext(116), Ext(145)}},
    {"rxvt_shift_and_ctrl_cursor_keys",
     Esc("[a") + Esc("[d") + Esc("Oa") + Esc("Od"),
     {Ext(72), Ext(75), Ext(141), Ext(115)}},
    {"shift_tab", Esc("[Z"), {Ext(15)}},
    {"sco_editing_keys",
     Esc("[H") + Esc("[F") + Esc("[I") + Esc("[G") + Esc("[L"),
     {Ext(71), Ext(79), Ext(73), Ext(81), Ext(82)}},
    {"vt220_editing_keys",
     Esc("[1~") + Esc("[2~") + Esc("[3~") + Esc("[4~") + Esc("[5~") + Esc("[6~"),
     {Ext(71), Ext(82), Ext(83), Ext(79), Ext(73), Ext(81)}},
    {"rxvt_home_end", Esc("[7~") + Esc("[8~"), {Ext(71), Ext(79)}},
    {"modified_editing_keys",
     Esc("[3;5~") + Esc("[5;3~") + Esc("[3^") + Esc("[2$") + Esc("[6@"),
     {Ext(147), Ext(153), Ext(147), Ext(82), Ext(118)}},
    {"keypad_centre", Esc("[E") + Esc("OE") + Esc("[1;5E"), {Ext(76), Ext(76), Ext(143)}},
};
INSTANTIATE_TEST_SUITE_P(CursorAndEditing, KeyDecoderTable,
                         testing::ValuesIn(kCursorAndEditingKeys), CaseName);

// These sequences mean characters, not extended keys, so the expected events carry a code and no
// scan code. Apart from "X" for the equals sign, the final byte is the character plus 0x40: "p" is
// 0x70 and gives "0", 0x30; "M" is 0x4D and gives Enter, 0x0D.
const Case kKeypad[] = {
    {"digits",
     Esc("Op") + Esc("Oq") + Esc("Or") + Esc("Os") + Esc("Ot") + Esc("Ou") + Esc("Ov") + Esc("Ow") +
         Esc("Ox") + Esc("Oy"),
     {Char('0'), Char('1'), Char('2'), Char('3'), Char('4'), Char('5'), Char('6'), Char('7'),
      Char('8'), Char('9')}},
    {"enter", Esc("OM"), {Char(13)}},
    {"operators",
     Esc("Oj") + Esc("Ok") + Esc("Ol") + Esc("Om") + Esc("On") + Esc("Oo") + Esc("OX"),
     {Char('*'), Char('+'), Char(','), Char('-'), Char('.'), Char('/'), Char('=')}},
};
INSTANTIATE_TEST_SUITE_P(Keypad, KeyDecoderTable, testing::ValuesIn(kKeypad), CaseName);

// A second ESC is held too, since ESC ESC [ A is Alt with a cursor key. A third cannot extend the
// pair, so ResolveHeld emits Alt-Esc and feeds that third ESC again, which Quiet then turns into a
// plain Esc. ESC [ and ESC O are Alt keys only when nothing continues them: before Enter, ESC [
// gives 26 and the Enter is then decoded on its own.
const Case kEscapeAndAlt[] = {
    {"lone_escape", Esc(""), {Char(27)}},
    {"alt_escape", Esc("") + Esc(""), {Ext(1)}},
    {"alt_escape_then_escape", Esc("") + Esc("") + Esc(""), {Ext(1), Char(27)}},
    {"alt_enter", Esc("\r"), {Ext(28)}},
    {"alt_backspace", Esc("\x7f") + Esc("\b"), {Ext(14), Ext(14)}},
    {"alt_tab", Esc("\t"), {Ext(165)}},
    {"alt_space_is_a_space", Esc(" "), {Char(' ')}},
    {"alt_punctuation",
     Esc("-") + Esc("=") + Esc("[") + Esc("]") + Esc(";") + Esc("'") + Esc("`") + Esc("\\") +
         Esc(",") + Esc(".") + Esc("/"),
     {Ext(130), Ext(131), Ext(26), Ext(27), Ext(39), Ext(40), Ext(41), Ext(43), Ext(51), Ext(52),
      Ext(53)}},
    {"alt_shifted_punctuation_is_its_key",
     Esc("!") + Esc(")") + Esc("?"),
     {Ext(120), Ext(129), Ext(53)}},
    {"alt_bracket_then_enter", Esc("[\r"), {Ext(26), Char(13)}},
    {"ctrl_alt_letter_is_alt_letter", Esc("\x01"), {Ext(30)}},
    {"escape_then_break", Esc("\x03"), {Char(27), kBreak}},
    {"alt_with_a_character_beyond_ascii", Esc("\xc3\xa9") + "z", {kUnnamed, Char('z')}},
    {"alt_cursor_keys",
     Esc("") + Esc("[A") + Esc("") + Esc("[D") + Esc("") + Esc("[3~") + Esc("") + Esc("OP"),
     {Ext(152), Ext(155), Ext(163), Ext(104)}},
    {"alt_upper_case_letter", Esc("Q") + Esc("M"), {Ext(16), Ext(50)}},
    {"alt_o_then_quiet", Esc("O"), {Ext(24)}},
    {"alt_o_then_enter", Esc("O\r"), {Ext(24), Char(13)}},
    {"alt_digits",
     Esc("1") + Esc("5") + Esc("9") + Esc("0"),
     {Ext(120), Ext(124), Ext(128), Ext(129)}},
};
INSTANTIATE_TEST_SUITE_P(EscapeAndAlt, KeyDecoderTable, testing::ValuesIn(kEscapeAndAlt), CaseName);

// Whatever a sequence no table names is, it is one key, and none of its bytes is typed.
const Case kUnnamedSequences[] = {
    {"bracketed_paste_marks",
     Esc("[200~") + "hi" + Esc("[201~"),
     {kUnnamed, Char('h'), Char('i'), kUnnamed}},
    {"unknown_ss3", Esc("O~") + "a", {kUnnamed, Char('a')}},
    {"unknown_tilde_number", Esc("[99~") + Esc("[16~") + "a", {kUnnamed, kUnnamed, Char('a')}},
    {"device_attributes_answer", Esc("[?62;22c") + "a", {kUnnamed, Char('a')}},
    {"sgr_mouse_report", Esc("[<0;12;5M") + "a", {kUnnamed, Char('a')}},
    {"three_parameters", Esc("[27;5;9~") + "a", {kUnnamed, Char('a')}},
    {"intermediate_byte", Esc("[2 q") + "a", {kUnnamed, Char('a')}},
    {"unknown_modifier", Esc("[1;99P") + "a", {kUnnamed, Char('a')}},
    {"huge_number", Esc("[99999999999999~") + "a", {kUnnamed, Char('a')}},
    {"overlong_parameters", Esc("[" + std::string(200, '1') + "~") + "a", {kUnnamed, Char('a')}},
    {"overlong_looks_like_a_key_at_its_end", Esc("[" + std::string(30, ';') + "1~"), {kUnnamed}},
    {"unfinished_csi_then_quiet", Esc("[1;"), {kUnnamed}},
    {"sequence_broken_by_control_byte", Esc("[1\r"), {kUnnamed, Char(13)}},
    {"sequence_broken_by_escape", Esc("[1") + Esc("[B"), {kUnnamed, Ext(80)}},
    {"sequence_broken_by_break", Esc("[15\x03~"), {kUnnamed, kBreak, Char('~')}},
};
// The case of thirty semicolons is sized to the decoder's limit of 32 held bytes: ESC, "[" and the
// semicolons fill it, so "1" is dropped with the overflow noted and "~" ends the sequence. Exactly
// one unnamed key must come out, and neither of the last two bytes may be typed. If the limit
// changes, this length has to follow.
INSTANTIATE_TEST_SUITE_P(Unnamed, KeyDecoderTable, testing::ValuesIn(kUnnamedSequences), CaseName);

// Scan codes run on by one along a row, so a letter's position is added to the row's first code:
// "e" is third in the row that starts at 16 and gives 18.
TEST(KeyDecoderTest, AltLetterGivesThePcScanCodeOfThatLetter) {
  // The PC keyboard's rows, with the scan code of the first key of each row.
  const struct {
    std::string_view letters;
    std::uint8_t firstScanCode;
  } kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  for (const auto& row : kRows) {
    for (std::size_t i = 0; i < row.letters.size(); ++i) {
      const auto scanCode = static_cast<std::uint8_t>(row.firstScanCode + i);
      // Esc takes a string view, hence a one-letter substr and not the character itself.
      EXPECT_EQ(Decode(Esc(row.letters.substr(i, 1))), Events{Ext(scanCode)})
          << "Alt-" << row.letters[i];
    }
  }
}

// The first half lets silence decide and gets Esc. The second completes a sequence over two reads
// and gets its key without Quiet: ESC [ 1 could still become many keys, and ";5P" makes it
// Ctrl-F1, 94.
TEST(KeyDecoderTest, HoldsAnEscapeUntilMoreBytesOrAQuietMoment) {
  KeyDecoder decoder;
  Events events;
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Quiet(events);
  EXPECT_EQ(events, Events{Char(27)});
  EXPECT_FALSE(decoder.Pending());

  events.clear();
  decoder.Feed("\x1b[1", events);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(";5P", events);
  EXPECT_EQ(events, Events{Ext(94)});
  EXPECT_FALSE(decoder.Pending());
}

// Quiet is not called here, since a finished key must not wait for the pause. ESC q belongs in the
// list because no sequence of the built-in table begins that way, so it is Alt-Q at once, unlike
// ESC O or ESC [, which are held.
TEST(KeyDecoderTest, HoldsNothingAfterACompleteKey) {
  for (const std::string_view bytes : {"a", "\x1b[A", "\x1bOP", "\xc3\xa9", "\x1bq", "\x03"}) {
    KeyDecoder decoder;
    Events events;
    decoder.Feed(bytes, events);
    EXPECT_EQ(events.size(), 1u) << testing::PrintToString(std::string(bytes));
    EXPECT_FALSE(decoder.Pending()) << testing::PrintToString(std::string(bytes));
  }
}

// The terminal's entry decides what a sequence means where dialects disagree.
TEST(KeyDecoderTest, TheTerminalsOwnKeyStringsComeFirst) {
  // The first and third strings have another meaning in the built-in table, and the second would
  // otherwise be Alt-Tab. The fourth is unnamed there, so it shows that a terminal can also add a
  // sequence.
  const std::vector<TerminalKeyString> putty = {{"\x1bOQ", Typed('/')},
                                                {"\x1b\t", Named(NamedKey::kTab, kShiftBit)},
                                                {"\x1b[G", Named(NamedKey::kKeypadCentre)},
                                                {"\x1b[99~", Named(NamedKey::kF5)}};
  KeyDecoder decoder(TypedCharset::Utf8(), putty);
  Events events;
  // ESC O R is not among the terminal's strings and still gives F3, 61: the list adds to the
  // built-in table and does not replace it.
  decoder.Feed("\x1bOQ\x1b\t\x1b[G\x1b[99~\x1bOR", events);
  EXPECT_EQ(events, (Events{Char('/'), Ext(15), Ext(76), Ext(63), Ext(61)}));
  // The default decoder reads the first three strings as F2, Alt-Tab and Page Down, which proves
  // that the results above came from the list.
  EXPECT_EQ(Decode("\x1bOQ\x1b\t\x1b[G"), (Events{Ext(60), Ext(165), Ext(81)}));
}

// Random bytes, with the bytes that start sequences made common, must neither crash the decoder
// nor leave it unable to read ordinary keys afterwards.
TEST(KeyDecoderTest, RecoversFromGarbage) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> kind(0, 3);
  // About three bytes in four come from this list of eight, so long, broken and overflowing
  // sequences turn up often. As 256 is a multiple of eight, the remainder favours none of them.
  const std::string_view kSequenceBytes = "\x1b[O;1~\xc3\xe2";
  for (int round = 0; round < 200; ++round) {
    KeyDecoder decoder;
    Events events;
    std::string garbage;
    for (int i = 0; i < 500; ++i) {
      garbage.push_back(
          kind(random) == 0
              ? static_cast<char>(anyByte(random))
              : kSequenceBytes[static_cast<std::size_t>(anyByte(random)) % kSequenceBytes.size()]);
    }
    decoder.Feed(garbage, events);
    for (const KeyEvent& event : events) {
      // A pressed key with neither a code nor a scan code would mean nothing to its receiver. Even
      // a zero byte has to arrive as scan code 3.
      EXPECT_TRUE(event.isBreak || event.key.code != 0 || event.key.scanCode != 0);
    }
    // Garbage may end in the middle of a sequence. Were the held bytes not decided first, a final
    // ESC would turn the "o" below into Alt-O.
    decoder.Quiet(events);
    EXPECT_FALSE(decoder.Pending());
    events.clear();
    decoder.Feed("ok\x1b[B", events);
    // ASSERT leaves the test at the first bad round, which keeps one fault from being reported up
    // to 200 times.
    ASSERT_EQ(events, (Events{Char('o'), Char('k'), Ext(80)})) << "round " << round;
  }
}

}  // namespace
}  // namespace tavix
