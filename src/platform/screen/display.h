#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen/screen_buffer.h"

namespace tavix {

// The device that shows the console to the sysop: a terminal, or a plain transcript when the
// output is not a terminal. The console keeps the model and tells the display what happens; a
// display either follows the text stream or brings itself up to date from the model.
class Display {
 public:
  virtual ~Display() = default;

  // Console text as written, control bytes included, before the model has applied it.
  virtual void Wrote(std::string_view bytes, std::uint8_t attribute) = 0;
  // The model is about to scroll up by one row; `screen` is the state just before.
  virtual void WillScroll(const ScreenBuffer& screen) = 0;
  // The model has just been cleared.
  virtual void Cleared(const ScreenBuffer& screen) = 0;
  // A console operation has ended: bring the picture up to the model. What that produces may
  // stay buffered until Flush.
  virtual void Show(const ScreenBuffer& screen) = 0;
  // Sends everything buffered to the device, in one write. The console calls it before it waits
  // for a key, and the platform before a tone and at the end, so the sysop sees each prompt
  // whole and the output costs one write per prompt, not one per line.
  virtual void Flush() = 0;
  // The run is over: sends what is left, a line still open included.
  virtual void Finish() = 0;
  virtual void Bell() = 0;
};

}  // namespace tavix
