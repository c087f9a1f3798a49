/*
 * Sounds tones through the first backend that opens. The first call of Sound runs Choose, which
 * empties the list while trying it; later tones go straight to the backend kept, or nowhere when
 * none opened. Until then Silence has nothing to stop and opens nothing.
 */
#include "platform/posix/system_tone.h"

#include <exception>
#include <utility>

#include "platform/tone/bell_tone.h"
#ifdef TAVIX_HAVE_PC_SPEAKER
#include "platform/posix/speaker_tone.h"
#endif
#ifdef TAVIX_HAVE_ALSA
#include "platform/posix/alsa_tone.h"
#endif

namespace tavix {

namespace {

std::vector<SystemTone::Backend> MachineBackends(
    std::function<void(std::string_view)> writeToTerminal) {
  std::vector<SystemTone::Backend> backends;
#ifdef TAVIX_HAVE_PC_SPEAKER
  backends.emplace_back([] { return SpeakerTone::OpenMachineSpeaker(); });
#endif
#ifdef TAVIX_HAVE_ALSA
  backends.emplace_back([] { return AlsaTone::Open(AlsaTone::kDefaultDevice); });
#endif
  // Goes last because it never returns nullptr: a backend placed after it would be reached only if
  // making the bell threw.
  backends.emplace_back(
      [write = std::move(writeToTerminal)] { return std::make_unique<BellTone>(write); });
  return backends;
}

}  // namespace

SystemTone::SystemTone(std::function<void(std::string_view)> writeToTerminal)
    : SystemTone(MachineBackends(std::move(writeToTerminal))) {}

SystemTone::SystemTone(std::vector<Backend> backends) : backends_(std::move(backends)) {}

SystemTone SystemTone::WithBackends(std::vector<Backend> backends) {
  return SystemTone(std::move(backends));
}

SystemTone::~SystemTone() {
  // Runs while chosen_ still exists; the members are destroyed after this body.
  Silence();
}

void SystemTone::SilenceFromSignalHandler() {
#ifdef TAVIX_HAVE_PC_SPEAKER
  SpeakerTone::SilenceFromSignalHandler();
#endif
}

void SystemTone::Sound(std::uint16_t frequency) {
  if (!backends_.empty()) {
    Choose();
  }
  if (chosen_) {
    chosen_->StartTone(frequency);
  }
}

void SystemTone::Silence() {
  if (chosen_) {
    chosen_->StopTone();
  }
}

// Once for the run: a machine does not grow a speaker meanwhile, and trying again would cost
// every tone the time of the failed opens.
void SystemTone::Choose() {
  // The emptied list is what tells Sound that the choice was made, even when every backend failed.
  std::vector<Backend> backends = std::move(backends_);
  backends_.clear();
  for (const Backend& backend : backends) {
    try {
      chosen_ = backend();
    } catch (const std::exception&) {
      chosen_.reset();
    }
    if (chosen_) {
      // Backends further down are dropped untried with the local list.
      return;
    }
  }
}

}  // namespace tavix
