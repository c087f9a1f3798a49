/*
 * Carries one run from the parameter check through the title, the generation pass and the extras
 * to the closing screen. A step ends the run early by throwing RunEnded, which RunTavix turns into
 * an exit code and a report; other exceptions go on to the caller.
 */
#include "app/run_sequence.h"

#include "app/closing_screen.h"
#include "app/generation_pass.h"
#include "app/select_menu_theme.h"
#include "config/setup_wizard.h"
#include "config/site_config_file.h"
#include "menus/extras_merge.h"
#include "platform/run_ended.h"
#include "routines/colours.h"
#include "routines/console_routines.h"
#include "routines/file_exists.h"
#include "title/draw_title.h"

namespace tavix {

namespace {

void RunSequence(Platform& platform, std::span<const std::string> parameters) {
  Console& console = platform.console;
  const MenuTheme theme = SelectMenuTheme(parameters, platform);
  console.ClearScreen();
  DrawTitle(console);
  console.SetForeground(colour::kWhite);
  ShowToday(console, platform.clock);
  console.RestoreNormalColours();
  SiteConfigFile siteFile(platform.files, console);
  // A file that is there but cannot be read also starts the wizard. The header is read afterwards
  // on both paths.
  if (!FileExists(platform.files, kSiteConfigFile)) {
    RunSetupWizard(platform, siteFile);
  }
  const SiteConfig site = siteFile.ReadSiteHeader();
  GenerationPass(platform, theme, site, siteFile);
  MergeExtras(platform);
  ShowClosingScreen(console);
}

}  // namespace

RunOutcome RunTavix(Platform& platform, std::span<const std::string> parameters) {
  try {
    RunSequence(platform, parameters);
    return RunOutcome{};
  } catch (const RunEnded& ended) {
    return RunOutcome{ended.exitCode, ended.report};
  }
}

}  // namespace tavix
