#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/typed_charset.h"

namespace tavix {

// The charset the terminal speaks, as the locale tells it.
enum class CharsetKind : std::uint8_t { kUtf8, kAscii, kOther };

struct TerminalCharset {
  CharsetKind kind = CharsetKind::kUtf8;
  std::string codeset;  // as iconv names it; empty for UTF-8

  friend bool operator==(const TerminalCharset&, const TerminalCharset&) = default;
};

// The decision from the locale's codeset. With no locale variable set at all, a modern
// terminal is the likely one: UTF-8.
TerminalCharset CharsetOfCodeset(std::string_view codeset, bool localeVariableSet);

// The locale's charset: sets LC_CTYPE from the environment and asks for its codeset. A locale
// this system has not installed still names its codeset ("de_DE.ISO-8859-1"), which is taken.
TerminalCharset LocaleCharset();

// How typed bytes read in that charset (converted with iconv).
TypedCharset TypedCharsetFor(const TerminalCharset& charset);

}  // namespace tavix
