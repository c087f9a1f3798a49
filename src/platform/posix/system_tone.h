#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tone/tone.h"

namespace tavix {

// The machine's speaker, whichever it has. The ways are tried at the first tone, in order (the
// PC speaker's input device, KIOCSOUND where such a speaker exists, the ALSA "default" device,
// the terminal bell), and the first that works is kept for the run. Silences on destruction.
class SystemTone : public Tone {
 public:
  // One way to sound a tone; nullptr when this machine does not have it.
  using Backend = std::function<std::unique_ptr<Tone>()>;

  // `writeToTerminal` is for the bell; empty when the output is no terminal.
  explicit SystemTone(std::function<void(std::string_view)> writeToTerminal);
  // Tries `backends` instead, in this order; one that throws counts as missing.
  static SystemTone WithBackends(std::vector<Backend> backends);

  ~SystemTone() override;
  SystemTone(const SystemTone&) = delete;
  SystemTone& operator=(const SystemTone&) = delete;

  // Async-signal-safe, for the handlers of the signals that end the process: stops the PC
  // speaker at once (it would sound on). A sound card stops by itself when the process ends.
  static void SilenceFromSignalHandler();

 protected:
  void Sound(std::uint16_t frequency) override;
  void Silence() override;

 private:
  explicit SystemTone(std::vector<Backend> backends);
  void Choose();

  std::vector<Backend> backends_;  // not yet tried
  std::unique_ptr<Tone> chosen_;
};

}  // namespace tavix
