#pragma once
// Layout containers. A vertical layout group stacks its active children top
// to bottom inside its padding; inactive children take no room. Groups lay
// out once per rendered frame, or at once through LayoutRebuilder.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/ui/text_layout.h"

namespace eng {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Describe(FieldList<RectOffset>& f) {
    f.Add("left", &RectOffset::left).Add("right", &RectOffset::right).Add("top", &RectOffset::top).Add("bottom", &RectOffset::bottom);
  }
};

class VerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Stretch each child to the inner width.
  bool childControlWidth = false;
  // Resize the group's own height to fit its children.
  bool fitHeightToChildren = false;

  static void Describe(FieldList<VerticalLayoutGroup>& f);

  // Places the children now.
  void SetLayout();
  // Height of the stacked children with padding and spacing.
  float ContentHeight() const;
};

class LayoutRebuilder {
 public:
  // Lays out every layout group at and below the rectangle now, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace eng
