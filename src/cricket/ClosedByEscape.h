#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace cricket {

/// A menu panel that Escape closes as its own close button would, before Escape does anything
/// else (see EscapeKey). Of two panels shown, the one made later, drawn over the other, closes
/// first.
class ClosedByEscape : public engine::Component {
 public:
  std::function<void()> close;
};

}  // namespace cricket
