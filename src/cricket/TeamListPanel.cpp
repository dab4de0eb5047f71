/*
 * On start it builds one panel for each team in the loaded list, lays them out left to right and
 * widens the strip to fit.
 */
#include "cricket/TeamListPanel.h"

#include "cricket/TeamData.h"
#include "platform/core/Scene.h"

namespace cricket {

void TeamListPanel::OnStart() {
  engine::RectTransform* strip = rectTransform();
  if (!teamPanelTemplate || !strip || !TeamData::single) return;
  const int count = static_cast<int>(TeamData::single->teams.size());
  panels.clear();
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = engine::Instantiate(teamPanelTemplate, &sceneObject());
    object.transform().SetLocalScale(engine::Vec3(1.0f));
    auto* panel = object.GetComponent<TeamPanel>();
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!panel || !rect) continue;
    const float w = rect->sizeDelta.x;
    rect->anchorMin = rect->anchorMax = engine::Vec2(0.0f, 0.5f);
    // The anchor is the left edge, so x is the middle of slot i, given a centred pivot: at width
    // 200, panel 2 sits at 500.
    rect->anchoredPosition = engine::Vec2(w * float(i) + w * 0.5f, 0.0f);
    panel->SetDisplayedTeam(i);
    panels.emplace_back(panel);
  }
  // The strip is as wide as its panels, so a scroll view around it can reach them all.
  if (!panels.empty())
    strip->sizeDelta.x = panels.front()->rectTransform()->sizeDelta.x * float(count);
}

}  // namespace cricket
