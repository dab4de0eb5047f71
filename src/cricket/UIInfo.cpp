/*
 * Builds the rows of the batting card from a template and hands them out by index; Row gives null
 * until Init has filled the list.
 */
#include "cricket/UIInfo.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace cricket {

BatterPanel* UIInfo::Row(int i) const {
  if (i < 0 || i >= static_cast<int>(batterPanels.size())) return nullptr;
  return batterPanels[static_cast<size_t>(i)].get();
}

void UIInfo::Init() {
  batterPanels.clear();
  if (!batterPanelTemplate || !batterPanelContainer) return;
  const int n = requiredBatterPanels;
  // Rows share the height equally: with 11, row 0 takes the band from 10/11 to 1 and row 10 the
  // one from 0 to 1/11.
  for (int i = 0; i < n; ++i) {
    engine::SceneObject& row =
        engine::Instantiate(batterPanelTemplate, &batterPanelContainer->sceneObject());
    row.transform().SetLocalScale(engine::Vec3(1.0f));
    auto* panel = row.GetComponent<BatterPanel>();
    auto* rect = row.GetComponent<engine::RectTransform>();
    if (!panel || !rect) continue;
    // Full width, the band of row i from the top; the template's offsets kept.
    rect->SetAnchors(engine::Vec2(0.0f, 1.0f - float(i + 1) / float(n)),
                     engine::Vec2(1.0f, 1.0f - float(i) / float(n)));
    if (panel->enableToHighlight) panel->enableToHighlight->SetActive(false);
    batterPanels.emplace_back(panel);
  }
}

}  // namespace cricket
