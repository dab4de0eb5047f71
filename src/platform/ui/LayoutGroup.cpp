#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// 0, 0.5 or 1 along each axis for an alignment: x from the left, y from the top.
Vec2 AlignmentFactors(TextAnchor a) {
  // The value is read as a cell of a grid three wide: 5 is column 2, row 1, which gives (1, 0.5).
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// The live groups, in the order they went live. Each canvas lays itself out before it draws,
// every frame: looking the groups up among all of the world's components instead cost a
// cricket frame a tenth of its game time.
std::vector<LayoutGroup*>& Live() {
  static std::vector<LayoutGroup*> live;
  return live;
}

}  // namespace

void LayoutGroup::OnEnable() { Live().push_back(this); }

void LayoutGroup::OnDisable() { std::erase(Live(), this); }

void LayoutGroup::ApplyAll() {
  std::vector<LayoutGroup*> groups;
  for (LayoutGroup* g : Live())
    if (g->isActiveAndEnabled()) groups.push_back(g);
  std::stable_sort(groups.begin(), groups.end(), [](LayoutGroup* a, LayoutGroup* b) {
    return Depth(a->transform()) > Depth(b->transform());
  });
  for (LayoutGroup* g : groups) g->Apply();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    SceneObject& o = child->sceneObject();
    if (!o.activeSelf() || o.pendingDestroy()) continue;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Arrange(int axis) {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children = LayoutChildren();
  // Sizes are taken before the group is resized, since a child stretched between its anchors could
  // change size with it.
  std::vector<Vec2> sizes;
  float total = 0.0f;
  for (RectTransform* c : children) {
    sizes.push_back(c->size());
    total += sizes.back()[axis];
  }
  if (!children.empty()) total += spacing * float(children.size() - 1);
  float leading = axis == 0 ? padding.left : padding.top;
  float trailing = axis == 0 ? padding.right : padding.bottom;
  if (fitContent) self->SetSizeWithCurrentAnchors(axis, leading + total + trailing);

  // Read after the fit, so the alignment below works with the new size.
  Rect r = self->rect();
  Vec2 align = AlignmentFactors(childAlignment);
  int cross = 1 - axis;
  float mainRoom = (axis == 0 ? r.width : r.height) - leading - trailing;
  float crossRoom = (axis == 0 ? r.height - padding.top - padding.bottom
                               : r.width - padding.left - padding.right);
  // When the children overflow, the spare room counts as zero and they start at the leading edge.
  // Widths 100 and 50 with spacing 10 total 160; with left padding 5 and no spare room they start
  // at 5 and 115.
  float cursor = leading + std::max(0.0f, mainRoom - total) * align[axis];
  // Children are anchored at the group's top-left corner; positions run right and down from it.
  const Vec2 corner(r.x, r.y + r.height);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    Vec2 size = sizes[i];
    float crossLead =
        (cross == 0 ? padding.left : padding.top) + (crossRoom - size[cross]) * align[cross];
    // Offsets of the child's top-left corner from the group's, x right and y down.
    Vec2 offset = axis == 0 ? Vec2(cursor, crossLead) : Vec2(crossLead, cursor);
    Vec2 childMin(corner.x + offset.x, corner.y - offset.y - size.y);
    Vec2 pivotAt = childMin + size * c->pivot;
    // With both anchors on one point the anchor span is zero, so `sizeDelta` is the full size. A
    // 100x40 child with a centred pivot at offset (5, 0) gets the position (55, -20).
    c->anchorMin = c->anchorMax = Vec2(0.0f, 1.0f);
    c->sizeDelta = size;
    c->anchoredPosition = pivotAt - corner;
    cursor += size[axis] + spacing;
  }
}

void LayoutGroup::ArrangeRows(int perRow) {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self || perRow < 1) return;
  std::vector<RectTransform*> children = LayoutChildren();
  // Each row's width and height, then the whole grid's.
  std::vector<Vec2> rows;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vec2 size = children[i]->size();
    if (i % std::size_t(perRow) == 0) {
      rows.push_back(Vec2(0.0f));
    } else {
      rows.back().x += spacing;
    }
    rows.back().x += size.x;
    rows.back().y = std::max(rows.back().y, size.y);
  }
  Vec2 grid(0.0f);
  for (const Vec2& row : rows) {
    grid.x = std::max(grid.x, row.x);
    grid.y += row.y;
  }
  if (!rows.empty()) grid.y += spacing * float(rows.size() - 1);
  if (fitContent) {
    self->SetSizeWithCurrentAnchors(0, padding.left + grid.x + padding.right);
    self->SetSizeWithCurrentAnchors(1, padding.top + grid.y + padding.bottom);
  }
  const Rect r = self->rect();
  const Vec2 align = AlignmentFactors(childAlignment);
  const float roomX = r.width - padding.left - padding.right;
  const float roomY = r.height - padding.top - padding.bottom;
  const Vec2 corner(r.x, r.y + r.height);
  float top = padding.top + std::max(0.0f, roomY - grid.y) * align.y;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    float left = padding.left + std::max(0.0f, roomX - rows[row].x) * align.x;
    const std::size_t end = std::min(children.size(), (row + 1) * std::size_t(perRow));
    for (std::size_t i = row * std::size_t(perRow); i < end; ++i) {
      RectTransform* c = children[i];
      const Vec2 size = c->size();
      const Vec2 childMin(corner.x + left,
                          corner.y - top - (rows[row].y - size.y) * align.y - size.y);
      c->anchorMin = c->anchorMax = Vec2(0.0f, 1.0f);
      c->sizeDelta = size;
      c->anchoredPosition = childMin + size * c->pivot - corner;
      left += size.x + spacing;
    }
    top += rows[row].y + spacing;
  }
}

}  // namespace engine
