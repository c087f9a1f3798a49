#pragma once

#include "config/site_config.h"
#include "config/site_config_file.h"
#include "menus/menu_theme.h"
#include "platform/platform.h"

namespace tavix {

// Starts the three generated files, runs one pass per CD (exactly cdCount passes, and one when
// the count is 0 or less) and finishes the two menus.
void GenerationPass(Platform& platform, MenuTheme theme, const SiteConfig& site,
                    SiteConfigFile& siteFile);

}  // namespace tavix
