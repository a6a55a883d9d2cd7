/*
 * Turns JSON documents into template trees and those trees into live game objects. Reading decodes
 * the nodes, then checks them: ids are collected first, component fields are tested second.
 * Instantiating also takes two steps, in which Builder::Create makes the objects and notes what
 * each id became, and ApplyFields then fills in component fields. Two thread-local pointers tell
 * ReadTemplateRef which phase is running, so the same field readers serve both. Install connects
 * all this to resource loading and to SceneManager's data loader.
 */
#include "engine/template.h"

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/scene.h"

namespace eng {

// Gives the readers and loaders below access to a template's private members. Root returns a
// reference so that ReadTemplate can write the tree in place.
struct TemplateAccess {
  static TemplateNode& Root(ObjectTemplate& t) { return t.root_; }
  static void SetIdentity(ObjectTemplate& t, std::string source, std::uint64_t id) {
    t.source_ = std::move(source);
    t.id_ = id;
  }
};

namespace {

using Entry = ComponentTypes::Entry;

std::map<std::string, Entry, std::less<>>& Registry() {
  // Created on first use, so registration works from static initialisers in any order, and never
  // deleted, so lookups still work during program exit. The transparent std::less<> lets Find
  // search by string_view without building a string.
  static auto* reg = new std::map<std::string, Entry, std::less<>>;
  return *reg;
}

// While a template is checked: the ids it defines. While one is
// instantiated: what each id became.
thread_local const std::set<int>* tCheckIds = nullptr;
thread_local const std::map<int, detail::TemplateTarget>* tTargets = nullptr;

// Sets a variable for one scope and restores the earlier value, also when a FieldError unwinds
// through it. Restoring rather than clearing lets uses nest.
template <class P>
class ScopedSet {
 public:
  ScopedSet(P& slot, P value) : slot_(slot), old_(slot) { slot_ = value; }
  ~ScopedSet() { slot_ = old_; }
  ScopedSet(const ScopedSet&) = delete;
  ScopedSet& operator=(const ScopedSet&) = delete;

 private:
  P& slot_;
  P old_;
};

std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  // Reading bytes as unsigned char keeps values of 128 and up from being sign-extended before the
  // xor. Equal strings give equal ids in every run.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t AnonymousId() {
  static std::atomic<std::uint64_t> next{1};
  return (1ull << 63) | next.fetch_add(1);
}

// ---- checking ------------------------------------------------------------

void TakeId(int id, FieldReader& r, std::set<int>& ids) {
  // 0 means no id was given, so any number of nodes may have it.
  if (id == 0) return;
  auto scope = r.Member("id");
  if (!ids.insert(id).second) r.Fail(fmt::format("id {} is used twice", id));
}

// Walks the tree depth first with one shared set, so an id must be unique across objects,
// transforms and components alike, and across all roots of a scene.
void CollectIds(const TemplateNode& n, FieldReader& r, std::set<int>& ids) {
  TakeId(n.id, r, ids);
  if (n.transform) {
    auto s = r.Member("transform");
    TakeId(n.transform->id, r, ids);
  }
  {
    // The enclosing block closes this path segment before "children" is opened; otherwise child
    // errors would be reported as lying under "components".
    auto s = r.Member("components");
    for (std::size_t i = 0; i < n.components.size(); ++i) {
      auto si = r.Index(i);
      TakeId(n.components[i].id, r, ids);
    }
  }
  auto s = r.Member("children");
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    auto si = r.Index(i);
    CollectIds(n.children[i], r, ids);
  }
}

void CheckComponent(const TemplateComponent& c, FieldReader& r, bool asTransform) {
  const Entry* e = ComponentTypes::Find(c.type);
  // An unknown type only warns, so the rest of the template still loads. Its fields go unchecked,
  // and Create later skips the component.
  if (!e) {
    auto s = r.Member("type");
    r.Warn(fmt::format("no component type \"{}\" is registered; left out", c.type));
    return;
  }
  // Having a create function is what marks a type as a transform: such a type makes its own game
  // object, while others are added to an existing one.
  if (asTransform && !e->create) {
    auto s = r.Member("type");
    r.Fail(fmt::format("\"{}\" is not a transform type", c.type));
  }
  if (!asTransform && e->create) {
    auto s = r.Member("type");
    r.Fail(fmt::format("\"{}\" is a transform: give it as the node's \"transform\"", c.type));
  }
  auto s = r.Member("fields");
  // A type without a check function accepts null or an empty object silently; any other fields
  // bring a warning.
  if (e->check) {
    e->check(c.fields, r);
  } else if (!c.fields.is_null() && !(c.fields.is_object() && c.fields.empty())) {
    r.Warn(fmt::format("{} has no described fields; ignored", c.type));
  }
}

