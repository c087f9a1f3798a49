// Crunches the title picture into the source file of TitleImage:
//   tavix_title_picture [project root]
// Run it after an edit of title_picture.txt and commit both files.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/title_picture/crunch_screen.h"
#include "tools/title_picture/screen_picture.h"
#include "tools/title_picture/title_image_source.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const tavix::ScreenPicture picture =
        tavix::ParseScreenPicture(ReadFile(root / tavix::kTitlePicturePath));
    const std::vector<std::uint8_t> image = tavix::CrunchScreen(picture.screen, picture.area);
    // The decoder takes its length as a 16-bit signed count.
    if (image.size() > std::numeric_limits<std::int16_t>::max()) {
      throw std::runtime_error("the crunched picture is too long");
    }
    WriteFile(root / tavix::kTitleImageSourcePath, tavix::TitleImageSource(image));
    std::cout << image.size() << " bytes written to " << tavix::kTitleImageSourcePath << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tavix_title_picture: " << error.what() << '\n';
    return 1;
  }
}
