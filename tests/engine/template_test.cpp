/*
 * Checks object templates read from JSON: loading, error reports, and the live object trees that
 * Instantiate builds from them. The fixture writes asset files into a temporary folder and points
 * Resources at it; the cases load them by path without the extension. Components expose their
 * members through Describe, which ties JSON field names to C++ members, and have to be registered
 * before a template can name them. Mover records what its Awake saw, which shows that fields and
 * references are filled in before any callback runs. Scene files and component creation by name go
 * through the same registered types.
 */
#include "engine/template.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/testing.h"

namespace {

namespace fs = std::filesystem;

class Marker : public eng::Behaviour {
 public:
  int tag = 0;
  static void Describe(eng::FieldList<Marker>& f) { f.Add("tag", &Marker::tag); }
};

// Carries one member of each kind the reader has to handle: number, string, list, references to a
// transform, an object and a component, and a resource path.
class Mover : public eng::Behaviour {
 public:
  float speed = 1;
  std::string label;
  std::vector<int> seq;
  eng::Ref<eng::Transform> hitPoint;
  eng::Ref<eng::GameObject> target;
  eng::Ref<Marker> marker;
  eng::ResourceRef<eng::ObjectTemplate> shot;
  // What Awake and OnEnable saw.
  bool awakeSawFields = false;
  // Counts OnEnable calls, so a test can tell "enabled once" from "never" and from "twice".
  int enables = 0;
  static void Describe(eng::FieldList<Mover>& f) {
    f.Add("speed", &Mover::speed)
        .Add("label", &Mover::label)
        .Add("seq", &Mover::seq)
        .Add("hitPoint", &Mover::hitPoint)
        .Add("target", &Mover::target)
        .Add("marker", &Mover::marker)
        .Add("shot", &Mover::shot);
  }

