#include "platform/posix/terminfo_entry.h"

#include <string>

#if defined(TAVIX_HAVE_TERMINFO)
// term.h defines a macro for every capability name; it comes last so none of them meets the
// code above.
#include <curses.h>
#include <term.h>
#endif

namespace tavix {

#if defined(TAVIX_HAVE_TERMINFO)

namespace {

// Absent strings are null, names that are no string capability (char*)-1.
const char* StringCapability(const char* name) {
  const char* value = ::tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

TerminalCapabilities CapabilitiesOfEntry() {
  TerminalCapabilities capabilities;
  capabilities.addressesCursor = StringCapability("cup") != nullptr;
  capabilities.repeatsCharacters = StringCapability("rep") != nullptr;
  capabilities.brightColours = ::tigetnum("colors") >= 16;
  capabilities.erasesInCurrentColours = ::tigetflag("bce") > 0;
  return capabilities;
}

std::vector<TerminalKeyString> KeyStringsOfEntry() {
  std::vector<KeyCapability> entry;
  for (const std::string& name : KeyCapabilityNames()) {
    if (const char* value = StringCapability(name.c_str())) {
      entry.push_back({name, value});
    }
  }
  return TerminalKeyStrings(entry);
}

}  // namespace

TerminfoEntry ReadTerminfoEntry(const char* term) {
  if (term == nullptr || *term == '\0') {
    return {};
  }
  int error = 0;
  // With `error` given, setupterm reports a missing entry there instead of printing it; no
  // file descriptor, since only the entry is wanted, not the window size.
  if (::setupterm(term, -1, &error) != OK) {
    return {};
  }
  TerminfoEntry entry{CapabilitiesOfEntry(), KeyStringsOfEntry()};
  ::del_curterm(cur_term);
  return entry;
}

#else

TerminfoEntry ReadTerminfoEntry(const char*) {
  return {};
}

#endif

}  // namespace tavix
