/*
 * Reads a number in three steps: it strips blanks and one sign, gathers the digits as an unsigned
 * value held under a limit, and applies the sign last. An empty optional from DigitValue or Digits
 * is passed straight up as the result.
 */
#include "config/parse_count.h"

#include <cstddef>

namespace tavix {

namespace {

std::optional<unsigned> DigitValue(char c, unsigned base) {
  // Starts at the base, which is no valid digit, so a character that matches no branch fails the
  // check below.
  unsigned value = base;
  if (c >= '0' && c <= '9') {
    value = static_cast<unsigned>(c - '0');
  } else if (base == 16 && c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A' + 10);
  } else if (base == 16 && c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a' + 10);
  }
  if (value >= base) {
    return std::nullopt;
  }
  return value;
}

// The digits as one unsigned number, or nothing when there are none, a character is not a
// digit, or the value passes `limit`.
std::optional<std::uint64_t> Digits(std::string_view digits, unsigned base, std::uint64_t limit) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    const std::optional<unsigned> digit = DigitValue(c, base);
    if (!digit) {
      return std::nullopt;
    }
    value = value * base + *digit;
    // Checking after each digit keeps the 64-bit value from overflowing, since both callers pass
    // limits of at most 32 bits. Leading zeros do no harm.
    if (value > limit) {
      return std::nullopt;
    }
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseCount(std::string_view text) {
  const std::size_t firstNonBlank = text.find_first_not_of(' ');
  if (firstNonBlank == std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(firstNonBlank);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') {
    text.remove_prefix(1);
  }
  constexpr std::uint64_t kMagnitudeOfMinimum = 0x80000000u;
  if (!text.empty() && text.front() == '$') {
    const auto bits = Digits(text.substr(1), 16, 0xFFFFFFFFu);
    if (!bits) {
      return std::nullopt;
    }
    const auto value = static_cast<std::uint32_t>(*bits);
    // Negating as unsigned wraps without overflow: "-$10" gives 0xFFFFFFF0, which is -16.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
  }
  // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
  const auto magnitude = Digits(text, 10, negative ? kMagnitudeOfMinimum : kMagnitudeOfMinimum - 1);
  if (!magnitude) {
    return std::nullopt;
  }
  const auto value = static_cast<std::uint32_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// 70000 is 0x11170; its low half 0x1170 is 4464.
std::int16_t LowSixteenBits(std::int32_t number) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(number)));
}

}  // namespace tavix