 protected:
  // Speed is compared with its default of 1, so a template using this flag must set some other
  // speed and also a hitPoint; with either left out it stays false even when the order is right.
  void Awake() override { awakeSawFields = speed != 1 && static_cast<bool>(hitPoint); }
  void OnEnable() override { ++enables; }
};

// Registered, but with nothing described.
class Plain : public eng::Component {};

void RegisterTypes() {
  // The static initialiser runs once per process, so SetUp can call this before every case without
  // registering a type twice.
  static bool done = [] {
    ENG_REGISTER_COMPONENT(Marker);
    ENG_REGISTER_COMPONENT(Mover);
    ENG_REGISTER_COMPONENT(Plain);
    return true;
  }();
  (void)done;
}

// The Mover refers to ids 2 and 3 before the children that carry them appear, so references can be
// resolved only once the whole tree is known. The marker field names object 3, not component 30,
// to cover the lookup from an object to its component. Option is inactive and its Marker disabled,
// two separate switches.
const char* kPlane = R"({
  "$type": "ObjectTemplate",
  "root": {
    "name": "Velda", "position": [1, 2, 0], "rotation": [0, 0, 90], "scale": [2, 2, 1],
    "components": [
      {"type": "Mover", "id": 10, "fields": {
        "speed": 4.5, "label": "plane", "seq": [3, 1, 2],
        "hitPoint": {"$ref": 2}, "target": {"$ref": 3}, "marker": {"$ref": 3},
        "shot": "Prefabs/shot"}},
      {"type": "Plain"}
    ],
    "children": [
      {"name": "HitPoint", "id": 2, "position": [0, -1, 0]},
      {"name": "Option", "id": 3, "active": false,
       "components": [{"type": "Marker", "id": 30, "enabled": false, "fields": {"tag": 7}}],
       "children": [{"name": "Glow"}]}
    ]
  }
})";

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    eng::ObjectTemplate::Install();
    static int n = 0;
    // The process id keeps parallel test processes apart, and the counter keeps the cases within
    // one process apart.
    base_ = fs::temp_directory_path() / ("qv_template_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    root_ = base_ / "assets";
    fs::create_directories(root_);
    eng::Resources::SetRoot(root_);
    // Drops resources cached by an earlier case, which may have used the same paths with other
    // contents.
    eng::Resources::Clear();
    Write("Player/Velda/Velda.json", kPlane);
    Write("Prefabs/shot.json", R"({"$type":"ObjectTemplate","root":{"name":"Shot"}})");
  }
  void TearDown() override {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    fs::remove_all(base_, ec);
  }
  // Takes a path relative to the asset root, creates the folders on the way, and replaces a file
  // already there. The temporary stream is closed at the end of its statement, so the text is on
  // disk before a following load.
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::shared_ptr<eng::ObjectTemplate> Plane() {
    return eng::Resources::Load<eng::ObjectTemplate>("Player/Velda/Velda");
  }

  // As a member, the engine is up before SetUp runs and goes down only after TearDown has cleared
  // the resources.
  eng::EngineTestScope engine_;
  fs::path base_, root_;
};

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithFieldsSetBeforeAwake) {
  auto tpl = Plane();
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->Name(), "Velda");
  eng::GameObject* go = tpl->Instantiate();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->GetName(), "Velda(Clone)");
  EXPECT_EQ(go->GetScene(), eng::SceneManager::GetActiveScene());
  EXPECT_EQ(go->GetTransform()->GetPosition(), eng::Vec3(1, 2, 0));
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(2, 2, 1));
  // The angle passes through a rotation and back, so it is compared with a tolerance; position and
  // scale are compared exactly.
  EXPECT_NEAR(go->GetTransform()->GetLocalEulerAngles().z, 90.0f, 1e-4f);

  auto* mover = go->GetComponent<Mover>();
  ASSERT_TRUE(mover);
  EXPECT_TRUE(go->GetComponent<Plain>());
  EXPECT_EQ(mover->speed, 4.5f);
  EXPECT_EQ(mover->label, "plane");
  EXPECT_EQ(mover->seq, (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(mover->awakeSawFields);
  EXPECT_EQ(mover->enables, 1);
  EXPECT_EQ(mover->shot.Path(), "Prefabs/shot");
  ASSERT_TRUE(mover->shot.Get());
  EXPECT_EQ(mover->shot->Name(), "Shot");

  eng::Transform* hit = go->GetTransform()->Find("HitPoint");
  eng::Transform* option = go->GetTransform()->Find("Option");
  ASSERT_TRUE(hit && option);
  EXPECT_TRUE(go->GetTransform()->Find("Option/Glow"));
  // Id 2 belongs to an object, yet the member is a Transform reference, so it resolves to that
  // object's transform.
  EXPECT_EQ(mover->hitPoint.Get(), hit);
  EXPECT_EQ(mover->target.Get(), option->GetGameObject());
  // An object id in a component reference means that object's component.
  EXPECT_EQ(mover->marker.Get(), option->GetGameObject()->GetComponent<Marker>());

  EXPECT_FALSE(option->GetGameObject()->ActiveSelf());
  auto* marker = option->GetGameObject()->GetComponent<Marker>();
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->tag, 7);
  EXPECT_FALSE(marker->IsEnabled());
}

TEST_F(TemplateTest, ADisabledBehaviourOnAnActiveObjectAwakesButIsNotEnabled) {
  Write("Prefabs/off.json", R"({"$type":"ObjectTemplate","root":{"name":"Off","components":[
    {"type":"Mover","enabled":false,"fields":{"speed":2,"hitPoint":{"$ref":1}}}],
    "children":[{"name":"h","id":1}]}})");
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/off");
  ASSERT_TRUE(tpl);
  auto* mover = tpl->Instantiate()->GetComponent<Mover>();
  ASSERT_TRUE(mover);
  // Awake depends on the object being active, not on the component being enabled, so it has
  // already run here while OnEnable has not.
  EXPECT_TRUE(mover->awakeSawFields);
  EXPECT_FALSE(mover->IsEnabled());
  EXPECT_EQ(mover->enables, 0);
  // Enabling calls OnEnable during this call; no frame is stepped before the check.
  mover->SetEnabled(true);
  EXPECT_EQ(mover->enables, 1);
}

