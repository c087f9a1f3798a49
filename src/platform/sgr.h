#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// Back to the terminal's own colours.
inline constexpr std::string_view kSgrReset = "\x1b[0m";

// The ANSI colour number (0-15) of a PC colour (0-15): the PC orders the colour bits blue, green,
// red and ANSI red, green, blue; the intensity bit stays.
int AnsiColour(int pcColour);

// The Select Graphic Rendition sequence that shows a cell attribute. It starts from a reset and
// always names the background, so the screen does not depend on the terminal's own colours.
// Without `brightColours` (an 8-colour terminal) a bright foreground is bold in its base colour,
// which such terminals show bright.
void AppendSgr(std::uint8_t attribute, std::string& out, bool brightColours = true);
std::string Sgr(std::uint8_t attribute, bool brightColours = true);

}  // namespace tavix
