#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/tone.h"

namespace tavix {

// Everything the application touches of the machine, handed in at start.
struct Platform {
  Console& console;
  Tone& tone;
  Clock& clock;
  FileSystem& files;
};

}  // namespace tavix
