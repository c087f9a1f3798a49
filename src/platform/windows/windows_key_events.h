#pragma once

#include <windows.h>

#include <vector>

#include "platform/keys/key_decoder.h"

namespace tavix {

// Turns a console key event into PC keys. The console reports the virtual key, the PC scan code
// and the typed character: a character becomes its code page 437 byte, a function, cursor or
// editing key (with Shift, Ctrl or Alt) the extended key with the PC's second code, Alt with a
// key the Alt key, by the same rules as the terminal's keys (pc_keys.h).
// Typed Ctrl-C is Ctrl-Break (Ctrl-Break itself arrives through the control handler). A key held
// down counts once per repeat; keys with no PC meaning give nothing.
void DecodeKeyEvent(const KEY_EVENT_RECORD& event, std::vector<KeyEvent>& events);

}  // namespace tavix
