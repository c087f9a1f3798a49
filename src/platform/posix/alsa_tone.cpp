#include "platform/posix/alsa_tone.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/posix/alsa_library.h"
#include "platform/tone/square_wave.h"

namespace tavix {

namespace {

using SteadyClock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the clock Pause sleeps on
using std::chrono::milliseconds;

// A quarter of full scale: loud enough for an alarm, short of harsh.
constexpr SquareWave kWave{AlsaTone::kSampleRate, 8192};
// Room on the card for the lead and for a writer that wakes late.
constexpr unsigned kCardBufferMicroseconds = 100'000;
// How far the card is kept ahead of the pitch changes: what it plays while the writer sleeps.
constexpr milliseconds kLead{30};
constexpr milliseconds kWritePeriod{5};
// Silence after the tone, so the card stops at rest rather than on the edge of a half period.
constexpr milliseconds kTail{10};
// A card that has not played out by then is cut off: a stuck device must not hold up the run.
constexpr milliseconds kPlayOutLimit{200};
// What may wait for a card that takes nothing; older samples beyond it are dropped.
constexpr std::size_t kMostPendingFrames = AlsaTone::kSampleRate;

constexpr snd_pcm_uframes_t FramesIn(SteadyClock::duration time) {
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(time).count();
  if (microseconds <= 0) {
    return 0;
  }
  // In 64 bits: a 32-bit frame count (armhf) overflows after 89 ms of microseconds x rate.
  return static_cast<snd_pcm_uframes_t>(static_cast<std::uint64_t>(microseconds) *
                                        AlsaTone::kSampleRate / 1'000'000);
}

// The library's messages would land on the sysop's screen.
void IgnoreLibraryMessage(const char* /*file*/, int /*line*/, const char* /*function*/,
                          int /*error*/, const char* /*format*/, ...) {}

// The card starts as soon as the lead is in, not when its whole buffer is full, as
// snd_pcm_set_params would have it.
bool StartAfterTheLead(const AlsaLibrary& alsa, snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* software = nullptr;
  if (alsa.swParamsMalloc(&software) < 0) {
    return false;
  }
  const bool set = alsa.swParamsCurrent(pcm, software) == 0 &&
                   alsa.swParamsSetStartThreshold(pcm, software, FramesIn(kLead)) == 0 &&
                   alsa.swParams(pcm, software) == 0;
  alsa.swParamsFree(software);
  return set;
}

bool SetUp(const AlsaLibrary& alsa, snd_pcm_t* pcm) {
  return alsa.setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                        AlsaTone::kSampleRate, 1, kCardBufferMicroseconds) == 0 &&
         StartAfterTheLead(alsa, pcm);
}

// Signals stay with the main thread, whose blocked key read they must wake; faults of the
// writer are still its own. No thread means no tone, never a failed run.
std::thread StartWithSignalsBlocked(std::function<void()> body) {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    sigdelset(&blocked, fault);
  }
  sigset_t previous;
  pthread_sigmask(SIG_SETMASK, &blocked, &previous);
  std::thread thread;
  try {
    thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

// One tone from its first pitch to its end, as the writer thread renders and writes it. Sample n
// of the wave belongs to the moment `start` + n / rate, and reaches the card kLead later.
class ToneStream {
 public:
  ToneStream(const AlsaLibrary& alsa, snd_pcm_t* pcm, SteadyClock::time_point start,
             std::uint16_t frequency)
      : alsa_(alsa), pcm_(pcm), start_(start), frequency_(frequency) {
    alsa_.prepare(pcm_);  // after the last tone's play-out the card must be made ready again
    AppendSilence(FramesIn(kLead));
    WritePending();
  }

  void ChangePitch(SteadyClock::time_point at, std::uint16_t frequency) {
    RenderUntil(at);
    frequency_ = frequency;
  }

  void RenderUntil(SteadyClock::time_point at) {
    const snd_pcm_uframes_t target = FramesIn(at - start_);
    if (target <= rendered_) {
      return;
    }
    const std::size_t from = pending_.size();
    pending_.resize(from + (target - rendered_));
    phase_ = RenderSquareWave(kWave, frequency_, phase_, std::span(pending_).subspan(from));
    rendered_ = target;
  }

  // Hands the card what it takes now; the rest waits for the next round.
  void WritePending() {
    bool restarted = false;
    while (!pending_.empty() && !broken_) {
      const snd_pcm_sframes_t written = alsa_.writei(pcm_, pending_.data(), pending_.size());
      if (written > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + written);
        continue;
      }
      if ((written == -EPIPE || written == -ESTRPIPE) && !restarted) {
        // An underrun (or a suspend) emptied the card: start it again with a lead.
        restarted = true;
        broken_ = alsa_.prepare(pcm_) < 0;
        pending_.insert(pending_.begin(), FramesIn(kLead), 0);
        continue;
      }
      // Full for now, or failing again at once; anything else is a card gone for good.
      broken_ = written != 0 && written != -EAGAIN && written != -EINTR && !restarted;
      break;
    }
    if (broken_) {
      pending_.clear();
    }
    if (pending_.size() > kMostPendingFrames) {
      pending_.erase(pending_.begin(),
                     pending_.end() - static_cast<std::ptrdiff_t>(kMostPendingFrames));
    }
  }

  // Ends the tone at `at`, adds the tail and waits, within kPlayOutLimit, until the card has
  // played everything.
  void Finish(SteadyClock::time_point at) {
    RenderUntil(at);
    AppendSilence(FramesIn(kTail));
    const SteadyClock::time_point deadline = SteadyClock::now() + kPlayOutLimit;
    WritePending();
    while (!pending_.empty() && SteadyClock::now() < deadline) {
      std::this_thread::sleep_for(kWritePeriod);
      WritePending();
    }
    // Non-blocking, the drain only starts; the card's state tells when it is done.
    if (!broken_ && alsa_.drain(pcm_) == -EAGAIN) {
      while (alsa_.availUpdate(pcm_) >= 0 && alsa_.state(pcm_) == SND_PCM_STATE_DRAINING &&
             SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
      }
    }
    alsa_.drop(pcm_);
  }

 private:
  void AppendSilence(snd_pcm_uframes_t frames) { pending_.insert(pending_.end(), frames, 0); }

  const AlsaLibrary& alsa_;
  snd_pcm_t* const pcm_;
  const SteadyClock::time_point start_;
  std::uint16_t frequency_;
  std::uint32_t phase_ = 0;
  snd_pcm_uframes_t rendered_ = 0;  // frames of the wave since `start_`
  std::vector<std::int16_t> pending_;
  bool broken_ = false;
};

}  // namespace

