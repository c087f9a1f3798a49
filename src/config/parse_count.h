#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavix {

// The one conversion of text to a number: leading blanks, an optional sign, then decimal digits
// or '$' and hexadecimal digits, and nothing after them. Decimal must fit the signed 32-bit
// range; hexadecimal must fit 32 bits, taken as signed, and a minus sign negates it.
std::optional<std::int32_t> ParseCount(std::string_view text);

// The low 16 bits of a number as a signed count.
std::int16_t LowSixteenBits(std::int32_t number);

}  // namespace tavix
