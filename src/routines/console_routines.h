#pragma once

#include "platform/platform.h"

namespace tavix {

// 1200 Hz for 600 ms, then 600 Hz for 200 ms with no gap; ends silent after about 800 ms.
void Alarm(Tone& tone, Clock& clock);

// The one reaction to a rejected answer: normal colours, "Try Again!", the alarm, and the run
// ends with exit_code::kRejected.
[[noreturn]] void RejectAndStop(Platform& platform);

// "Today is: Wednesday, 1/1/2025" in the colours in effect.
void ShowToday(Console& console, Clock& clock);

}  // namespace tavix
