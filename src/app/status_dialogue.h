#pragma once

#include <string_view>

#include "config/site_config.h"
#include "platform/platform.h"

namespace tavix {

// Asks the status of one CD with a single key: 1 Online, 2 Offline, 3 Request. Any other key
// ends the run through RejectAndStop. Light green stays in effect afterwards.
CdStatus AskCdStatus(Platform& platform, std::string_view cdName);

// The blinking reminder after an Online answer.
void ShowInsertNotice(Console& console, const CdEntry& entry);

}  // namespace tavix