void CheckNode(const TemplateNode& n, FieldReader& r) {
  if (n.transform) {
    auto s = r.Member("transform");
    CheckComponent(*n.transform, r, true);
  }
  {
    auto s = r.Member("components");
    for (std::size_t i = 0; i < n.components.size(); ++i) {
      auto si = r.Index(i);
      CheckComponent(n.components[i], r, false);
    }
  }
  auto s = r.Member("children");
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    auto si = r.Index(i);
    CheckNode(n.children[i], r);
  }
}

// Ids unique, references to ids that exist, component fields of the right
// types; throws FieldError.
void CheckNodes(const std::vector<const TemplateNode*>& nodes, const char* member, bool list, FieldReader& r) {
  auto s = r.Member(member);
  auto each = [&](auto&& fn) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      // Index the path only for scene roots, giving places such as roots[2] there and plain root
      // for a template.
      if (list) {
        auto si = r.Index(i);
        fn(*nodes[i]);
      } else {
        fn(*nodes[i]);
      }
    }
  };
  std::set<int> ids;
  // Every id is collected before any field is checked, so a reference may point forward or into
  // another root.
  each([&](const TemplateNode& n) { CollectIds(n, r, ids); });
  ScopedSet guard(tCheckIds, static_cast<const std::set<int>*>(&ids));
  each([&](const TemplateNode& n) { CheckNode(n, r); });
}

// ---- instantiating -------------------------------------------------------

class Builder {
 public:
  explicit Builder(std::string_view source) : source_(source) {}

  GameObject* Create(const TemplateNode& n, std::string name, Scene* scene, Transform* parent,
                     const std::string& path) {
    const Entry* te = n.transform ? ComponentTypes::Find(n.transform->type) : nullptr;
    // Without a usable transform type the node becomes a plain game object, and its transform's id
    // and fields are not recorded.
    if (te && !te->create) te = nullptr;
    GameObject* go = te ? te->create(std::move(name), scene) : GameObject::Create(std::move(name), scene);
    Transform* t = go->GetTransform();
    // Attached without keeping the world position, since the local values set next come straight
    // from the template.
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(n.position);
    t->SetLocalEulerAngles(n.rotation);
    t->SetLocalScale(n.scale);
    if (!n.active) go->SetActive(false);
    // A null component marks the id as naming the object itself rather than one of its components.
    if (n.id) targets_[n.id] = {go, nullptr};
    if (te) {
      if (n.transform->id) targets_[n.transform->id] = {go, t};
      // Pending entries point into the template, so the node tree must outlive the builder. The
      // path grows with each level, as in root.children[1].transform.fields.
      pending_.push_back({t, te, &*n.transform, path + ".transform.fields"});
    }
    for (std::size_t i = 0; i < n.components.size(); ++i) {
      const TemplateComponent& c = n.components[i];
      const Entry* e = ComponentTypes::Find(c.type);
      if (!e || !e->add) continue;  // reported when the template was checked
      Component* comp = e->add(go);
      // Only a Behaviour can be disabled; on other components the flag has no effect.
      if (!c.enabled)
        if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(false);
      if (c.id) targets_[c.id] = {go, comp};
      pending_.push_back({comp, e, &c, fmt::format("{}.components[{}].fields", path, i)});
    }
    for (std::size_t i = 0; i < n.children.size(); ++i)
      Create(n.children[i], n.children[i].name, scene, t, fmt::format("{}.children[{}]", path, i));
    return go;
  }

