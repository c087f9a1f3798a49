#pragma once

namespace tavix {

// Standard with no parameter, Red with "-red" or "-RED"; fixed before anything is drawn.
enum class MenuTheme { kStandard, kRed };

}  // namespace tavix
