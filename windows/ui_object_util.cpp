/*
 * Helpers that search, attach and renumber object trees for the window manager, plus the storage
 * behind the attribute lookup. Sorting treats canvases and other ISortingOrderTarget components as
 * one sequence: GetMaxSortingOrder reads the highest number in a layer, and SetSortingOrders then
 * renumbers a window from a base. CreateWindowBg combines the search, attach and stretch helpers
 * to put a full-size image behind a window's content.
 */
#include "windows/ui_object_util.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace qv {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 2> kLayerNames{{{"Default", 0}, {"UI", 5}}};

// One entry of the common sorting list: a canvas or another target.
struct SortEntry {
  // Exactly one of the two pointers is set; Order and SetOrder use target without a check when
  // canvas is null.
  eng::Canvas* canvas = nullptr;
  ISortingOrderTarget* target = nullptr;
  int Order() const { return canvas ? canvas->sortingOrder : target->GetSortingOrder(); }
  void SetOrder(int order) const {
    if (canvas)
      canvas->sortingOrder = order;
    else
      target->SetSortingOrder(order);
  }
};

// ISortingOrderTarget is an interface beside Component, so every component is fetched and tested
// with a cast.
void CollectTargets(eng::GameObject* go, bool includeInactive, std::vector<ISortingOrderTarget*>& out) {
  std::vector<eng::Component*> all;
  go->GetComponentsInChildren<eng::Component>(all, includeInactive);
  for (eng::Component* c : all)
    if (auto* t = dynamic_cast<ISortingOrderTarget*>(c)) out.push_back(t);
}

}  // namespace

// An object without the component counts as layer 0, so Set with 0 adds nothing to such an object.
int ObjectLayer::Of(const eng::GameObject* go) {
  const ObjectLayer* l = go ? go->GetComponent<ObjectLayer>() : nullptr;
  return l ? l->layer : 0;
}

void ObjectLayer::Set(eng::GameObject* go, int layer) {
  if (!go || Of(go) == layer) return;
  UIObjectUtil::GetOrAddComponentOf<ObjectLayer>(go)->layer = layer;
}

int ObjectLayer::NameToLayer(std::string_view name) {
  for (const auto& [n, v] : kLayerNames)
    if (n == name) return v;
  // Valid layers are not negative, which lets SetLayerByName test for a failed lookup with a sign
  // check.
  return -1;
}

eng::Transform* UIObjectUtil::GetRootCanvasTransform(eng::GameObject* go) {
  eng::Canvas* canvas = go ? go->GetComponentInParent<eng::Canvas>() : nullptr;
  if (!canvas) return nullptr;
  if (!canvas->IsRootCanvas()) canvas = canvas->RootCanvas();
  return canvas ? canvas->GetTransform() : nullptr;
}

// Looks below t, not at t itself. A match by Find on the current node wins before the children are
// searched depth first, so with duplicate names the result depends on sibling order.
eng::Transform* UIObjectUtil::FindDescendant(eng::Transform* t, std::string_view name) {
  if (!t || name.empty()) return nullptr;
  if (eng::Transform* direct = t->Find(name)) return direct;
  for (int i = 0; i < t->GetChildCount(); ++i)
    if (eng::Transform* found = FindDescendant(t->GetChild(i), name)) return found;
  return nullptr;
}

