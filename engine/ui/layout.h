#pragma once
// Layout containers. A vertical layout group stacks its active children top
// to bottom inside its padding; inactive children take no room. The UI pass
// lays a group out in a frame only when something its layout reads or
// places differs from what it saw after its last layout (its fields, its
// rectangle, its children's presence, activity, shape, scale and position),
// so an unchanged screen costs a comparison per child. LayoutRebuilder lays
// out at once whatever changed.

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/ui/text_layout.h"

namespace eng {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Describe(FieldList<RectOffset>& f) {
    f.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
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
  // Places them when anything the layout depends on changed since the last
  // layout; true when it laid out.
  bool SetLayoutIfChanged();
  // Height of the stacked children with padding and spacing.
  float ContentHeight() const;

  // Layouts done by every group since the process started (tests count them).
  static std::uint64_t LayoutCount();
  // The enabled groups, in the order they were enabled.
  static const std::vector<VerticalLayoutGroup*>& Enabled();

  ~VerticalLayoutGroup() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What the last layout read and left, to tell a changed input or a child
  // moved by someone else.
  struct ChildSeen {
    const Transform* child;
    bool rect;
    bool active;
    Vec3 localPosition, localScale;
    Vec2 sizeDelta, anchorMin, anchorMax, pivot;
    bool operator==(const ChildSeen&) const = default;
  };
  struct Seen {
    RectOffset padding;
    float spacing;
    TextAnchor childAlignment;
    bool childControlWidth, fitHeightToChildren;
    Rect rect;
    bool operator==(const Seen&) const;
  };
  Seen Current() const;
  // `rect`: whether the child is a RectTransform, when already known.
  static ChildSeen SeeChild(const Transform* child, const bool* rect = nullptr);
  void Remember();

  bool laidOut_ = false;
  Seen seen_{};
  std::vector<ChildSeen> seenChildren_;
};

class LayoutRebuilder {
 public:
  // Lays out every layout group at and below the rectangle now, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace eng
