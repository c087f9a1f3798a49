#pragma once

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "platform/fakes/recording_tone.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"

namespace tavix {

// A whole platform for tests: scripted keys, a recorded screen and speaker, a clock that moves
// only when the code pauses, and the real files of the current directory (a ScratchDirectory).
struct FakePlatform {
  FakeKeyboard keyboard;
  RecordingDisplay display;
  Console console{display, keyboard};
  FakeClock clock;
  RecordingTone tone{clock};
  PosixFileSystem files;
  Platform platform{console, tone, clock, files};
};

}  // namespace tavix
