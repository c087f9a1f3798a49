/*
 * Turns a CD's status into fixed-width text, with "OFF" for values outside the enum.
 */
#include "config/site_config.h"

namespace tavix {

std::string_view StatusText(CdStatus status) {
  switch (status) {
    case CdStatus::kOnline:
      return "ON ";
    case CdStatus::kOffline:
      return "OFF";
    case CdStatus::kRequest:
      return "REQ";
  }
  return "OFF";
}

}  // namespace tavix
