/*
 * Tests the way from the locale to the reading of typed bytes: the locale variables give a
 * TerminalCharset, that gives a table for the bytes from 0x80 up, and KeyDecoder turns input into
 * key events through the table. The tests that read the environment share a fixture, since the
 * variables and LC_CTYPE belong to the whole process.
 */
#include "platform/posix/terminal_charset.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/pc_keys.h"

namespace tavix {
namespace {

KeyEvent Character(std::uint8_t code) {
  return KeyEvent::Pressed(Key{code, 0});
}

// Both spellings of UTF-8 give an empty codeset, while the other kinds keep the name exactly as it
// was passed in.
TEST(TerminalCharset, IsDecidedByTheLocalesCodeset) {
  const struct {
    const char* codeset;
    bool localeVariableSet;
    TerminalCharset expected;
  } kCases[] = {
      {"UTF-8", true, {CharsetKind::kUtf8, ""}},
      {"utf8", true, {CharsetKind::kUtf8, ""}},
      {"ANSI_X3.4-1968", true, {CharsetKind::kAscii, "ANSI_X3.4-1968"}},
      {"ISO-8859-1", true, {CharsetKind::kOther, "ISO-8859-1"}},
      // Nothing set at all: the C locale's ASCII is no statement about the terminal.
      {"ANSI_X3.4-1968", false, {CharsetKind::kUtf8, ""}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CharsetOfCodeset(c.codeset, c.localeVariableSet), c.expected) << c.codeset;
  }
}

// Sets the locale variables for one test and puts them and LC_CTYPE back afterwards.
class LocaleEnvironment : public testing::Test {
 protected:
  static constexpr std::array<const char*, 3> kVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

  LocaleEnvironment() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      const char* value = std::getenv(kVariables[i]);
      // An unset variable is kept apart from one set to an empty string, so that each is put back
      // as it was.
      saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kVariables[i]);
    }
  }
  ~LocaleEnvironment() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    // LocaleCharset may have loaded a locale from the environment; "C" is what a program starts
    // with, so later tests are not affected.
    std::setlocale(LC_CTYPE, "C");
  }

 private:
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(LocaleEnvironment, NoVariableMeansUtf8) {
  // Whatever codeset the system reports here is overruled, because no variable was set.
  EXPECT_EQ(LocaleCharset().kind, CharsetKind::kUtf8);
}

TEST_F(LocaleEnvironment, TheCLocaleIsAscii) {
  setenv("LC_ALL", "C", 1);
  // "C" has no dot, so the codeset is asked of the system; only the kind is compared, not the name
  // it reports.
  EXPECT_EQ(LocaleCharset().kind, CharsetKind::kAscii);
}

TEST_F(LocaleEnvironment, ALocaleNotInstalledStillNamesItsCodeset) {
  setenv("LANG", "xx_XX.UTF-8", 1);
  setenv("LC_CTYPE", "xx_XX.ISO-8859-15@euro", 1);
  // LC_CTYPE wins over LANG, and its codeset is cut out between the dot and the "@", without
  // loading the locale.
  EXPECT_EQ(LocaleCharset(), (TerminalCharset{CharsetKind::kOther, "ISO-8859-15"}));
}

TEST(TypedCharset, ReadsEachByteInItsCharset) {
  const TypedCharset latin1 = TypedCharsetFor({CharsetKind::kOther, "ISO-8859-1"});
  ASSERT_TRUE(latin1.singleByte.has_value());
  const auto& latin1Bytes = *latin1.singleByte;
  // The table starts at byte 0x80, hence the subtraction. 0xE9 is U+00E9 in ISO-8859-1, and code
  // page 437 has that character at 0x82.
  EXPECT_EQ(latin1Bytes[0xE9 - 0x80], 0x82);  // e acute
  EXPECT_EQ(latin1Bytes[0xFC - 0x80], 0x81);  // u umlaut
  EXPECT_EQ(latin1Bytes[0xA3 - 0x80], 0x9C);  // pound sign
  EXPECT_EQ(latin1Bytes[0x82 - 0x80], 0x82) << "a C1 control is no character: its own byte";
  EXPECT_EQ(latin1Bytes[0xA4 - 0x80], TypedCharset::kUntypable) << "code page 437 lacks it";

  const TypedCharset ascii = TypedCharsetFor({CharsetKind::kAscii, "ANSI_X3.4-1968"});
  // iconv_open fails for this name, which leaves the same identity table as ASCII.
  const TypedCharset unknown = TypedCharsetFor({CharsetKind::kOther, "NO-SUCH-CHARSET"});
  for (const TypedCharset* raw : {&ascii, &unknown}) {
    ASSERT_TRUE(raw->singleByte.has_value());
    EXPECT_EQ((*raw->singleByte)[0xE9 - 0x80], 0xE9);
    EXPECT_EQ((*raw->singleByte)[0x82 - 0x80], 0x82);
  }
  EXPECT_FALSE(TypedCharsetFor({CharsetKind::kUtf8, ""}).singleByte.has_value());
}

// The decoder reads typed bytes through the table the charset gives.
TEST(TypedCharset, DecodesASingleByteCharsetThroughItsTable) {
  KeyDecoder decoder(TypedCharsetFor({CharsetKind::kOther, "ISO-8859-1"}));
  std::vector<KeyEvent> events;
  // e acute, a C1 control (no typed character), the currency sign code page 437 lacks.
  decoder.Feed("\xe9\x82\xa4z\x1b\xe9", events);
  decoder.Quiet(events);
  // Five inputs give four events: 0xA4 leaves none between the C1 byte and 'z'. Escape followed by
  // 0xE9 gives one event, with code 0 instead of the character's 0x82.
  EXPECT_EQ(events, (std::vector<KeyEvent>{Character(0x82), Character(0x82), Character('z'),
                                           KeyEvent::Pressed(Key{0, kNoPcKey})}));
}

}  // namespace
}  // namespace tavix
