#pragma once

#include <span>
#include <string>

#include "menus/menu_theme.h"
#include "platform/platform.h"

namespace tavix {

// No parameter gives Standard, a first parameter of exactly "-red" or "-RED" gives Red, and any
// further parameters are ignored. Anything else ends the run with "Bad Parameter! Try Again!"
// and the alarm, before the screen is touched.
MenuTheme SelectMenuTheme(std::span<const std::string> parameters, Platform& platform);

}  // namespace tavix
