#pragma once
// Object lookup, re-parenting, layers, sorting orders and the background
// image of windows: the helpers the window manager and window base share.

#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace eng {
class RectTransform;
}

namespace qv {

// Anything besides canvases that takes part in window sorting.
class ISortingOrderTarget {
 public:
  virtual ~ISortingOrderTarget() = default;
  virtual int GetSortingOrder() const = 0;
  virtual void SetSortingOrder(int order) = 0;
};

// The engine's objects carry no layer number, so the windows keep theirs in
// this marker; an object without one is on layer 0 ("Default").
class ObjectLayer : public eng::Component {
 public:
  int layer = 0;
  static void Describe(eng::FieldList<ObjectLayer>& f) { f.Add("layer", &ObjectLayer::layer); }

  static int Of(const eng::GameObject* go);
  static void Set(eng::GameObject* go, int layer);
  // -1 for a name that is not in the table.
  static int NameToLayer(std::string_view name);
};

class UIObjectUtil {
 public:
  template <typename T>
  static T* GetOrAddComponentOf(eng::GameObject* go) {
    if (!go) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return go->AddComponent<T>();
  }

  // The transform of the root canvas over the object (the nearest canvas at
  // or above it, or that canvas's root); null without a canvas.
  static eng::Transform* GetRootCanvasTransform(eng::GameObject* go);
  // The child at that path, else the first match depth first.
  static eng::Transform* FindDescendant(eng::Transform* t, std::string_view name);
  template <typename T>
  static T* FindDescendantComponent(eng::Transform* t, std::string_view name) {
    eng::Transform* found = FindDescendant(t, name);
    return found ? found->GetGameObject()->GetComponent<T>() : nullptr;
  }
  static void AttachChild(eng::Transform* parent, eng::Transform* child, bool resetTransform, bool copyLayer);
  static void SetLayerRecursive(eng::Transform* t, int layer);
  static void SetLayerByName(eng::Transform* t, std::string_view name);

  static void GetCanvasesSorted(eng::GameObject* go, bool includeInactive, std::vector<eng::Canvas*>& out);
  static void CollectSortTargets(eng::GameObject* go, bool includeInactive, bool sort,
                                 std::vector<eng::Canvas*>& canvases, std::vector<ISortingOrderTarget*>& targets);
  static eng::GameObject* GetEdgeCanvasObject(eng::GameObject* go, bool highest, bool includeInactive);
  // Numbers every canvas and target under the object from base upward, in
  // their present order.
  static void SetSortingOrders(eng::GameObject* go, int base);
  // -1 when there is neither a canvas nor a target.
  static int GetMaxSortingOrder(eng::GameObject* go, bool includeInactive);
  static void StretchToParent(eng::RectTransform* rect);

  // The "_WindowBg" image under the window: found, or made (created true).
  struct WindowBg {
    eng::GameObject* object = nullptr;
    bool created = false;
  };
  static WindowBg CreateWindowBg(eng::GameObject* window, bool transparent, float alpha);

  static constexpr std::string_view kWindowBgName = "_WindowBg";
};

// Class declarations that expose one text (a window's template path).
class IStringAttribute {
 public:
  virtual ~IStringAttribute() = default;
  virtual const std::string& GetString() const = 0;
};

// C++ classes carry no declarations of their own, so they are registered
// here, each class with its base: a lookup walks up to the bases.
class AttributeUtil {
 public:
  template <typename TAttr>
  static void Declare(std::type_index cls, TAttr attr) {
    Table().insert_or_assign({typeid(TAttr), cls}, std::any(std::move(attr)));
  }
  static void DeclareBase(std::type_index cls, std::type_index base) { Bases().insert_or_assign(cls, base); }

  template <typename TAttr>
  static std::optional<std::string> GetAttributeString(const std::type_info* cls) {
    if (!cls) return std::nullopt;
    return GetAttributeString<TAttr>(std::type_index(*cls));
  }
  template <typename TAttr>
  static std::optional<std::string> GetAttributeString(std::type_index cls) {
    std::optional<std::type_index> at(cls);
    for (int guard = 0; at && guard < 64; ++guard) {
      auto it = Table().find({typeid(TAttr), *at});
      if (it != Table().end()) return std::any_cast<const TAttr&>(it->second).GetString();
      auto b = Bases().find(*at);
      at = b == Bases().end() ? std::nullopt : std::optional<std::type_index>(b->second);
    }
    return std::nullopt;
  }

 private:
  static std::map<std::pair<std::type_index, std::type_index>, std::any>& Table();
  static std::map<std::type_index, std::type_index>& Bases();
};

}  // namespace qv