void UIObjectUtil::AttachChild(eng::Transform* parent, eng::Transform* child, bool resetTransform, bool copyLayer) {
  if (!parent || !child) return;
  child->SetParent(parent, false);
  if (resetTransform) {
    child->SetLocalScale(eng::Vec3(1.0f));
    child->SetLocalPosition(eng::Vec3(0.0f));
    child->SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // The whole subtree of the child takes the parent's layer, not just the child.
  if (copyLayer) SetLayerRecursive(child, ObjectLayer::Of(parent->GetGameObject()));
}

void UIObjectUtil::SetLayerRecursive(eng::Transform* t, int layer) {
  if (!t) return;
  ObjectLayer::Set(t->GetGameObject(), layer);
  for (int i = 0; i < t->GetChildCount(); ++i) SetLayerRecursive(t->GetChild(i), layer);
}

void UIObjectUtil::SetLayerByName(eng::Transform* t, std::string_view name) {
  if (!t || name.empty()) return;
  const int layer = ObjectLayer::NameToLayer(name);
  if (layer < 0) {
    eng::Log::Warn("UIObjectUtil : SetLayerByName() : no layer named '{0}'", name);
    return;
  }
  SetLayerRecursive(t, layer);
}

void UIObjectUtil::GetCanvasesSorted(eng::GameObject* go, bool includeInactive, std::vector<eng::Canvas*>& out) {
  out.clear();
  if (!go) return;
  go->GetComponentsInChildren<eng::Canvas>(out, includeInactive);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
}

void UIObjectUtil::CollectSortTargets(eng::GameObject* go, bool includeInactive, bool sort,
                                      std::vector<eng::Canvas*>& canvases, std::vector<ISortingOrderTarget*>& targets) {
  // Cleared before the null check, so a caller reusing its vectors never sees old results.
  canvases.clear();
  targets.clear();
  if (!go) return;
  go->GetComponentsInChildren<eng::Canvas>(canvases, includeInactive);
  CollectTargets(go, includeInactive, targets);
  if (!sort) return;
  std::sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  std::sort(targets.begin(), targets.end(),
            [](auto* a, auto* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
}

eng::GameObject* UIObjectUtil::GetEdgeCanvasObject(eng::GameObject* go, bool highest, bool includeInactive) {
  std::vector<eng::Canvas*> canvases;
  GetCanvasesSorted(go, includeInactive, canvases);
  if (canvases.empty()) return nullptr;
  // The list is sorted in ascending order, so the back holds the highest canvas.
  return (highest ? canvases.back() : canvases.front())->GetGameObject();
}

// Keeps the relative order but closes the gaps: orders 0, 5 and 20 with a base of 13 become 13, 14
// and 15. Inactive objects are included, so parts switched on later already have their numbers.
void UIObjectUtil::SetSortingOrders(eng::GameObject* go, int base) {
  std::vector<eng::Canvas*> canvases;
  std::vector<ISortingOrderTarget*> targets;
  CollectSortTargets(go, true, false, canvases, targets);
  std::vector<SortEntry> entries;
  entries.reserve(canvases.size() + targets.size());
  for (eng::Canvas* c : canvases) entries.push_back({c, nullptr});
  for (ISortingOrderTarget* t : targets) entries.push_back({nullptr, t});
  std::sort(entries.begin(), entries.end(),
            [](const SortEntry& a, const SortEntry& b) { return a.Order() < b.Order(); });
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k].SetOrder(base + static_cast<int>(k));
}

// Returns -1 when nothing is found, which makes the caller's top + 1 come to 0. Each kind starts
// from the smallest int so that negative orders count, but an absent kind still contributes -1: a
// lone canvas at -5 gives -1, while a canvas at -5 and a target at -3 give -3.
int UIObjectUtil::GetMaxSortingOrder(eng::GameObject* go, bool includeInactive) {
  std::vector<eng::Canvas*> canvases;
  std::vector<ISortingOrderTarget*> targets;
  CollectSortTargets(go, includeInactive, false, canvases, targets);
  int top = -1;
  int topTarget = -1;
  if (!canvases.empty()) {
    top = std::numeric_limits<int>::min();
    for (eng::Canvas* c : canvases) top = std::max(top, c->sortingOrder);
  }
  if (!targets.empty()) {
    topTarget = std::numeric_limits<int>::min();
    for (ISortingOrderTarget* t : targets) topTarget = std::max(topTarget, t->GetSortingOrder());
  }
  return std::max(top, topTarget);
}

void UIObjectUtil::StretchToParent(eng::RectTransform* rect) {
  if (!rect) return;
  // Anchors on opposite corners with a zero size delta make the rectangle equal to its parent's
  // and let it follow later size changes.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}

// Reuses a background found by name, with created left false, so repeated calls do not stack
// images. The result has no object only when window is null.
UIObjectUtil::WindowBg UIObjectUtil::CreateWindowBg(eng::GameObject* window, bool transparent, float alpha) {
  WindowBg result;
  if (!window) return result;
  if (eng::Transform* found = FindDescendant(window->GetTransform(), kWindowBgName)) {
    result.object = found->GetGameObject();
    return result;
  }
  // The lowest canvas is used, inactive ones included, so the background lies under the window's
  // other canvases.
  eng::GameObject* parent = GetEdgeCanvasObject(window, false, true);
  if (!parent) parent = window;
  eng::GameObject* bg = eng::GameObject::CreateWithTransform<eng::RectTransform>(std::string(kWindowBgName));
  AttachChild(parent->GetTransform(), bg->GetTransform(), true, true);
  // Siblings are drawn in order, so the first one lies behind the rest.
  bg->GetTransform()->SetAsFirstSibling();
  auto* image = bg->AddComponent<eng::Image>();
  // A transparent background still has its Image, only with alpha 0.
  image->SetColor({0, 0, 0, transparent ? 0.0f : alpha});
  StretchToParent(static_cast<eng::RectTransform*>(bg->GetTransform()));
  result.object = bg;
  result.created = true;
  return result;
}

std::map<std::pair<std::type_index, std::type_index>, std::any>& AttributeUtil::Table() {
  // A function-local static is built on first use, so code that runs during static initialisation
  // in another file can already fill it.
  static std::map<std::pair<std::type_index, std::type_index>, std::any> table;
  return table;
}

std::map<std::type_index, std::type_index>& AttributeUtil::Bases() {
  static std::map<std::type_index, std::type_index> bases;
  return bases;
}

}  // namespace qv
