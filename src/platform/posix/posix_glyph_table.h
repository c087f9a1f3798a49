#pragma once

#include <string_view>

#include "platform/posix/terminal_charset.h"
#include "platform/text/glyph_table.h"

namespace tavix {

// The glyph table for a terminal whose charset is `codeset` (as nl_langinfo(CODESET) names
// it): UTF-8 as it is, any other charset through iconv, and plain ASCII where iconv does not
// know the charset.
GlyphTable GlyphTableForCodeset(std::string_view codeset);
// The glyph table for the locale's charset: an explicit C or POSIX locale is plain ASCII.
GlyphTable GlyphTableFor(const TerminalCharset& charset);

}  // namespace tavix
