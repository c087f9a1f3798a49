// The crunched screen decoder over any stream, any length and a destination of any size, each
// held in memory of exactly its size so that a step outside shows at once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "title/crunched_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | data[1] << 8));
  const std::size_t cells = static_cast<std::size_t>(data[2]) * 16 + data[3] % 16;
  const std::size_t sourceSize = size - 4;
  const auto source = std::make_unique<std::uint8_t[]>(sourceSize);
  std::memcpy(source.get(), data + 4, sourceSize);
  const auto destination = std::make_unique<tavix::Cell[]>(cells);
  tavix::DecodeCrunchedScreen(std::span<const std::uint8_t>(source.get(), sourceSize),
                              std::span<tavix::Cell>(destination.get(), cells), length);
  return 0;
}