  // Fields go in once every object exists, so references can point anywhere
  // in the tree.
  void ApplyFields() {
    ScopedSet guard(tTargets, static_cast<const std::map<int, detail::TemplateTarget>*>(&targets_));
    for (const auto& p : pending_) {
      if (!p.entry->apply) continue;
      ReadOptions options;
      options.source = fmt::format("{}: {}", source_, p.path);
      options.warnUnknown = false;  // said once, when the template was checked
      FieldReader r(options);
      // Caught per component, so one bad field block is logged and the remaining components still
      // get theirs.
      try {
        p.entry->apply(p.component, p.data->fields, r);
      } catch (const FieldError& e) {
        Log::Error("ObjectTemplate: {0}", e.what());
      }
    }
  }

 private:
  struct Pending {
    Component* component;
    const Entry* entry;
    const TemplateComponent* data;
    std::string path;
  };
  std::string source_;
  std::map<int, detail::TemplateTarget> targets_;
  std::vector<Pending> pending_;
};

struct TemplateDoc {
  TemplateNode root;
  static void Describe(FieldList<TemplateDoc>& f) { f.Add("root", &TemplateDoc::root); }
};

// Reads and checks a template document; throws FieldError.
void ReadTemplate(const Json& doc, TemplateNode& root, const ReadOptions& options) {
  FieldReader r(options);
  if (!doc.is_object()) r.FailType("object", doc);
  if (!doc.contains("root") || !doc["root"].is_object()) r.Fail("no \"root\" object");
  // Read into a local and moved out only after the checks pass, so a thrown error leaves the
  // caller's root as it was.
  TemplateDoc parsed;
  ReadValue(doc, parsed, r);
  CheckNodes({&parsed.root}, "root", false, r);
  root = std::move(parsed.root);
}

void ReadScene(const Json& doc, SceneData& scene, const ReadOptions& options) {
  FieldReader r(options);
  ReadValue(doc, scene, r);
  std::vector<const TemplateNode*> roots;
  // These pointers go into scene.roots, which must not change size until CheckNodes returns.
  for (const auto& n : scene.roots) roots.push_back(&n);
  CheckNodes(roots, "roots", true, r);
}

}  // namespace

// ---- ComponentTypes --------------------------------------------------------

void ComponentTypes::RegisterEntry(Entry e) {
  auto& reg = Registry();
  // Registering the same type again under its name does nothing. A different type under a taken
  // name is logged and dropped, so pointers from Find keep their meaning.
  if (auto it = reg.find(e.name); it != reg.end()) {
    if (it->second.type != e.type)
      Log::Error("ComponentTypes: \"{0}\" is registered for another type; the first stays", e.name);
    return;
  }
  std::string name = e.name;
  reg.emplace(std::move(name), std::move(e));
}

// The pointer stays valid as more types register, because map nodes do not move and nothing here
// erases them. Builder relies on this when it stores entries.
const ComponentTypes::Entry* ComponentTypes::Find(std::string_view typeName) {
  auto& reg = Registry();
  auto it = reg.find(typeName);
  return it == reg.end() ? nullptr : &it->second;
}

bool ComponentTypes::IsRegistered(std::string_view typeName) { return Find(typeName) != nullptr; }

Component* ComponentTypes::Add(GameObject* go, std::string_view typeName) {
  const Entry* e = Find(typeName);
  if (!go || !e || !e->add) {
    Log::Error("ComponentTypes: Add(): no component type \"{0}\"", typeName);
    return nullptr;
  }
  return e->add(go);
}

std::string ComponentTypes::NameOf(const Component* c) {
  if (!c) return {};
  // typeid gives the object's actual class and the match is exact, so an unregistered subclass of
  // a registered type yields an empty name.
  std::type_index t = typeid(*c);
  for (const auto& [name, e] : Registry())
    if (e.type == t) return name;
  return {};
}

// ---- templates -------------------------------------------------------------

