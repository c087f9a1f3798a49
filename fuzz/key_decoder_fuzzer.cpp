// The key decoder over any bytes, fed in pieces the input chooses, as reads from a terminal
// arrive: no crash, and after a quiet moment nothing is held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t pieceSize = 1 + data[0] % 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  tavix::KeyDecoder decoder;
  std::vector<tavix::KeyEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    decoder.Feed(bytes.substr(at, pieceSize), events);
  }
  decoder.Quiet(events);
  // Every byte gives at most one event; a decoder that invents keys is broken.
  if (decoder.Pending() || events.size() > bytes.size()) {
    std::abort();
  }
  return 0;
}
