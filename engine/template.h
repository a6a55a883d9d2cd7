#pragma once
// Object templates: a JSON tree of scene objects with their components and
// the components' fields, instantiated as often as wanted. Scenes from data
// use the same node format.
//
//   {"$type": "ObjectTemplate",
//    "root": {
//      "name": "Velda", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [
//        {"type": "PlaneBody", "id": 2, "fields": {"speed": 4.5, "hitPoint": {"$ref": 3}}}
//      ],
//      "children": [{"name": "HitPoint", "id": 3, "active": false}]
//    }}
//
// - "rotation" is Euler degrees; "active" defaults to true; a component's
//   "enabled" (behaviours) defaults to true.
// - Component types are found by the name they were registered under
//   (ComponentTypes::Register<T>("PlaneBody"), or ENG_REGISTER_COMPONENT(PlaneBody)
//   for the usual case of a type registered under its own name); their "fields" are read
//   through the class's field description. A field of type eng::Ref<T>
//   refers to an object or component of the same template by its "id"
//   ({"$ref": 3}); eng::ResourceRef<T> fields hold resource paths as usual.
// - A template is checked when it loads: bad structure, a field of the wrong
//   type, a repeated id or a reference to an id the template lacks fails the
//   load (null, one log line with the path). A component type nobody has
//   registered is warned about and left out, as a missing script would be.
// - Instantiating fills every object and every field before any Awake or
//   OnEnable runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/resources.h"

namespace eng {

class Scene;

struct TemplateComponent {
  std::string type;
  int id = 0;  // 0: nothing refers to it
  bool enabled = true;
  Json fields;
  static void Describe(FieldList<TemplateComponent>& f) {
    f.Add("type", &TemplateComponent::type)
        .Add("id", &TemplateComponent::id)
        .Add("enabled", &TemplateComponent::enabled)
        .Add("fields", &TemplateComponent::fields);
  }
};

struct TemplateNode {
  std::string name = "GameObject";
  int id = 0;
  bool active = true;
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  Vec3 scale{1.0f};
  // A transform of another registered type (RectTransform ...) with its fields.
  std::optional<TemplateComponent> transform;
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
  static void Describe(FieldList<TemplateNode>& f) {
    f.Add("name", &TemplateNode::name)
        .Add("id", &TemplateNode::id)
        .Add("active", &TemplateNode::active)
        .Add("position", &TemplateNode::position)
        .Add("rotation", &TemplateNode::rotation)
        .Add("scale", &TemplateNode::scale)
        .Add("transform", &TemplateNode::transform)
        .Add("components", &TemplateNode::components)
        .Add("children", &TemplateNode::children);
  }
};

// Component types by name, for templates, scenes and tools.
class ComponentTypes {
 public:
  template <class T>
  static void Register(std::string typeName) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "transforms register with RegisterTransform");
    Entry e = MakeEntry<T>(std::move(typeName));
    e.add = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
    RegisterEntry(std::move(e));
  }
  template <class T>
  static void RegisterTransform(std::string typeName) {
    static_assert(std::is_base_of_v<Transform, T>);
    Entry e = MakeEntry<T>(std::move(typeName));
    e.create = [](std::string name, Scene* scene) {
      return GameObject::CreateWithTransform<T>(std::move(name), scene);
    };
    RegisterEntry(std::move(e));
  }

  static bool IsRegistered(std::string_view typeName);
  // Adds a component of a registered type; null (logged) for an unknown name.
  static Component* Add(GameObject* go, std::string_view typeName);
  // The name a component's type was registered under, or empty.
  static std::string NameOf(const Component* c);

  struct Entry {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*add)(GameObject*) = nullptr;              // components
    GameObject* (*create)(std::string, Scene*) = nullptr;  // transforms
    void (*apply)(Component*, const Json&, FieldReader&) = nullptr;
    void (*check)(const Json&, FieldReader&) = nullptr;
  };
  static const Entry* Find(std::string_view typeName);

 private:
  template <class T>
  static Entry MakeEntry(std::string typeName) {
    Entry e;
    e.name = std::move(typeName);
    e.type = typeid(T);
    if constexpr (Described<T>) {
      e.apply = [](Component* c, const Json& j, FieldReader& r) { ReadValue(j, *static_cast<T*>(c), r); };
      e.check = [](const Json& j, FieldReader& r) { CheckFields<T>(j, r); };
    }
    return e;
  }
  static void RegisterEntry(Entry e);
};

// Registers a component (or transform) type under its name as spelled, so the
// name is written once: ENG_REGISTER_COMPONENT(PlaneBody) is
// ComponentTypes::Register<PlaneBody>("PlaneBody"). Give the bare class name
// (a qualified one would be registered with its qualifier).
#define ENG_REGISTER_COMPONENT(T) ::eng::ComponentTypes::Register<T>(#T)
#define ENG_REGISTER_TRANSFORM(T) ::eng::ComponentTypes::RegisterTransform<T>(#T)

class ObjectTemplate {
 public:
  // Builds a template from its document (without "$type"); null with *error
  // filled when it does not check out. `source` names it in messages and
  // gives its identity.
  static std::shared_ptr<ObjectTemplate> FromJson(const Json& doc, std::string source, std::string* error);

  const std::string& Source() const { return source_; }
  // The root object's name.
  const std::string& Name() const { return root_.name; }
  // Stable for the template's path (the same across runs and reloads); pools
  // key their instances by it.
  std::uint64_t Id() const { return id_; }
  const TemplateNode& Root() const { return root_; }

  // A new copy named "<root name>(Clone)". Under a parent its root keeps the
  // template's local placement (or its world placement with
  // worldPositionStays); without one it is a root of the active scene.
  GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const;
  // The same, placed at a world position and rotation.
  GameObject* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;

  // Registers the "ObjectTemplate" and "SceneData" resource types and makes
  // the scene manager build scenes it has no builder for from
  // "Scenes/<name>". Call once at start-up; again is harmless.
  static void Install();

 private:
  friend struct TemplateAccess;
  std::string source_;
  std::uint64_t id_ = 0;
  TemplateNode root_;
};

// A scene's objects from data: {"$type": "SceneData", "roots": [nodes]}.
struct SceneData {
  std::vector<TemplateNode> roots;
  static void Describe(FieldList<SceneData>& f) { f.Add("roots", &SceneData::roots); }
  // Creates the roots (names as they stand) in the scene, world placement.
  void Build(Scene& scene, std::string_view source) const;
};

namespace detail {
struct TemplateTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;
};
// Reads {"$ref": id}; while a template is being checked, tests the id; while
// one is being instantiated, gives what it names.
TemplateTarget ReadTemplateRef(const Json& j, FieldReader& r);
}  // namespace detail

// A reference to an object or component of the same template. Written as
// null: live references are not saved.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, FieldReader& r) {
    detail::TemplateTarget t = detail::ReadTemplateRef(j, r);
    out = Ref<T>();
    if (!t.object) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<T>(t.object);
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref fields hold objects or components");
      T* found = t.component ? dynamic_cast<T*>(t.component) : nullptr;
      if (!found) found = t.object->GetComponent<T>();
      if (!found) r.Warn("the object referred to has no component of the member's type");
      out = Ref<T>(found);
    }
  }
  static Json Write(const Ref<T>&) { return Json(nullptr); }
};

}  // namespace eng
