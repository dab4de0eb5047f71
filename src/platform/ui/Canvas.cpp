/*
 * Scales a UI tree to the window, draws it as a Draw2D layer while enabled, and lists its graphics
 * for hit tests. Drawing and listing walk the tree in the same order, an object before its
 * children, so searching the list backwards meets the topmost graphic first. The two walks must
 * stay in step, or touches would land on something other than what is seen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// A canvas whose parent has a RectTransform is nested: the outer canvas's walk already reaches its
// graphics, so drawing it as a root too would show them twice.
bool IsRootCanvas(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return !parent || !parent->sceneObject().GetComponent<RectTransform>();
}

void CollectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
  // An inactive object hides its whole subtree, so the walk stops here.
  if (!object.activeSelf()) return;
  for (Graphic* g : object.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* child : object.transform().children()) CollectGraphics(child->sceneObject(), out);
}

void DrawTree(const SceneObject& object) {
  if (!object.activeSelf()) return;
  for (Graphic* g : object.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) g->Draw();
  RectMask2D* mask = object.GetComponent<RectMask2D>();
  RectTransform* rt = object.GetComponent<RectTransform>();
  // The clip starts after the object's own graphics are drawn, so a mask cuts its children but not
  // itself.
  bool clips = mask && mask->isActiveAndEnabled() && rt;
  if (clips) Draw2D::PushClip(rt->screenRect());
  for (Transform* child : object.transform().children()) DrawTree(child->sceneObject());
  // Pops exactly when a clip was pushed, which keeps the clip stack balanced for the siblings that
  // follow.
  if (clips) Draw2D::PopClip();
}

}  // namespace

float Canvas::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // A size of zero or less has no usable ratio or logarithm, and size() divides by the result, so
  // the scale falls back to 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // Blending in log space makes a window twice as wide and half as tall keep the same scale
  // at a blend of 0.5, which a linear blend would not.
  float widthScale = std::log2(screen.x / reference.x);
  // For a 1280x720 reference and a 2560x360 window the logarithms are 1 and -1; a match of 0.5
  // blends them to 0, a scale of 1.
  float heightScale = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(widthScale, heightScale, Clamp01(match)));
}

float Canvas::ExpandScaleFactor(Vec2 screen, Vec2 reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // A 1920x720 window against 1280x720 gives 1.5 and 1; taking 1 keeps the full height and makes
  // the canvas 1920 units wide.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return 1.0f;
  const Vec2 screen(Screen::width, Screen::height);
  if (expand) return ExpandScaleFactor(screen, referenceResolution);
  return ScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return Vec2(Screen::width, Screen::height) / scaleFactor(); }

UiSpace Canvas::space() const {
  float s = scaleFactor();
  return {Vec2(Screen::width, Screen::height) * 0.5f, Vec2(s, s)};
}

void Canvas::ForceUpdateCanvases() { LayoutGroup::ApplyAll(); }

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  Engine* engine = Engine::Current();
  if (!engine) return out;
  for (Canvas* c : engine->FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && IsRootCanvas(*c)) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  CollectGraphics(sceneObject(), out);
  return out;
}

void Canvas::Draw() const {
  if (!isActiveAndEnabled() || !IsRootCanvas(*this)) return;
  // Layout runs first because the walk reads rectangles it may move.
  ForceUpdateCanvases();
  DrawTree(sceneObject());
}

void Canvas::OnEnable() {
  EventSystem::EnsureExists();
  // The callback holds `this`, so the layer must be removed in OnDisable; -1 marks that there is
  // none.
  layer_ = Draw2D::AddLayer(sortingOrder, [this] { Draw(); });
}

void Canvas::OnDisable() {
  if (layer_ >= 0) Draw2D::RemoveLayer(layer_);
  layer_ = -1;
}

}  // namespace engine
