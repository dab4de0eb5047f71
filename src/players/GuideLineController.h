#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <memory>

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// The aiming guide of one cue: a line from the cue ball to its first contact, a ghost ball where
// the cue ball will be at that moment, and two short lines for the paths of the object ball and
// the cue ball after the contact. The cue works out the geometry; this only draws it.
class GuideLineController : public engine::Component {
 public:
  // Set in the template.
  engine::Template linePrefab;
  engine::Template ghostBallPrefab;
  std::shared_ptr<engine::Sprite> allowedGhostBallSprite;
  std::shared_ptr<engine::Sprite> restrictedGhostBallSprite;
  // Made from the templates when the template leaves them empty.
  engine::Ref<engine::SceneObject> lineMain;
  engine::Ref<engine::SceneObject> lineSource;
  engine::Ref<engine::SceneObject> lineTarget;
  engine::Ref<engine::SceneObject> ghostBall;
  engine::Ref<engine::SpriteRenderer> lineMainRenderer;
  engine::Ref<engine::SpriteRenderer> lineSourceRenderer;
  engine::Ref<engine::SpriteRenderer> lineTargetRenderer;
  engine::Ref<engine::SpriteRenderer> ghostBallRenderer;

  void OnCreate() override;

  void DrawLineMain(const engine::Vec3& point1, const engine::Vec3& point2);
  void DrawLineSource(const engine::Vec3& point1, const engine::Vec3& point2);
  void DrawLineTarget(const engine::Vec3& point1, const engine::Vec3& point2);
  void DrawGhostBall(const engine::Vec3& center, bool allowed);
  void HideGuideLine();
  void HideLineMain();
  void HideLineSource();
  void HideLineTarget();
  void SetGuideLineOpacity(float opacity);

 private:
  // Lays the line's sprite flat on the table from p1 to p2, its length along the segment.
  void DrawLine(engine::SceneObject* line, engine::SpriteRenderer* lineRenderer,
                const engine::Vec3& p1, const engine::Vec3& p2);
  engine::SceneObject* MakeFromTemplate(const engine::Template& prefab);
};
