/*
 * Turns a PC attribute byte into the terminal's SGR sequence, either whole or as the difference
 * from the attribute shown before. Both paths first reduce the byte to a Rendition, so two
 * attributes that this terminal would show alike need no output. The numbers then go through
 * Parameters, which joins them into one sequence. Everything is appended to the caller's string.
 */
#include "platform/screen/sgr.h"

#include <array>

namespace tavix {

namespace {
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kIntensityBit = 0x08;
constexpr int kBlinkBit = 0x80;
constexpr int kReset = 0;
constexpr int kForeground = 30;
constexpr int kBrightForeground = 90;
constexpr int kBackground = 40;
constexpr int kBold = 1;
constexpr int kBlink = 5;

// What the terminal shows for a PC attribute, in its own terms.
struct Rendition {
  bool bold = false;
  bool blink = false;
  int foreground = 0;  // the SGR number, or 0 for none
  int background = 0;
};

Rendition RenditionOf(std::uint8_t attribute, const TerminalCapabilities& capabilities) {
  Rendition rendition;
  int foreground = AnsiColour(attribute & 0x0F);
  // For 0x1E the foreground is 11 here; without bright colours it becomes 3, shown as 33, plus
  // bold where the terminal has it.
  if (!capabilities.brightColours && foreground >= 8) {
    rendition.bold = capabilities.bold;
    foreground -= 8;
  }
  rendition.blink = capabilities.blink && (attribute & kBlinkBit) != 0;
  // Both colours stay 0 from here, so a later comparison finds no colour change.
  if (!capabilities.colours) {
    return rendition;
  }
  rendition.foreground =
      foreground < 8 ? kForeground + foreground : kBrightForeground + foreground - 8;
  // Bit 7 is blink, so the background has three bits: 0x9C gives PC colour 1, ANSI 4, hence 44.
  rendition.background = kBackground + AnsiColour((attribute >> 4) & 0x07);
  return rendition;
}

// The first Add opens the sequence and the destructor ends it, so the string is complete only
// after this object is gone. A copy would end it twice.
class Parameters {
 public:
  explicit Parameters(std::string& out) : out_(out) {}
  ~Parameters() {
    if (any_) {
      out_ += kSelectRendition;
    }
  }
  Parameters(const Parameters&) = delete;
  Parameters& operator=(const Parameters&) = delete;

  void Add(int parameter) {
    out_ += any_ ? std::string_view(&kParameterSeparator, 1) : kCsi;
    out_ += std::to_string(parameter);
    any_ = true;
  }

 private:
  std::string& out_;
  bool any_ = false;
};

// From a reset: every piece, both colours named.
void AppendFromReset(const Rendition& to, Parameters& parameters) {
  parameters.Add(kReset);
  if (to.bold) {
    parameters.Add(kBold);
  }
  if (to.blink) {
    parameters.Add(kBlink);
  }
  if (to.foreground != 0) {
    parameters.Add(to.foreground);
    parameters.Add(to.background);
  }
}
}  // namespace

int AnsiColour(int pcColour) {
  return kAnsiOfPcColour[static_cast<std::size_t>(pcColour & 0x07)] | (pcColour & kIntensityBit);
}

void AppendSgr(std::uint8_t attribute, std::string& out, const TerminalCapabilities& capabilities) {
  Parameters parameters(out);
  AppendFromReset(RenditionOf(attribute, capabilities), parameters);
}

std::string Sgr(std::uint8_t attribute, const TerminalCapabilities& capabilities) {
  std::string out;
  AppendSgr(attribute, out, capabilities);
  return out;
}

void AppendSgrChange(std::optional<std::uint8_t> from, std::uint8_t to, std::string& out,
                     const TerminalCapabilities& capabilities) {
  if (!from) {
    AppendSgr(to, out, capabilities);
    return;
  }
  const Rendition was = RenditionOf(*from, capabilities);
  const Rendition wanted = RenditionOf(to, capabilities);
  Parameters parameters(out);
  // Only a reset is sure to turn bold and blink off everywhere.
  if ((was.bold && !wanted.bold) || (was.blink && !wanted.blink)) {
    AppendFromReset(wanted, parameters);
    return;
  }
  if (wanted.bold && !was.bold) {
    parameters.Add(kBold);
  }
  if (wanted.blink && !was.blink) {
    parameters.Add(kBlink);
  }
  // Both renditions use the same capabilities, so a colour that differs is never 0, which would
  // reset everything.
  if (wanted.foreground != was.foreground) {
    parameters.Add(wanted.foreground);
  }
  if (wanted.background != was.background) {
    parameters.Add(wanted.background);
  }
}

}  // namespace tavix
