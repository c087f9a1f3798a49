#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavix {

// Where the generator reads the picture and writes its crunched bytes, from the project root.
inline constexpr const char* kTitlePicturePath = "tools/title_picture/title_picture.txt";
inline constexpr const char* kTitleImageSourcePath = "src/title/title_image.cpp";

// The text of src/title/title_image.cpp holding `image`, laid out as clang-format leaves it.
std::string TitleImageSource(std::span<const std::uint8_t> image);

}  // namespace tavix
