/*
 * Prints an error as its number: kAccessDenied gives "IoError 5".
 */
#include "platform/files/io_error.h"

#include <ostream>

namespace tavix {

std::ostream& operator<<(std::ostream& out, IoError error) {
  return out << "IoError " << ErrorNumber(error);
}

}  // namespace tavix
