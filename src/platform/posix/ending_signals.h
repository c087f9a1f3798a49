#pragma once

#include <span>
#include <vector>

namespace tavix {

// Every signal the system defines whose default action ends the process, the real-time ones
// included, in ascending order, less those in `handledOtherwise`. Whoever holds the terminal
// must catch each of them to hand the terminal back first.
std::vector<int> EndingSignals(std::span<const int> handledOtherwise);

}  // namespace tavix
