#pragma once

#include <string>
#include <vector>

#include "platform/screen/display.h"

namespace tavix {

// Keeps what the console showed: the latest screen, the text stream with the attribute of every
// byte, and how often the display was cleared, scrolled, rung and brought up to date.
class RecordingDisplay : public Display {
 public:
  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer& screen) override;
  void Cleared(const ScreenBuffer& screen) override;
  void Show(const ScreenBuffer& screen) override { shown = screen; }
  void Bell() override { ++bells; }
  void Flush() override { ++flushes; }
  void Finish() override { ++finishes; }

  // The console text split into lines at LF, without CR; the last entry is the open line.
  std::vector<std::string> Lines() const;

  std::string text;
  std::vector<std::uint8_t> attributes;  // one per byte of `text`
  ScreenBuffer shown;
  int clears = 0;
  int scrolls = 0;
  int bells = 0;
  int flushes = 0;
  int finishes = 0;
};

}  // namespace tavix
