/*
 * Stacks the active rectangle children of a group downwards and keeps a snapshot of the result, so
 * that an unchanged group can be skipped. SetLayoutIfChanged compares the group and its children
 * with the snapshot and calls SetLayout on a difference; SetLayout sizes, places, then takes a new
 * snapshot. Enabled groups register themselves in one shared list, while LayoutRebuilder walks a
 * hierarchy and lays out without consulting the snapshots.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

std::uint64_t layoutCount = 0;

std::vector<VerticalLayoutGroup*>& EnabledGroups() {
  static std::vector<VerticalLayoutGroup*> list;
  return list;
}

// Goes by each child's own active flag, not its ancestors', so a group under an inactive parent
// still measures its children.
std::vector<RectTransform*> ActiveChildren(const Transform* t) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < t->GetChildCount(); ++i) {
    auto* c = dynamic_cast<RectTransform*>(t->GetChild(i));
    if (c && c->GetGameObject()->ActiveSelf()) out.push_back(c);
  }
  return out;
}

// Fraction of the spare width that goes to the left of a child.
float Column(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// Fraction of the spare height that goes above the whole stack.
float Row(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

// Spacing falls only between children: paddings of 10 and 10, three children 30 tall and spacing 5
// give 20 + 90 + 10 = 120. Without children only the padding remains.
float VerticalLayoutGroup::ContentHeight() const {
  float h = padding.top + padding.bottom;
  auto kids = ActiveChildren(GetTransform());
  for (std::size_t i = 0; i < kids.size(); ++i) {
    h += kids[i]->GetRect().height * kids[i]->GetLocalScale().y;
    if (i > 0) h += spacing;
  }
  return h;
}

// Erasing an absent entry does nothing, so this is harmless after OnDisable and keeps a destroyed
// group out of the list.
VerticalLayoutGroup::~VerticalLayoutGroup() { std::erase(EnabledGroups(), this); }

void VerticalLayoutGroup::OnEnable() {
  if (std::find(EnabledGroups().begin(), EnabledGroups().end(), this) == EnabledGroups().end())
    EnabledGroups().push_back(this);
}

void VerticalLayoutGroup::OnDisable() { std::erase(EnabledGroups(), this); }

// This is the live list: enabling or disabling a group while iterating over it changes the vector
// underneath.
const std::vector<VerticalLayoutGroup*>& VerticalLayoutGroup::Enabled() { return EnabledGroups(); }

std::uint64_t VerticalLayoutGroup::LayoutCount() { return layoutCount; }

// RectOffset has no comparison of its own, hence the spelled-out fields. A new layout field must
// be added here, to Seen and to Current, or changing it will not trigger a layout.
bool VerticalLayoutGroup::Seen::operator==(const Seen& o) const {
  return padding.left == o.padding.left && padding.right == o.padding.right && padding.top == o.padding.top &&
         padding.bottom == o.padding.bottom && spacing == o.spacing && childAlignment == o.childAlignment &&
         childControlWidth == o.childControlWidth && fitHeightToChildren == o.fitHeightToChildren && rect == o.rect;
}

VerticalLayoutGroup::Seen VerticalLayoutGroup::Current() const {
  // The unchecked cast relies on both callers having tested the transform's type first.
  const auto* self = static_cast<const RectTransform*>(GetTransform());
  return {padding, spacing, childAlignment, childControlWidth, fitHeightToChildren, self->GetRect()};
}

// A null `rect` asks for the type by dynamic_cast; otherwise it points to the answer stored for
// this same child.
VerticalLayoutGroup::ChildSeen VerticalLayoutGroup::SeeChild(const Transform* child, const bool* rect) {
  const auto* rt =
      rect ? (*rect ? static_cast<const RectTransform*>(child) : nullptr) : dynamic_cast<const RectTransform*>(child);
  ChildSeen c{child,
              rt != nullptr,
              child->GetGameObject()->ActiveSelf(),
              child->GetLocalPosition(),
              child->GetLocalScale(),
              {},
              {},
              {},
              {}};
  // Non-rect children take no part; their shape stays zero.
  if (rt) {
    c.sizeDelta = rt->GetSizeDelta();
    c.anchorMin = rt->GetAnchorMin();
    c.anchorMax = rt->GetAnchorMax();
    c.pivot = rt->GetPivot();
  }
  return c;
}

// Has to run after placement. A snapshot taken earlier would differ from the positions the layout
// itself sets, and the group would be laid out again on the next check.
void VerticalLayoutGroup::Remember() {
  laidOut_ = true;
  seen_ = Current();
  const Transform* t = GetTransform();
  seenChildren_.clear();
  for (int i = 0; i < t->GetChildCount(); ++i) seenChildren_.push_back(SeeChild(t->GetChild(i)));
}

bool VerticalLayoutGroup::SetLayoutIfChanged() {
  if (!dynamic_cast<RectTransform*>(GetTransform())) return false;
  const Transform* t = GetTransform();
  // The size test also guards the loop below, which indexes seenChildren_ by child number.
  bool changed =
      !laidOut_ || static_cast<std::size_t>(t->GetChildCount()) != seenChildren_.size() || !(Current() == seen_);
  for (int i = 0; !changed && i < t->GetChildCount(); ++i) {
    const Transform* child = t->GetChild(i);
    // Comparing the pointer first ensures the remembered type is used only for the child it was
    // taken from.
    const ChildSeen& was = seenChildren_[static_cast<std::size_t>(i)];
    // A child met in the same place keeps its type: no cast.
    changed = was.child != child || !(SeeChild(child, &was.rect) == was);
  }
  if (!changed) return false;
  SetLayout();
  return true;
}

void VerticalLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(GetTransform());
  if (!self) return;
  ++layoutCount;
  // Comes before GetRect, as it changes the height that the rest works from.
  if (fitHeightToChildren) self->SetSizeWithCurrentAnchors(1, ContentHeight());
  const Rect r = self->GetRect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float content = ContentHeight() - padding.top - padding.bottom;
  // Distance down from the group's top edge. Top padding 10, inner height 200, content 110 and a
  // middle row give 10 + 90 * 0.5 = 55. Content taller than the inner height makes the spare
  // negative, so a middle row overflows equally at both ends.
  float y = padding.top + (innerH - content) * Row(childAlignment);
  const float col = Column(childAlignment);
  for (RectTransform* c : ActiveChildren(self)) {
    // Children hang from the group's top-left corner.
    c->SetAnchors({0, 1}, {0, 1});
    const Vec3 s = c->GetLocalScale();
    // Divided by the scale so that the scaled width fills the group: inner width 200 at scale 0.5
    // needs 400. It precedes GetRect so that w below includes it.
    if (childControlWidth) c->SetSizeDelta({s.x != 0 ? innerW / s.x : innerW, c->GetSizeDelta().y});
    const Rect cr = c->GetRect();
    const float w = cr.width * s.x, h = cr.height * s.y;
    const Vec2 piv = c->GetPivot();
    const float x = padding.left + (innerW - w) * col + piv.x * w;
    // Offsets point up from the top-left anchor, hence the minus, and refer to the pivot: y 10,
    // height 30 and pivot 0.5 give -25. With spacing 5 the next child starts at 45.
    c->SetAnchoredPosition({x, -(y + (1 - piv.y) * h)});
    y += h + spacing;
  }
  Remember();
}

// Parents go first because they may set the width a nested group lays out in. A child that is not
// a RectTransform arrives as null and ends its branch, so groups beneath it are not reached.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  if (auto* g = root->GetGameObject()->GetComponent<VerticalLayoutGroup>(); g && g->IsActiveAndEnabled())
    g->SetLayout();
  for (int i = 0; i < root->GetChildCount(); ++i)
    ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(root->GetChild(i)));
}

}  // namespace eng
