#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace engine {
class MeshRenderer;
class Sprite;
class SpriteRenderer;
}  // namespace engine
class TableProperties;

// Names the table's reference points and areas for the rest of the match, and shows the
// table design the player chose.
class Table : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> tableRenderer;
  engine::Ref<engine::SceneObject> headSpot;
  engine::Ref<engine::SceneObject> footSpot;
  engine::Ref<engine::SceneObject> centerPoint;
  engine::Ref<engine::MeshRenderer> playingAreaMesh;
  engine::Ref<engine::MeshRenderer> headStringAreaMesh;
  engine::Ref<engine::SceneObject>
      headStringArea;  // the marking shown while the break's ball is held

  // Pixels of a table design's picture per metre of table.
  static constexpr float PICTURE_PIXELS_PER_METRE = 500.0f;

  void OnCreate() override;
  void OnStart() override;

  engine::Transform* HeadSpot() const;
  engine::Transform* FootSpot() const;
  engine::Transform* CenterPoint() const;
  engine::Bounds PlayingAreaBounds() const;
  engine::Bounds HeadStringAreaBounds() const;

  void SetProperties(const TableProperties& properties);
  // Starts making the picture of the player's selected table, so that the next match opens
  // on its cloth rather than on a bare table while the picture is drawn.
  static void PreparePictureOfSelectedTable();
  void SetTableSprite(std::shared_ptr<engine::Sprite> sprite);
  void ShowHeadStringArea();
  void HideHeadStringArea();
};
