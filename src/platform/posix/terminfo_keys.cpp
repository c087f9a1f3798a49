#include "platform/posix/terminfo_keys.h"

#include <string>

#if defined(TAVIX_HAVE_TERMINFO)
// term.h defines a macro for every capability name; it comes last so none of them meets the
// code above.
#include <curses.h>
#include <term.h>
#endif

namespace tavix {

#if defined(TAVIX_HAVE_TERMINFO)

std::vector<TerminalKeyString> TerminfoKeyStrings(int outputFd) {
  int error = 0;
  // With `error` given, setupterm reports a missing entry there instead of printing it.
  if (setupterm(nullptr, outputFd, &error) != OK) {
    return {};
  }
  std::vector<KeyCapability> entry;
  for (const std::string& name : KeyCapabilityNames()) {
    const char* value = tigetstr(name.c_str());
    // Absent strings are null, names that are no string capability (char*)-1.
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
      entry.push_back({name, value});
    }
  }
  del_curterm(cur_term);
  return TerminalKeyStrings(entry);
}

#else

std::vector<TerminalKeyString> TerminfoKeyStrings(int) {
  return {};
}

#endif

}  // namespace tavix
