#include "platform/posix/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <optional>

#include "platform/text/cp437.h"

namespace tavix {

namespace {

constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

// "utf-8", "UTF8" and "utf_8" are one name.
std::string Normalized(std::string_view name) {
  std::string normalized;
  for (const char c : name) {
    if (c != '-' && c != '_') {
      normalized.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  return normalized;
}

// The locale name that decides LC_CTYPE, as setlocale takes them in turn.
std::optional<std::string> DecidingLocaleName() {
  for (const char* variable : kLocaleVariables) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return std::string(value);
    }
  }
  return std::nullopt;
}

// "de_DE.ISO-8859-1@euro" names ISO-8859-1; a name without a codeset names ASCII, as glibc's
// C locale has it.
std::string CodesetInName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return "ANSI_X3.4-1968";
  }
  const std::string_view codeset = name.substr(dot + 1);
  return std::string(codeset.substr(0, codeset.find('@')));
}

// The one character a byte is in the charset, or nothing when it is none on its own.
std::optional<char32_t> ConvertByte(iconv_t converter, std::uint8_t byte) {
  char in = static_cast<char>(byte);
  std::array<unsigned char, 8> out{};
  char* inPointer = &in;
  auto* outPointer = reinterpret_cast<char*>(out.data());
  std::size_t inLeft = 1;
  std::size_t outLeft = out.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
          static_cast<std::size_t>(-1) ||
      out.size() - outLeft != 4) {
    return std::nullopt;
  }
  char32_t character = 0;
  for (std::size_t i = out.size() / 2; i-- > 0;) {
    character = (character << 8) | out[i];  // little-endian, as asked for
  }
  return character;
}

// What a typed byte from 0x80 up gives: C1 controls are no typed character either.
std::uint16_t TypedByte(std::optional<char32_t> character, std::uint8_t byte) {
  constexpr char32_t kFirstPrintableAbove = 0xA0;
  if (!character || *character < 0x20 ||
      (*character >= 0x7F && *character < kFirstPrintableAbove)) {
    return byte;
  }
  const auto cp437 = Cp437FromUnicode(*character);
  return cp437 ? *cp437 : TypedCharset::kUntypable;
}

TypedCharset::HighBytes IdentityHighBytes() {
  TypedCharset::HighBytes highBytes{};
  for (std::size_t i = 0; i < highBytes.size(); ++i) {
    highBytes[i] = static_cast<std::uint16_t>(0x80 + i);
  }
  return highBytes;
}

}  // namespace

TerminalCharset CharsetOfCodeset(std::string_view codeset, bool localeVariableSet) {
  const std::string name = Normalized(codeset);
  if (!localeVariableSet || name == "UTF8") {
    return {CharsetKind::kUtf8, ""};
  }
  if (name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name.empty()) {
    return {CharsetKind::kAscii, std::string(codeset)};
  }
  return {CharsetKind::kOther, std::string(codeset)};
}

TerminalCharset LocaleCharset() {
  const std::optional<std::string> name = DecidingLocaleName();
  // A name that spells its codeset ("en_US.UTF-8") says what loading the locale would say, so
  // the locale's files need not be read (they cost a quarter of the program's memory).
  if (name && name->find('.') != std::string::npos) {
    return CharsetOfCodeset(CodesetInName(*name), true);
  }
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    return CharsetOfCodeset(nl_langinfo(CODESET), name.has_value());
  }
  return CharsetOfCodeset(CodesetInName(name.value_or("")), name.has_value());
}

TypedCharset TypedCharsetFor(const TerminalCharset& charset) {
  if (charset.kind == CharsetKind::kUtf8) {
    return TypedCharset::Utf8();
  }
  TypedCharset::HighBytes highBytes = IdentityHighBytes();
  if (charset.kind == CharsetKind::kAscii) {
    return TypedCharset::SingleByte(highBytes);
  }
  const iconv_t converter = iconv_open("UTF-32LE", charset.codeset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    // A charset iconv does not know: every byte stays its code page 437 character.
    return TypedCharset::SingleByte(highBytes);
  }
  for (std::size_t i = 0; i < highBytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(0x80 + i);
    highBytes[i] = TypedByte(ConvertByte(converter, byte), byte);
  }
  iconv_close(converter);
  return TypedCharset::SingleByte(highBytes);
}

}  // namespace tavix