// The device and the thread that writes to it while a tone sounds.
class AlsaTone::Writer {
 public:
  Writer(const AlsaLibrary& alsa, snd_pcm_t* pcm) : alsa_(alsa), pcm_(pcm) {}
  ~Writer() {
    EndTone();
    alsa_.close(pcm_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void ChangePitch(std::uint16_t frequency) {
    std::lock_guard lock(mutex_);
    const SteadyClock::time_point now = SteadyClock::now();  // under the lock: see Play
    if (thread_.joinable()) {
      changes_.push_back({now, frequency});
      return;
    }
    changes_.clear();
    end_.reset();
    thread_ = StartWithSignalsBlocked([this, now, frequency] { Play(now, frequency); });
  }

  void EndTone() {
    if (!thread_.joinable()) {
      return;
    }
    {
      std::lock_guard lock(mutex_);
      end_ = SteadyClock::now();
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  struct PitchChange {
    SteadyClock::time_point at;
    std::uint16_t frequency;
  };

  // The writer thread. It reads the clock under the same lock as the callers do, so a change it
  // has not seen yet lies after the moment it renders up to.
  void Play(SteadyClock::time_point start, std::uint16_t frequency) {
    ToneStream stream(alsa_, pcm_, start, frequency);
    while (true) {
      std::vector<PitchChange> changes;
      SteadyClock::time_point now;
      std::optional<SteadyClock::time_point> end;
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kWritePeriod, [this] { return end_.has_value(); });
        now = SteadyClock::now();
        changes.swap(changes_);
        end = end_;
      }
      for (const PitchChange& change : changes) {
        stream.ChangePitch(change.at, change.frequency);
      }
      if (end) {
        stream.Finish(*end);
        return;
      }
      stream.RenderUntil(now);
      stream.WritePending();
    }
  }

  const AlsaLibrary alsa_;
  snd_pcm_t* const pcm_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<PitchChange> changes_;  // not yet taken by the writer thread
  std::optional<SteadyClock::time_point> end_;
  std::thread thread_;
};

std::unique_ptr<AlsaTone> AlsaTone::Open(std::string_view deviceName) {
  const std::optional<AlsaLibrary> alsa = AlsaLibrary::Load();
  if (!alsa) {
    return nullptr;
  }
  return Open(*alsa, deviceName);
}

std::unique_ptr<AlsaTone> AlsaTone::Open(const AlsaLibrary& alsa, std::string_view deviceName) {
  alsa.libErrorSetHandler(IgnoreLibraryMessage);
  const std::string name(deviceName);
  snd_pcm_t* pcm = nullptr;
  if (alsa.open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return nullptr;
  }
  if (!SetUp(alsa, pcm)) {
    alsa.close(pcm);
    return nullptr;
  }
  return std::unique_ptr<AlsaTone>(new AlsaTone(std::make_unique<Writer>(alsa, pcm)));
}

AlsaTone::AlsaTone(std::unique_ptr<Writer> writer) : writer_(std::move(writer)) {}

AlsaTone::~AlsaTone() = default;

void AlsaTone::Sound(std::uint16_t frequency) {
  writer_->ChangePitch(frequency);
}

void AlsaTone::Silence() {
  writer_->EndTone();
}

}  // namespace tavix
