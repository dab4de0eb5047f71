#pragma once
// A component base for UI pieces that read their own rectangle often: the RectTransform of the
// object is looked up once and kept (as a Ref, so it reads empty if it is ever removed).
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class RectBehaviour : public Component {
 public:
  /// The object's rectangle; none when the object has no RectTransform.
  RectTransform* rectTransform() {
    if (!cachedRect_) cachedRect_ = Ref<RectTransform>(GetComponent<RectTransform>());
    return cachedRect_.get();
  }

 private:
  Ref<RectTransform> cachedRect_;
};

}  // namespace engine
