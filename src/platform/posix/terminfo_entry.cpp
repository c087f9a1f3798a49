#include "platform/posix/terminfo_entry.h"

#include <string>

#if defined(TAVIX_HAVE_TERMINFO)
#include <dlfcn.h>

#include <optional>

// term.h defines a macro for every capability name; it comes last so none of them meets the
// code above.
#include <curses.h>
#include <term.h>
#endif

namespace tavix {

#if defined(TAVIX_HAVE_TERMINFO)

namespace {

// The calls into ncurses' libtinfo, found when a terminal is there rather than linked: a piped
// run does not load the library.
struct TinfoLibrary {
  decltype(&::setupterm) setUpTerminal = nullptr;
  decltype(&::tigetstr) stringCapability = nullptr;
  decltype(&::tigetnum) numberCapability = nullptr;
  decltype(&::tigetflag) flagCapability = nullptr;
  decltype(&::set_curterm) setCurrentTerminal = nullptr;
  decltype(&::del_curterm) deleteTerminal = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  return into != nullptr;
}

// Nothing when the library or one of its calls is missing.
std::optional<TinfoLibrary> LoadTinfo() {
  void* library = dlopen("libtinfo.so.6", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    return std::nullopt;
  }
  TinfoLibrary tinfo;
  if (!Find(library, "setupterm", tinfo.setUpTerminal) ||
      !Find(library, "tigetstr", tinfo.stringCapability) ||
      !Find(library, "tigetnum", tinfo.numberCapability) ||
      !Find(library, "tigetflag", tinfo.flagCapability) ||
      !Find(library, "set_curterm", tinfo.setCurrentTerminal) ||
      !Find(library, "del_curterm", tinfo.deleteTerminal)) {
    dlclose(library);
    return std::nullopt;
  }
  return tinfo;
}

// Absent strings are null, names that are no string capability (char*)-1.
const char* StringCapability(const TinfoLibrary& tinfo, const char* name) {
  const char* value = tinfo.stringCapability(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

bool Has(const TinfoLibrary& tinfo, const char* name) {
  return StringCapability(tinfo, name) != nullptr;
}

// Absent flags are 0, names that are no flag -1.
bool Flag(const TinfoLibrary& tinfo, const char* name) {
  return tinfo.flagCapability(name) > 0;
}

TerminalCapabilities CapabilitiesOfEntry(const TinfoLibrary& tinfo) {
  TerminalCapabilities capabilities;
  capabilities.addressesCursor = Has(tinfo, "cup");
  capabilities.repeatsCharacters = Has(tinfo, "rep");
  const int colours = tinfo.numberCapability("colors");
  capabilities.colours = colours >= 8 && Has(tinfo, "setaf") && Has(tinfo, "setab");
  capabilities.brightColours = capabilities.colours && colours >= 16;
  capabilities.bold = Has(tinfo, "bold");
  capabilities.blink = Has(tinfo, "blink");
  capabilities.insertsLines = Has(tinfo, "il");
  capabilities.movesToColumn = Has(tinfo, "hpa");
  capabilities.showsCursor = Has(tinfo, "cnorm");
  capabilities.controlsAutowrap = Has(tinfo, "rmam") && Has(tinfo, "smam");
  // A terminal that never wraps keeps the cursor in the last column too.
  capabilities.delaysWrap = Flag(tinfo, "xenl") || !Flag(tinfo, "am");
  capabilities.erasesInCurrentColours = Flag(tinfo, "bce");
  return capabilities;
}

std::vector<TerminalKeyString> KeyStringsOfEntry(const TinfoLibrary& tinfo) {
  std::vector<KeyCapability> entry;
  for (const std::string& name : KeyCapabilityNames()) {
    if (const char* value = StringCapability(tinfo, name.c_str())) {
      entry.push_back({name, value});
    }
  }
  return TerminalKeyStrings(entry);
}

TerminfoEntry ReadEntry(const TinfoLibrary& tinfo, const char* term) {
  int error = 0;
  // With `error` given, setupterm reports a missing entry there instead of printing it; no
  // file descriptor, since only the entry is wanted, not the window size.
  if (tinfo.setUpTerminal(term, -1, &error) != OK) {
    return {TerminalCapabilities::ConservativeAnsi(), {}};
  }
  TerminfoEntry entry{CapabilitiesOfEntry(tinfo), KeyStringsOfEntry(tinfo)};
  tinfo.deleteTerminal(tinfo.setCurrentTerminal(nullptr));
  return entry;
}

}  // namespace

TerminfoEntry ReadTerminfoEntry(const char* term) {
  if (term == nullptr || *term == '\0') {
    return {TerminalCapabilities::ConservativeAnsi(), {}};
  }
  const std::optional<TinfoLibrary> tinfo = LoadTinfo();
  if (!tinfo) {
    return {TerminalCapabilities::ConservativeAnsi(), {}};
  }
  // The library stays: its own caches (the database's folders) live in it until the end.
  return ReadEntry(*tinfo, term);
}

#else

TerminfoEntry ReadTerminfoEntry(const char*) {
  return {TerminalCapabilities::ConservativeAnsi(), {}};
}

#endif

}  // namespace tavix
