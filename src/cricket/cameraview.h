#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// Marks the menu's camera; it has no behaviour of its own.
class cameraview : public engine::Component {};

}  // namespace cricket
