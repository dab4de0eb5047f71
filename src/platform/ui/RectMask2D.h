#pragma once
#include "platform/core/Component.h"

namespace engine {

/// Clips the drawing of its object's children, and the touches on them, to its rectangle
/// (a scroll view's viewport).
class RectMask2D : public Component {};

}  // namespace engine
