#pragma once

#include <optional>

#include "platform/run_ended.h"

namespace tavix {

// How `step` ended the run, or nothing when it returned normally.
template <typename Step>
std::optional<RunEnded> StopOf(Step&& step) {
  try {
    step();
  } catch (const RunEnded& ended) {
    return ended;
  }
  return std::nullopt;
}

}  // namespace tavix
