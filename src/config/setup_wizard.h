#pragma once

#include "config/site_config_file.h"
#include "platform/platform.h"

namespace tavix {

// Creates TAVIX.CFG by asking the sysop: the BBS name, the number of CDs and the five fields of
// every CD. The header is on disk once the count is known and each record as soon as its answers
// are complete, so a run stopped midway leaves a readable file. Returns with the file complete,
// the screen cleared and the normal colours in effect; an N at either yes/no question ends the
// run through RejectAndStop, a count that is not a number or does not fit the count line with
// error 106 before the file exists.
void RunSetupWizard(Platform& platform, SiteConfigFile& siteFile);

}  // namespace tavix
