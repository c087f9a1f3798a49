// ParseCount over any text: no crash, and whatever number it gives, its own decimal text gives
// that number back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/parse_count.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> count = tavix::ParseCount(text);
  if (count && tavix::ParseCount(std::to_string(*count)) != count) {
    std::abort();
  }
  return 0;
}
