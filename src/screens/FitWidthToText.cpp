/*
 * Recomputes the width on every late update, so it follows text changes.
 */
#include "screens/FitWidthToText.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

void FitWidthToText::OnLateUpdate() {
  engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  if (!rect || !label) return;
  const float wanted = label->preferredSize().x + padding;
  // With the defaults, 100 becomes 148, then 200.
  rect->SetSizeWithCurrentAnchors(0, std::clamp(wanted, minWidth, maxWidth));
}
