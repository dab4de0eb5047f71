#pragma once

#include <functional>

// The callback slots of the shot controls. Each slot holds one callback; the cue that has the
// turn binds its handlers by assignment, which replaces whatever the slot held. An empty slot is
// skipped.
using PressDelegate = std::function<void()>;
using DragDelegate = std::function<void()>;
using ReleaseDelegate = std::function<void()>;

template <class Delegate>
void RaiseControlEvent(const Delegate& slot) {
  if (slot) slot();
}