TEST_F(TemplateTest, EveryCopyReferencesItsOwnObjects) {
  auto tpl = Plane();
  ASSERT_TRUE(tpl);
  eng::GameObject* a = tpl->Instantiate();
  eng::GameObject* b = tpl->Instantiate();
  ASSERT_NE(a, b);
  // Find searches below each copy's own root, so a reference shared between copies or left
  // pointing into the template would fail here.
  EXPECT_EQ(a->GetComponent<Mover>()->hitPoint.Get(), a->GetTransform()->Find("HitPoint"));
  EXPECT_EQ(b->GetComponent<Mover>()->hitPoint.Get(), b->GetTransform()->Find("HitPoint"));
  EXPECT_NE(a->GetComponent<Mover>()->hitPoint.Get(), b->GetComponent<Mover>()->hitPoint.Get());
}

TEST_F(TemplateTest, PlacementUnderAParent) {
  auto tpl = Plane();
  ASSERT_TRUE(tpl);
  eng::GameObject* holder = eng::GameObject::Create("Holder");
  // The holder's offset and scale both differ from identity, so keeping the local placement and
  // keeping the world placement give different results.
  holder->GetTransform()->SetPosition({10, 0, 0});
  holder->GetTransform()->SetLocalScale({2, 2, 2});

  eng::GameObject* local = tpl->Instantiate(holder->GetTransform());
  EXPECT_EQ(local->GetTransform()->GetParent(), holder->GetTransform());
  EXPECT_EQ(local->GetTransform()->GetLocalPosition(), eng::Vec3(1, 2, 0));  // local kept
  // Scale first, then offset: (10 + 2 * 1, 2 * 2, 0) = (12, 4, 0).
  EXPECT_EQ(local->GetTransform()->GetPosition(), eng::Vec3(12, 4, 0));

  // With true, the template's position is read as a world position. The local one is then worked
  // out from the holder: x = (1 - 10) / 2 = -4.5 and y = 2 / 2 = 1.
  eng::GameObject* world = tpl->Instantiate(holder->GetTransform(), true);
  EXPECT_EQ(world->GetTransform()->GetParent(), holder->GetTransform());
  auto p = world->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);

  // An explicit position and rotation are world values even with a parent, and they replace the
  // template's own, including its 90 degrees about z.
  eng::GameObject* placed = tpl->Instantiate(eng::Vec3(0, -160, 0), eng::Quat(1, 0, 0, 0), holder->GetTransform());
  EXPECT_EQ(placed->GetTransform()->GetParent(), holder->GetTransform());
  p = placed->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, -160, 1e-4f);
  EXPECT_NEAR(placed->GetTransform()->GetEulerAngles().z, 0, 1e-4f);
}

TEST_F(TemplateTest, IdentityIsStablePerPath) {
  auto tpl = Plane();
  auto shot = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/shot");
  ASSERT_TRUE(tpl && shot);
  std::uint64_t id = tpl->Id();
  EXPECT_NE(id, shot->Id());
  // The tpl pointer keeps the first template alive past the unload, so the reloaded one cannot
  // reuse its address and the pointer comparison below is meaningful.
  eng::Resources::Unload("Player/Velda/Velda");
  auto again = Plane();
  ASSERT_TRUE(again);
  EXPECT_NE(again, tpl);
  EXPECT_EQ(again->Id(), id);  // pools keep their key across a reload

  // Two templates built from the same JSON text without going through Resources still get
  // different ids; otherwise pools keyed by id would mix their objects.
  auto anon1 = eng::ObjectTemplate::FromJson(eng::Json::parse(R"({"root":{}})"), "", nullptr);
  auto anon2 = eng::ObjectTemplate::FromJson(eng::Json::parse(R"({"root":{}})"), "", nullptr);
  ASSERT_TRUE(anon1 && anon2);
  EXPECT_NE(anon1->Id(), anon2->Id());
}

