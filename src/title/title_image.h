#pragma once

#include <cstdint>
#include <span>

namespace tavix {

// The title plate as a crunched screen (see crunched_screen.h), drawn on rows 11-23 of a screen
// that starts at row 1. Generated from tools/title_picture/title_picture.txt.
std::span<const std::uint8_t> TitleImage();

}  // namespace tavix
