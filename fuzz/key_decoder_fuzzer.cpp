// The key decoder over any bytes, fed in pieces the input chooses, as reads from a terminal
// arrive, in UTF-8 or a single-byte charset, with or without key strings of a terminal's own:
// no crash, and after a quiet moment nothing is held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace {

// A charset where every byte is itself, and key strings that overlap the table's own.
tavix::KeyDecoder OwnTerminalDecoder() {
  tavix::TypedCharset::HighBytes highBytes{};
  for (std::size_t i = 0; i < highBytes.size(); ++i) {
    highBytes[i] = static_cast<std::uint16_t>(0x80 + i);
  }
  return tavix::KeyDecoder(tavix::TypedCharset::SingleByte(highBytes),
                           {{"\x1b\t", tavix::Named(tavix::NamedKey::kTab, tavix::kShiftBit)},
                            {"\x1bOQ", tavix::Typed('/')},
                            {"\x1b[1;2", tavix::Named(tavix::NamedKey::kF3)}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t pieceSize = 1 + data[0] % 8;
  const bool asATerminalOfItsOwn = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Made once: a fresh decoder copies it, as a program makes its decoder once at start.
  static const tavix::KeyDecoder kOwnTerminal = OwnTerminalDecoder();
  tavix::KeyDecoder decoder = asATerminalOfItsOwn ? kOwnTerminal : tavix::KeyDecoder();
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