TEST_F(TemplateTest, BadTemplatesFailTheLoadWithTheFieldPath) {
  // Pairs a root node with the log text expected for it. The text spells out the path to the
  // faulty value: a bad speed in the first component of the first child gives
  // root.children[0].components[0].fields.speed.
  struct Case {
    const char* root;
    const char* line;
  };
  const Case cases[] = {
      {R"({"children":[{"components":[{"type":"Mover","fields":{"speed":"fast"}}]}]})",
       "Resources: Prefabs/bad: root.children[0].components[0].fields.speed: expected number, got string"},
      {R"({"components":[{"type":"Mover","fields":{"hitPoint":{"$ref":5}}}]})",
       "Resources: Prefabs/bad: root.components[0].fields.hitPoint: no object or component has id 5 in this template"},
      {R"({"components":[{"type":"Mover","fields":{"hitPoint":"HitPoint"}}]})",
       "Resources: Prefabs/bad: root.components[0].fields.hitPoint: expected {\"$ref\": id}, got string"},
      {R"({"id":1,"children":[{"id":1}]})", "Resources: Prefabs/bad: root.children[0].id: id 1 is used twice"},
      {R"({"children":{}})", "Resources: Prefabs/bad: root.children: expected array, got object"},
      {R"({"position":[1,2]})", "Resources: Prefabs/bad: root.position: expected 3 numbers, got 2"},
      {R"({"transform":{"type":"Mover"}})",
       "Resources: Prefabs/bad: root.transform.type: \"Mover\" is not a transform type"},
  };
  for (const auto& c : cases) {
    // All cases reuse one path, which relies on a failed load leaving nothing cached that would
    // answer the next one.
    Write("Prefabs/bad.json", std::string(R"({"$type":"ObjectTemplate","root":)") + c.root + "}");
    // A new capture per case keeps the count of one error from including earlier cases.
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<eng::ObjectTemplate>("Prefabs/bad")) << c.root;
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1) << c.root;
    EXPECT_TRUE(cap.Contains(c.line)) << c.root << "\n got: " << (cap.Lines().empty() ? "" : cap.Lines().back());
  }
  // With no root at all there is no node to point at, so the message carries the resource path
  // alone.
  Write("Prefabs/bad.json", R"({"$type":"ObjectTemplate"})");
  eng::LogCapture cap;
  EXPECT_FALSE(eng::Resources::Load<eng::ObjectTemplate>("Prefabs/bad"));
  EXPECT_TRUE(cap.Contains("Resources: Prefabs/bad: no \"root\" object"));
}

// Reading and copying nodes and field documents recurse once per level, so
// nesting far past any authored file is refused before it can use up the stack.
TEST_F(TemplateTest, AbsurdNestingFailsTheLoadWithOneLine) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    // Reserving the full length avoids repeated regrowth; the longest run here is 13 characters
    // times 100000, about 1.3 MB.
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const int kDeep = 100000;
  // The first text nests whole nodes, the second nests arrays inside one field value, so both the
  // node tree and the field documents are covered.
  const std::string cases[] = {
      repeat(R"({"children":[)", kDeep) + "{}" + repeat("]}", kDeep),
      R"({"components":[{"type":"Marker","fields":{"tag":)" + repeat("[", kDeep) + repeat("]", kDeep) + "}}]}",
  };
  for (const auto& root : cases) {
    Write("Prefabs/deep.json", std::string(R"({"$type":"ObjectTemplate","root":)") + root + "}");
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<eng::ObjectTemplate>("Prefabs/deep"));
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains("Resources: Prefabs/deep: parse error at line 1, column")) << cap.Lines().back();
    EXPECT_TRUE(cap.Contains("nested deeper than 512 levels"));
  }
  // Deep, but within the cap, still loads.
  Write("Prefabs/deep.json", std::string(R"({"$type":"ObjectTemplate","root":)") + repeat(R"({"children":[)", 100) +
                                 "{}" + repeat("]}", 100) + "}");
  // Each of the 100 repeats opens an object and an array, which with the outer object and the
  // innermost one makes 202 levels, below the limit of 512.
  EXPECT_TRUE(eng::Resources::Load<eng::ObjectTemplate>("Prefabs/deep"));
}

