#include "platform/core/RunState.h"

#include <vector>

namespace engine {
namespace {

// Made on first use: entries register during static initialisation, in no fixed order.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

RunState::Entry::Entry(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void RunState::ResetAll() {
  for (const auto& reset : Resets()) reset();
}

}  // namespace engine
