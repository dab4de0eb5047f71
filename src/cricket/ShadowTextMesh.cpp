/*
 * Copies the target's text into the text on its own object, only on frames where it has changed.
 */
#include "cricket/ShadowTextMesh.h"

#include "platform/ui/Text.h"

namespace cricket {

void ShadowTextMesh::OnStart() { myMesh = engine::Ref<engine::Text>(GetComponent<engine::Text>()); }

void ShadowTextMesh::OnUpdate() {
  if (!shadowTarget || shadowTarget->text == lastText) return;
  lastText = shadowTarget->text;
  if (myMesh) myMesh->text = lastText;
}

}  // namespace cricket
