// The committed title image must be what the generator makes of the picture's readable source,
// so an edit of either without the other fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "title/cell_differences.h"
#include "title/crunched_screen.h"
#include "title/title_image.h"
#include "tools/title_picture/crunch_screen.h"
#include "tools/title_picture/screen_picture.h"
#include "tools/title_picture/title_image_source.h"

namespace tavix {
namespace {

std::string ProjectFile(const std::string& path) {
  std::ifstream in(std::string(TAVIX_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommittedTitleImage : public testing::Test {
 protected:
  ScreenPicture picture_ = ParseScreenPicture(ProjectFile(kTitlePicturePath));
};

TEST_F(CommittedTitleImage, IsWhatTheGeneratorWritesFromThePicture) {
  const std::string committed = ProjectFile(kTitleImageSourcePath);
  ASSERT_FALSE(committed.empty());
  EXPECT_EQ(TitleImageSource(CrunchScreen(picture_.screen, picture_.area)), committed)
      << "run tavix_title_picture to regenerate " << kTitleImageSourcePath;
}

TEST_F(CommittedTitleImage, DrawsThePictureAsDescribed) {
  ScreenBuffer decoded;
  const auto image = TitleImage();
  DecodeCrunchedScreen(image, decoded.Cells(), static_cast<std::int16_t>(image.size()));
  EXPECT_EQ(CellDifferences(decoded.Cells(), picture_.screen.Cells(), ShowsSame), "");
}

}  // namespace
}  // namespace tavix
