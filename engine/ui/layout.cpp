#include "engine/ui/layout.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace eng {
namespace {

std::vector<RectTransform*> ActiveChildren(const Transform* t) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < t->GetChildCount(); ++i) {
    auto* c = dynamic_cast<RectTransform*>(t->GetChild(i));
    if (c && c->GetGameObject()->ActiveSelf()) out.push_back(c);
  }
  return out;
}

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

float VerticalLayoutGroup::ContentHeight() const {
  float h = padding.top + padding.bottom;
  auto kids = ActiveChildren(GetTransform());
  for (std::size_t i = 0; i < kids.size(); ++i) {
    h += kids[i]->GetRect().height * kids[i]->GetLocalScale().y;
    if (i > 0) h += spacing;
  }
  return h;
}

void VerticalLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(GetTransform());
  if (!self) return;
  if (fitHeightToChildren) self->SetSizeWithCurrentAnchors(1, ContentHeight());
  const Rect r = self->GetRect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float content = ContentHeight() - padding.top - padding.bottom;
  float y = padding.top + (innerH - content) * Row(childAlignment);
  const float col = Column(childAlignment);
  for (RectTransform* c : ActiveChildren(self)) {
    // Children hang from the group's top-left corner.
    c->SetAnchors({0, 1}, {0, 1});
    const Vec3 s = c->GetLocalScale();
    if (childControlWidth) c->SetSizeDelta({s.x != 0 ? innerW / s.x : innerW, c->GetSizeDelta().y});
    const Rect cr = c->GetRect();
    const float w = cr.width * s.x, h = cr.height * s.y;
    const Vec2 piv = c->GetPivot();
    const float x = padding.left + (innerW - w) * col + piv.x * w;
    c->SetAnchoredPosition({x, -(y + (1 - piv.y) * h)});
    y += h + spacing;
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  if (auto* g = root->GetGameObject()->GetComponent<VerticalLayoutGroup>(); g && g->IsActiveAndEnabled()) g->SetLayout();
  for (int i = 0; i < root->GetChildCount(); ++i)
    ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(root->GetChild(i)));
}

}  // namespace eng
