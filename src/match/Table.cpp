/*
 * Hands out the table's spots and areas from objects set in the scene, and shows the design
 * selected in the player's profile. OnCreate hides the head string marking, and OnStart loads the
 * design's picture into the renderer.
 */
#include "match/Table.h"

#include "platform/render/Art.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/PlayerInfo.h"
#include "profile/TableProperties.h"

namespace {

// Gives null for a spot the scene left unset, so callers must check the result.
engine::Transform* TransformOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? &object->transform() : nullptr;
}

// An unset mesh yields default bounds, with no other sign that it is missing.
engine::Bounds BoundsOf(const engine::Ref<engine::MeshRenderer>& mesh) {
  return mesh ? mesh->bounds() : engine::Bounds{};
}

}  // namespace

void Table::OnCreate() { HideHeadStringArea(); }

void Table::OnStart() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  if (auto selected = profile->GetSelectedTable()) SetProperties(*selected);
}

void Table::SetProperties(const TableProperties& properties) {
  // An empty path clears the sprite instead of keeping the previous picture.
  const std::string& path = properties.tableSprite;
  SetTableSprite(path.empty() ? nullptr : engine::Art::Load(path, PICTURE_PIXELS_PER_METRE));
}

void Table::PreparePictureOfSelectedTable() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  // Path and scale must stay the same as in SetProperties, or the picture prepared here is not the
  // one asked for later.
  if (auto selected = profile->GetSelectedTable(); selected && !selected->tableSprite.empty())
    engine::Art::Prefetch(selected->tableSprite, PICTURE_PIXELS_PER_METRE);
}

engine::Transform* Table::HeadSpot() const { return TransformOf(headSpot); }
engine::Transform* Table::FootSpot() const { return TransformOf(footSpot); }
engine::Transform* Table::CenterPoint() const { return TransformOf(centerPoint); }

engine::Bounds Table::PlayingAreaBounds() const { return BoundsOf(playingAreaMesh); }
engine::Bounds Table::HeadStringAreaBounds() const { return BoundsOf(headStringAreaMesh); }

void Table::SetTableSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::SpriteRenderer* renderer = tableRenderer.get()) renderer->sprite = std::move(sprite);
}

void Table::ShowHeadStringArea() {
  if (headStringArea) headStringArea->SetActive(true);
}

void Table::HideHeadStringArea() {
  if (headStringArea) headStringArea->SetActive(false);
}