namespace detail {

TemplateTarget ReadTemplateRef(const Json& j, FieldReader& r) {
  if (!j.is_object() || !j.contains("$ref")) r.FailType("{\"$ref\": id}", j);
  int id = 0;
  {
    auto s = r.Member("$ref");
    FieldCodec<int>::Read(j["$ref"], id, r);
  }
  // While checking, no objects exist yet, so only the id's presence is tested and an empty target
  // is returned. A reference to 0 fails, since TakeId does not store 0.
  if (tCheckIds) {
    if (!tCheckIds->count(id)) r.Fail(fmt::format("no object or component has id {} in this template", id));
    return {};
  }
  if (tTargets) {
    auto it = tTargets->find(id);
    // An id can pass the check and still be absent here: a component of an unregistered type has
    // its id collected but is never created. The reference then reads as an empty target.
    return it == tTargets->end() ? TemplateTarget{} : it->second;
  }
  r.Fail("object references are read only inside a template");
}

}  // namespace detail

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const Json& doc, std::string source, std::string* error) {
  auto t = std::make_shared<ObjectTemplate>();
  ReadOptions options;
  options.source = source;
  try {
    ReadTemplate(doc, TemplateAccess::Root(*t), options);
  } catch (const FieldError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // The same source gives the same id each time, while templates without a source get a fresh one.
  // Computed before source is moved away on the next line.
  std::uint64_t id = source.empty() ? AnonymousId() : Fnv1a(source);
  TemplateAccess::SetIdentity(*t, std::move(source), id);
  return t;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent, bool worldPositionStays) const {
  // Declared first so that it is destroyed last, after the fields have been applied.
  ActivationBatch batch;
  Builder b(source_);
  Scene* scene = parent ? parent->GetGameObject()->GetScene() : nullptr;
  GameObject* root = b.Create(root_, root_.name + "(Clone)", scene, nullptr, "root");
  // The root gets its template transform while unparented, so worldPositionStays decides whether
  // those values are kept as world or as local ones.
  if (parent) root->GetTransform()->SetParent(parent, worldPositionStays);
  b.ApplyFields();
  return root;
}

GameObject* ObjectTemplate::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
  ActivationBatch batch;
  Builder b(source_);
  Scene* scene = parent ? parent->GetGameObject()->GetScene() : nullptr;
  GameObject* root = b.Create(root_, root_.name + "(Clone)", scene, nullptr, "root");
  Transform* t = root->GetTransform();
  if (parent) t->SetParent(parent, false);
  // Set after parenting, so the given position and rotation replace the template's and are not
  // shifted by the parent. The scale still comes from the template.
  t->SetPosition(position);
  t->SetRotation(rotation);
  b.ApplyFields();
  return root;
}

void SceneData::Build(Scene& scene, std::string_view source) const {
  ActivationBatch batch;
  // One builder serves all roots, so references between them resolve when the fields are applied
  // at the end.
  Builder b(source);
  for (std::size_t i = 0; i < roots.size(); ++i)
    b.Create(roots[i], roots[i].name, &scene, nullptr, fmt::format("roots[{}]", i));
  b.ApplyFields();
}

void ObjectTemplate::Install() {
  Resources::RegisterLoader<ObjectTemplate>(
      "ObjectTemplate", {".json"},
      [](const ResourceSource& src, std::string& error) -> std::shared_ptr<ObjectTemplate> {
        auto t = std::make_shared<ObjectTemplate>();
        ReadOptions options;
        options.source = src.path;  // warnings name it; the loader's error line adds it itself
        try {
          ReadTemplate(*src.json, TemplateAccess::Root(*t), options);
        } catch (const FieldError& e) {
          error = e.Path().empty() ? e.Problem() : e.Path() + ": " + e.Problem();
          return nullptr;
        }
        // Hashed from the path, so a template loaded here has the same id as one made by FromJson
        // with that path as its source.
        TemplateAccess::SetIdentity(*t, src.path, Fnv1a(src.path));
        return t;
      });
  Resources::RegisterLoader<SceneData>("SceneData", {".json"},
                                       [](const ResourceSource& src, std::string& error) -> std::shared_ptr<SceneData> {
                                         auto s = std::make_shared<SceneData>();
                                         ReadOptions options;
                                         options.source = src.path;
                                         try {
                                           ReadScene(*src.json, *s, options);
                                         } catch (const FieldError& e) {
                                           error = e.Path().empty() ? e.Problem() : e.Path() + ": " + e.Problem();
                                           return nullptr;
                                         }
                                         return s;
                                       });
  SceneManager::SetDataLoader([](const std::string& name, Scene& scene) {
    std::string path = "Scenes/" + name;
    auto data = Resources::Load<SceneData>(path);
    // Returning false makes the scene load fail: ProcessSceneRequests logs it and unloads the new
    // scene. For a scene named "Cave" the path tried is "Scenes/Cave".
    if (!data) return false;
    data->Build(scene, path);
    return true;
  });
}

}  // namespace eng
