/*
 * Turns a PC cell attribute into the escape sequence for its colours, mapping foreground and
 * background through the same table.
 */
#include "platform/sgr.h"

#include <array>

namespace tavix {

namespace {
// Indexed by PC colour without intensity: red is 4 there and 1 in ANSI.
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kIntensityBit = 0x08;
constexpr int kBlinkBit = 0x80;
constexpr int kForeground = 30;
constexpr int kBrightForeground = 90;
constexpr int kBackground = 40;
constexpr int kBold = 1;
constexpr int kBlink = 5;
}  // namespace

int AnsiColour(int pcColour) {
  return kAnsiOfPcColour[static_cast<std::size_t>(pcColour & 0x07)] | (pcColour & kIntensityBit);
}

// Attribute 0x1F gives "0;97;44" between the bracket and the m, or "0;1;37;44" without bright
// colours.
void AppendSgr(std::uint8_t attribute, std::string& out, bool brightColours) {
  int foreground = AnsiColour(attribute & 0x0F);
  // Three bits only, because the top bit of the attribute is blink.
  const int background = AnsiColour((attribute >> 4) & 0x07);
  out += "\x1b[0";
  if (!brightColours && foreground >= 8) {
    out += ';';
    out += std::to_string(kBold);
    foreground -= 8;
  }
  if ((attribute & kBlinkBit) != 0) {
    out += ';';
    out += std::to_string(kBlink);
  }
  out += ';';
  out += std::to_string(foreground < 8 ? kForeground + foreground
                                       : kBrightForeground + foreground - 8);
  out += ';';
  out += std::to_string(kBackground + background);
  out += 'm';
}

std::string Sgr(std::uint8_t attribute, bool brightColours) {
  std::string out;
  AppendSgr(attribute, out, brightColours);
  return out;
}

}  // namespace tavix
