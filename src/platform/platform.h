#pragma once

#include "platform/clock.h"
#include "platform/console/console.h"
#include "platform/files/file_system.h"
#include "platform/tone/tone.h"

namespace tavix {

// Everything the application touches of the machine, handed in at start.
struct Platform {
  Console& console;
  Tone& tone;
  Clock& clock;
  FileSystem& files;
};

}  // namespace tavix
