/*
 * Loads ALSA at run time and fills an AlsaLibrary with function pointers. Load gives either the
 * full set or nothing: an absent library or one missing symbol yields an empty result.
 */
#include "platform/posix/alsa_library.h"

#include <dlfcn.h>

namespace tavix {

namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& into) {
  // The cast is unchecked: the type comes from the member passed in, which must match the C
  // function of that name.
  into = reinterpret_cast<Function>(dlsym(library, name));
  return into != nullptr;
}

}  // namespace

std::optional<AlsaLibrary> AlsaLibrary::Load() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    return std::nullopt;
  }
  AlsaLibrary alsa;
  const bool complete =
      Find(library, "snd_lib_error_set_handler", alsa.libErrorSetHandler) &&
      Find(library, "snd_pcm_open", alsa.open) && Find(library, "snd_pcm_close", alsa.close) &&
      Find(library, "snd_pcm_set_params", alsa.setParams) &&
      Find(library, "snd_pcm_sw_params_malloc", alsa.swParamsMalloc) &&
      Find(library, "snd_pcm_sw_params_free", alsa.swParamsFree) &&
      Find(library, "snd_pcm_sw_params_current", alsa.swParamsCurrent) &&
      Find(library, "snd_pcm_sw_params_set_start_threshold", alsa.swParamsSetStartThreshold) &&
      Find(library, "snd_pcm_sw_params", alsa.swParams) &&
      Find(library, "snd_pcm_prepare", alsa.prepare) &&
      Find(library, "snd_pcm_writei", alsa.writei) && Find(library, "snd_pcm_drain", alsa.drain) &&
      Find(library, "snd_pcm_drop", alsa.drop) &&
      Find(library, "snd_pcm_avail_update", alsa.availUpdate) &&
      Find(library, "snd_pcm_state", alsa.state);
  if (!complete) {
    // Unloading makes the pointers found so far invalid, so alsa is dropped with it.
    dlclose(library);
    return std::nullopt;
  }
  // The handle is not kept, so the library stays loaded and the pointers stay valid until the
  // process ends.
  return alsa;
}

}  // namespace tavix
