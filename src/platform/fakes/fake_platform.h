#pragma once

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/in_memory_file_system.h"
#include "platform/fakes/recording_display.h"
#include "platform/fakes/recording_tone.h"
#include "platform/platform.h"

namespace tavix {

// A whole platform for tests: scripted keys, a recorded screen and speaker, a clock that moves
// only when the code pauses, and files in memory.
struct FakePlatform {
  FakeKeyboard keyboard;
  RecordingDisplay display;
  Console console{display, keyboard};
  FakeClock clock;
  RecordingTone tone{clock};
  InMemoryFileSystem files;
  Platform platform{console, tone, clock, files};
};

}  // namespace tavix
