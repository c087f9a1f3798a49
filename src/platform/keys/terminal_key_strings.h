#pragma once

#include <string>
#include <vector>

#include "platform/keys/key_table.h"

namespace tavix {

// A key capability of the terminal's terminfo entry, by its name ("kf1", "kcbt", "kUP5").
struct KeyCapability {
  std::string name;
  std::string value;
};

// A key string the terminal says it sends, and the key it names.
struct TerminalKeyString {
  std::string bytes;
  SequenceMeaning meaning;
};

// Every capability name worth asking an entry for.
std::vector<std::string> KeyCapabilityNames();

// What the entry's escape strings name. F13 and up count as the entry numbers them: twelve
// keys to a modifier (xterm) or, in an entry that stops at F20, the VT220's Shift-F3 to
// Shift-F10. A string two capabilities share keeps the first meaning; strings that are plain
// bytes (Backspace as DEL) are left to the decoder's own rules.
std::vector<TerminalKeyString> TerminalKeyStrings(const std::vector<KeyCapability>& entry);

}  // namespace tavix
