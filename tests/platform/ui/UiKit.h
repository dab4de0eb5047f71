#pragma once
// Small builders for UI trees in tests: a canvas and boxes placed by anchors.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uikit {

inline engine::SceneObject& MakeCanvas(engine::Engine& engine, int sortingOrder = 0,
                                       float match = 0.5f) {
  engine::SceneObject& o = engine.CreateObject("Canvas");
  o.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = o.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.matchWidthOrHeight = match;
  return o;
}

/// A box under `parent` with its anchors at one point, its pivot at its centre.
inline engine::SceneObject& MakeBox(engine::Engine& engine, engine::SceneObject& parent,
                                    const std::string& name, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size,
                                    bool withImage = true) {
  engine::SceneObject& o = engine.CreateObject(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  if (withImage) o.AddComponent<engine::Image>();
  return o;
}

inline engine::Vec2 Centre(engine::SceneObject& o) {
  return o.GetComponent<engine::RectTransform>()->screenRect().Center();
}

}  // namespace uikit
