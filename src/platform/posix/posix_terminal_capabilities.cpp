#include "platform/posix/posix_terminal_capabilities.h"

#if defined(TAVIX_HAVE_TERMINFO)
#include <curses.h>
#include <term.h>
#endif

namespace tavix {

#if defined(TAVIX_HAVE_TERMINFO)

namespace {

bool HasString(const char* name) {
  char* value = ::tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

TerminalCapabilities TerminalCapabilitiesFor(const char* term) {
  TerminalCapabilities capabilities;
  if (term == nullptr || *term == '\0') {
    return capabilities;
  }
  int error = 0;
  // An error number asked for keeps ncurses quiet about an unknown entry; no file descriptor,
  // since only the entry's strings are wanted, not the window size.
  if (::setupterm(term, -1, &error) != OK) {
    return capabilities;
  }
  capabilities.addressesCursor = HasString("cup");
  capabilities.repeatsCharacters = HasString("rep");
  capabilities.brightColours = ::tigetnum("colors") >= 16;
  ::del_curterm(cur_term);
  return capabilities;
}

#else

TerminalCapabilities TerminalCapabilitiesFor(const char*) {
  return {};
}

#endif

}  // namespace tavix
