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

bool Has(const char* name) {
  return StringCapability(name) != nullptr;
}

// Absent flags are 0, names that are no flag -1.
bool Flag(const char* name) {
  return ::tigetflag(name) > 0;
}

TerminalCapabilities CapabilitiesOfEntry() {
  TerminalCapabilities capabilities;
  capabilities.addressesCursor = Has("cup");
  capabilities.repeatsCharacters = Has("rep");
  const int colours = ::tigetnum("colors");
  capabilities.colours = colours >= 8 && Has("setaf") && Has("setab");
  capabilities.brightColours = capabilities.colours && colours >= 16;
  capabilities.bold = Has("bold");
  capabilities.blink = Has("blink");
  capabilities.insertsLines = Has("il");
  capabilities.movesToColumn = Has("hpa");
  capabilities.showsCursor = Has("cnorm");
  capabilities.controlsAutowrap = Has("rmam") && Has("smam");
  // A terminal that never wraps keeps the cursor in the last column too.
  capabilities.delaysWrap = Flag("xenl") || !Flag("am");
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
    return {TerminalCapabilities::ConservativeAnsi(), {}};
  }
  int error = 0;
  // With `error` given, setupterm reports a missing entry there instead of printing it; no
  // file descriptor, since only the entry is wanted, not the window size.
  if (::setupterm(term, -1, &error) != OK) {
    return {TerminalCapabilities::ConservativeAnsi(), {}};
  }
  TerminfoEntry entry{CapabilitiesOfEntry(), KeyStringsOfEntry()};
  ::del_curterm(cur_term);
  return entry;
}

#else

TerminfoEntry ReadTerminfoEntry(const char*) {
  return {TerminalCapabilities::ConservativeAnsi(), {}};
}

#endif

}  // namespace tavix
