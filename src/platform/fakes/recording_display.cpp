/*
 * Logs display calls into plain fields; the text stays raw and is split only when Lines is called.
 */
#include "platform/fakes/recording_display.h"

namespace tavix {

void RecordingDisplay::Wrote(std::string_view bytes, std::uint8_t attribute) {
  text.append(bytes);
  attributes.insert(attributes.end(), bytes.size(), attribute);
}

void RecordingDisplay::WillScroll(const ScreenBuffer&) {
  ++scrolls;
}

void RecordingDisplay::Cleared(const ScreenBuffer& screen) {
  ++clears;
  shown = screen;
}

std::vector<std::string> RecordingDisplay::Lines() const {
  // Starts with the open line: empty text gives one empty entry, "a\r\n" gives "a" and "".
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace tavix
