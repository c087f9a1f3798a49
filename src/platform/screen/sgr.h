#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/escape_sequences.h"
#include "platform/screen/terminal_capabilities.h"

namespace tavix {

// The ANSI colour number (0-15) of a PC colour (0-15): the PC orders the colour bits blue, green,
// red and ANSI red, green, blue; the intensity bit stays.
int AnsiColour(int pcColour);

// The Select Graphic Rendition sequence that shows a cell attribute, in what the terminal has.
// It starts from a reset and always names the background, so the screen does not depend on the
// terminal's own colours. Without bright colours (an 8-colour terminal) a bright foreground is
// bold in its base colour, which such terminals show bright; without colours (a VT100) the
// intensity is bold and the colours go; bold and blink only where the terminal has them.
void AppendSgr(std::uint8_t attribute, std::string& out,
               const TerminalCapabilities& capabilities = {});
std::string Sgr(std::uint8_t attribute, const TerminalCapabilities& capabilities = {});

// The shortest sequence that turns a terminal showing the attribute `from` (set by these
// functions) into one showing `to`: only the colours that change, and a reset with both colours
// only where bold or blink must go. Nothing when they are the same; the full sequence when
// `from` is not known.
void AppendSgrChange(std::optional<std::uint8_t> from, std::uint8_t to, std::string& out,
                     const TerminalCapabilities& capabilities = {});

}  // namespace tavix
