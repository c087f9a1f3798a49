#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// The longest text each field keeps; longer lines are cut silently when read or typed.
namespace field_length {
inline constexpr std::size_t kBbsName = 40;
inline constexpr std::size_t kCount = 3;
inline constexpr std::size_t kCdName = 22;
inline constexpr std::size_t kAccessKey = 8;
inline constexpr std::size_t kDoorConfigPath = 80;
inline constexpr std::size_t kSecurity = 7;
inline constexpr std::size_t kDriveLetter = 1;
}  // namespace field_length

struct SiteConfig {
  std::string bbsName;
  std::int16_t cdCount = 0;
};

// Chosen with the keys '1', '2' and '3'.
enum class CdStatus { kOnline, kOffline, kRequest };

// "ON ", "OFF" or "REQ": always three characters.
std::string_view StatusText(CdStatus status);

struct CdEntry {
  std::string cdName;
  std::string accessKey;
  std::string doorConfigPath;
  std::string security;
  std::string driveLetter;
  CdStatus status{};  // set from the sysop's answer before anything reads it; never stored
};

}  // namespace tavix
