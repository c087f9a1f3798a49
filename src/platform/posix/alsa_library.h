#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace tavix {

// The calls the sound card's tone makes into libasound, found at the first tone rather than
// linked: a run that never sounds the card does not load the library and what it pulls in, and
// a machine without it still runs, with the other ways to sound a tone.
struct AlsaLibrary {
  // Nothing when libasound.so.2 or one of the calls is missing. Once loaded, the library stays
  // for the life of the process: its plugins may keep threads of their own.
  static std::optional<AlsaLibrary> Load();

  decltype(&::snd_lib_error_set_handler) libErrorSetHandler = nullptr;
  decltype(&::snd_pcm_open) open = nullptr;
  decltype(&::snd_pcm_close) close = nullptr;
  decltype(&::snd_pcm_set_params) setParams = nullptr;
  decltype(&::snd_pcm_sw_params_malloc) swParamsMalloc = nullptr;
  decltype(&::snd_pcm_sw_params_free) swParamsFree = nullptr;
  decltype(&::snd_pcm_sw_params_current) swParamsCurrent = nullptr;
  decltype(&::snd_pcm_sw_params_set_start_threshold) swParamsSetStartThreshold = nullptr;
  decltype(&::snd_pcm_sw_params) swParams = nullptr;
  decltype(&::snd_pcm_prepare) prepare = nullptr;
  decltype(&::snd_pcm_writei) writei = nullptr;
  decltype(&::snd_pcm_drain) drain = nullptr;
  decltype(&::snd_pcm_drop) drop = nullptr;
  decltype(&::snd_pcm_avail_update) availUpdate = nullptr;
  decltype(&::snd_pcm_state) state = nullptr;
};

}  // namespace tavix
