/*
 * Compares the first parameter exactly, with no folding of case. The message and the alarm for a
 * refused one come before the throw, which leaves the function at once.
 */
#include "app/select_menu_theme.h"

#include "platform/exit_codes.h"
#include "platform/run_ended.h"
#include "routines/console_routines.h"

namespace tavix {

MenuTheme SelectMenuTheme(std::span<const std::string> parameters, Platform& platform) {
  if (parameters.empty()) {
    return MenuTheme::kStandard;
  }
  if (parameters.front() == "-red" || parameters.front() == "-RED") {
    return MenuTheme::kRed;
  }
  platform.console.ConsoleWriteLine("Bad Parameter! Try Again!");
  Alarm(platform.tone, platform.clock);
  throw RunEnded{exit_code::kRejected, {}};
}

}  // namespace tavix
