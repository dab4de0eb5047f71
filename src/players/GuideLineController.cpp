/*
 * Shows the aim as three stretched line sprites and a ghost ball, created once under this object
 * unless already supplied. OnCreate must come before drawing, because it caches the renderers that
 * the draw and hide methods work on. Lines are hidden by disabling their renderers, the ghost ball
 * by deactivating its object, and each draw call shows its part again.
 */
#include "players/GuideLineController.h"

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace {

void Hide(engine::SpriteRenderer* renderer) {
  if (renderer) renderer->SetEnabled(false);
}

engine::SpriteRenderer* RendererOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? object->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}

}  // namespace

void GuideLineController::OnCreate() {
  if (!lineMain) lineMain.Reset(MakeFromTemplate(linePrefab));
  if (!lineSource) lineSource.Reset(MakeFromTemplate(linePrefab));
  if (!lineTarget) lineTarget.Reset(MakeFromTemplate(linePrefab));
  if (!ghostBall) {
    ghostBall.Reset(MakeFromTemplate(ghostBallPrefab));
    if (ghostBall) ghostBall->SetActive(false);
  }
  lineMainRenderer.Reset(RendererOf(lineMain));
  lineSourceRenderer.Reset(RendererOf(lineSource));
  lineTargetRenderer.Reset(RendererOf(lineTarget));
  ghostBallRenderer.Reset(RendererOf(ghostBall));
}

// Gives null without a template; the part then has no renderer, and drawing or hiding it does
// nothing.
engine::SceneObject* GuideLineController::MakeFromTemplate(const engine::Template& prefab) {
  if (!prefab) return nullptr;
  return &engine::Instantiate(prefab, &sceneObject());
}

void GuideLineController::DrawLineMain(const engine::Vec3& point1, const engine::Vec3& point2) {
  DrawLine(lineMain.get(), lineMainRenderer.get(), point1, point2);
}

void GuideLineController::DrawLineSource(const engine::Vec3& point1, const engine::Vec3& point2) {
  DrawLine(lineSource.get(), lineSourceRenderer.get(), point1, point2);
}

void GuideLineController::DrawLineTarget(const engine::Vec3& point1, const engine::Vec3& point2) {
  DrawLine(lineTarget.get(), lineTargetRenderer.get(), point1, point2);
}

void GuideLineController::DrawLine(engine::SceneObject* line, engine::SpriteRenderer* lineRenderer,
                                   const engine::Vec3& p1, const engine::Vec3& p2) {
  if (!line || !lineRenderer) return;
  lineRenderer->SetEnabled(true);
  const engine::Vec3 dir = engine::Normalize(p2 - p1);
  const float d = engine::Distance(p1, p2);
  // The line is placed by its middle and stretched to the full distance: from (0, 0, 0) to (0, 0,
  // 2) it sits at (0, 0, 1) with length 2.
  line->transform().SetPosition(p1 + dir * d * 0.5f);
  // Coinciding points give no direction, so the old rotation stays and the length becomes 0.
  if (dir != engine::Vec3(0.0f)) {
    const float yaw = engine::EulerFromQuat(engine::LookRotation(dir)).y;
    // The quarter turn about x lays the sprite flat on the table; the heading then goes into z,
    // negated: a line towards +x has yaw 90 and z -90.
    line->transform().SetEulerAngles({90.0f, 0.0f, -yaw});
  }
  lineRenderer->SetSize({lineRenderer->size().x, d});
}

void GuideLineController::DrawGhostBall(const engine::Vec3& center, bool allowed) {
  if (ghostBall) {
    ghostBall->SetActive(true);
    ghostBall->transform().SetPosition(center);
  }
  if (ghostBallRenderer)
    ghostBallRenderer->sprite = allowed ? allowedGhostBallSprite : restrictedGhostBallSprite;
}

void GuideLineController::HideGuideLine() {
  HideLineMain();
  HideLineSource();
  HideLineTarget();
  if (ghostBall) ghostBall->SetActive(false);
}

void GuideLineController::HideLineMain() { Hide(lineMainRenderer.get()); }
void GuideLineController::HideLineSource() { Hide(lineSourceRenderer.get()); }
void GuideLineController::HideLineTarget() { Hide(lineTargetRenderer.get()); }

void GuideLineController::SetGuideLineOpacity(float opacity) {
  if (!lineMainRenderer) return;
  // The main line's whole colour, not just the opacity, is copied to the other parts, so they all
  // end up with its tint.
  engine::Color tint = lineMainRenderer->color;
  tint.a = opacity;
  for (engine::SpriteRenderer* r : {lineMainRenderer.get(), lineSourceRenderer.get(),
                                    lineTargetRenderer.get(), ghostBallRenderer.get()})
    if (r) r->color = tint;
}
