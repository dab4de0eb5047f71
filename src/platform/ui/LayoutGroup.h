#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Draw2D.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places the active children of its object in a row or a column, in sibling order, at their
/// own sizes (a scroll view's content, a list of shop entries).
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0.0f;
  /// Where the children sit when they take less room than the group has.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  /// Grows or shrinks the group along its axis to hold its children exactly (a scroll view's
  /// content uses this so it is as long as its row).
  bool fitContent = false;

  virtual void Apply() = 0;
  /// Every live group, deepest first so a fitted group is sized before its parent places it.
  static void ApplyAll();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// 0: a row, left to right; 1: a column, top to bottom.
  void Arrange(int axis);
  /// Rows of `perRow` children from the top, left to right in each.
  void ArrangeRows(int perRow);
  std::vector<RectTransform*> LayoutChildren() const;
};

}  // namespace engine
