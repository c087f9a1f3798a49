#include "platform/key_table.h"

#include <initializer_list>

namespace tavix {

namespace {

constexpr int kLargestModifierParameter = 16;
constexpr std::size_t kMostModifierDigits = 2;

// Relies on the numeric order of Fit; on a tie the first argument stays.
PatternFit Better(PatternFit a, PatternFit b) {
  return static_cast<int>(b.fit) > static_cast<int>(a.fit) ? b : a;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The modifier parameter m, then the rest of the pattern.
PatternFit FitModifier(std::string_view rest, std::string_view bytes) {
  PatternFit best;
  // One digit may be only half the number: for "15~" the 1 leaves "5~", which does not fit "~",
  // then 15 fits whole and gives bits 14.
  for (std::size_t length = 1; length <= kMostModifierDigits; ++length) {
    const std::string_view digits = bytes.substr(0, length);
    bool allDigits = true;
    int value = 0;
    for (const char c : digits) {
      allDigits = allDigits && IsDigit(c);
      value = value * 10 + (c - '0');
    }
    if (!allDigits) {
      break;
    }
    if (digits.size() < length) {
      return Better(best, {Fit::kStart, 0});
    }
    if (value < 1 || value > kLargestModifierParameter || (length > 1 && digits[0] == '0')) {
      continue;
    }
    PatternFit fit = FitPattern(rest, bytes.substr(length));
    fit.modifierBits |= static_cast<unsigned>(value - 1);
    best = Better(best, fit);
  }
  return best;
}

// "1;m" or "m".
PatternFit FitParameter(std::string_view rest, std::string_view bytes) {
  constexpr std::string_view kDefaultFirst = "1;";
  PatternFit best = FitModifier(rest, bytes);
  // For "1;5P" with "P" left in the pattern, 1 as the modifier fails at ";", while skipping "1;"
  // leaves 5, so bits 4.
  if (kDefaultFirst.starts_with(bytes.substr(0, kDefaultFirst.size()))) {
    best = Better(best, bytes.size() < kDefaultFirst.size()
                            ? PatternFit{Fit::kStart, 0}
                            : FitModifier(rest, bytes.substr(kDefaultFirst.size())));
  }
  return best;
}

// "~", ";m~", or rxvt's "$", "^" and "@" for Shift, Ctrl and both.
PatternFit FitNumberedEnd(std::string_view rest, std::string_view bytes) {
  struct End {
    char final;
    unsigned bits;
  };
  for (const End end :
       {End{'~', 0}, End{'$', kShiftBit}, End{'^', kCtrlBit}, End{'@', kCtrlBit | kShiftBit}}) {
    // FitPattern returns early on empty bytes, so bytes[0] exists here.
    if (bytes[0] == end.final) {
      PatternFit fit = FitPattern(rest, bytes.substr(1));
      fit.modifierBits |= end.bits;
      return fit;
    }
  }
  if (bytes[0] != ';') {
    return {};
  }
  // "#" is always the last stand-in of its pattern, so nothing follows the "~".
  return FitModifier("~", bytes.substr(1));
}

}  // namespace

PatternFit FitPattern(std::string_view pattern, std::string_view bytes) {
  if (pattern.empty()) {
    return {bytes.empty() ? Fit::kWhole : Fit::kNone, 0};
  }
  if (bytes.empty()) {
    return {Fit::kStart, 0};
  }
  const std::string_view rest = pattern.substr(1);
  switch (pattern[0]) {
    case kModifierAnyForm:
      return Better(FitPattern(rest, bytes), FitParameter(rest, bytes));
    case kModifierParameter:
      return FitParameter(rest, bytes);
    case kNumberedKeyEnd:
      return FitNumberedEnd(rest, bytes);
    default:
      return pattern[0] == bytes[0] ? FitPattern(rest, bytes.substr(1)) : PatternFit{};
  }
}

}  // namespace tavix
