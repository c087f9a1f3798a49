/*
 * Checks TerminalCapabilitiesFor against known terminfo entries where the build has terminfo, and
 * in either build against the default capabilities for names without an entry.
 */
#include "platform/posix/posix_terminal_capabilities.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

#if defined(TAVIX_HAVE_TERMINFO)
// The listed entries must be installed: a missing one yields the defaults instead.
TEST(TerminalCapabilitiesFor, ReadsTheTerminalDatabase) {
  struct Case {
    const char* term;
    TerminalCapabilities expected;
  };
  // Bright colours need a count of at least 16: xterm-256color has 256, xterm only 8.
  const Case cases[] = {
      {"xterm-256color",
       {.addressesCursor = true, .repeatsCharacters = true, .brightColours = true}},
      {"xterm", {.addressesCursor = true, .repeatsCharacters = true, .brightColours = false}},
      {"screen", {.addressesCursor = true, .repeatsCharacters = false, .brightColours = false}},
      {"linux", {.addressesCursor = true, .repeatsCharacters = false, .brightColours = false}},
      {"dumb", {.addressesCursor = false, .repeatsCharacters = false, .brightColours = false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalCapabilitiesFor(c.term), c.expected) << c.term;
  }
}
#endif

TEST(TerminalCapabilitiesFor, AnUnknownOrMissingTerminalIsAnsi) {
  EXPECT_EQ(TerminalCapabilitiesFor("no-such-terminal-anywhere"), TerminalCapabilities{});
  EXPECT_EQ(TerminalCapabilitiesFor(""), TerminalCapabilities{});
  // Null returns before setupterm, which would otherwise read TERM from the environment.
  EXPECT_EQ(TerminalCapabilitiesFor(nullptr), TerminalCapabilities{});
}

}  // namespace
}  // namespace tavix