TEST_F(TemplateTest, UnknownComponentTypesAreLeftOutWithAWarning) {
  Write("Prefabs/partial.json", R"({"$type":"ObjectTemplate","root":{"name":"P","components":[
    {"type":"NotYetWritten","fields":{"x":1}},
    {"type":"Marker","fields":{"tag":3,"colour":"red"}}]}})");
  eng::LogCapture cap;
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/partial");
  ASSERT_TRUE(tpl);
  EXPECT_TRUE(
      cap.Contains("Prefabs/partial: root.components[0].type: no component type \"NotYetWritten\" is registered"));
  EXPECT_TRUE(cap.Contains("Prefabs/partial: root.components[1].fields.colour: unknown member, ignored"));
  // Forgets the load's warnings, so that the count below covers Instantiate alone.
  cap.Clear();
  eng::GameObject* go = tpl->Instantiate();
  EXPECT_EQ(go->GetComponent<Marker>()->tag, 3);
  EXPECT_EQ(go->Components().size(), 2u);           // transform and marker
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 0);  // said once, at load
}

TEST_F(TemplateTest, ScenesFromDataUseTheSameNodes) {
  Write("Scenes/Stage01Bg.json", R"({"$type":"SceneData","roots":[
    {"name":"Camera","id":1,"position":[0,0,-10]},
    {"name":"Ground","components":[{"type":"Mover","fields":{"speed":2,"hitPoint":{"$ref":1}}}]}]})");
  eng::SceneManager::LoadScene("Stage01Bg", eng::LoadSceneMode::Additive);
  // The load is carried out by the next frame; before that the scene cannot be looked up.
  engine_.Frame();
  eng::Scene* scene = eng::SceneManager::GetSceneByName("Stage01Bg");
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->GetRootGameObjects().size(), 2u);
  eng::GameObject* ground = scene->GetRootGameObjects()[1];
  EXPECT_EQ(ground->GetName(), "Ground");  // no "(Clone)" in scenes
  auto* mover = ground->GetComponent<Mover>();
  ASSERT_TRUE(mover);
  // The reference on the second root reaches an object under the first, so ids are shared across
  // all roots of a scene file.
  EXPECT_EQ(mover->hitPoint.Get(), scene->GetRootGameObjects()[0]->GetTransform());
  EXPECT_TRUE(mover->awakeSawFields);

  eng::LogCapture cap;
  eng::SceneManager::LoadScene("NoSuchScene", eng::LoadSceneMode::Additive);
  engine_.Frame();
  EXPECT_FALSE(eng::SceneManager::GetSceneByName("NoSuchScene"));
}

TEST_F(TemplateTest, ComponentsByName) {
  eng::GameObject* go = eng::GameObject::Create("x");
  eng::Component* c = eng::ComponentTypes::Add(go, "Marker");
  // Add returns the base type; the cast proves that the name created the right class.
  ASSERT_TRUE(dynamic_cast<Marker*>(c));
  EXPECT_EQ(eng::ComponentTypes::NameOf(c), "Marker");
  eng::LogCapture cap;
  EXPECT_FALSE(eng::ComponentTypes::Add(go, "Nope"));
  EXPECT_TRUE(cap.Contains("no component type \"Nope\""));
}

// A described struct that is not a component, for reading a reference field where there is no
// object tree to search.
struct Holder {
  eng::Ref<eng::GameObject> who;
  static void Describe(eng::FieldList<Holder>& f) { f.Add("who", &Holder::who); }
};

TEST_F(TemplateTest, ObjectReferencesOutsideATemplateAreRefused) {
  Holder h;
  std::string error;
  EXPECT_FALSE(eng::TryFromJsonText(R"({"who":{"$ref":1}})", h, {"save"}, &error));
  EXPECT_EQ(error, "save: who: object references are read only inside a template");
  // Null needs no lookup, so it is accepted even outside a template.
  EXPECT_TRUE(eng::TryFromJsonText(R"({"who":null})", h));
}

}  // namespace
