#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/testing.h"

namespace {

using eng::GameObject;

std::vector<std::string>* gLog = nullptr;

class Probe : public eng::Behaviour {
 public:
  std::string tag = "p";

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (gLog) gLog->push_back(tag + ":" + what);
  }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  eng::EngineTestScope engine;
  std::vector<std::string> log;
};

TEST_F(ObjectModel, LifeCycleOrderOverOneFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  // The creation handler and OnEnable run inside AddComponent.
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  log.clear();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(ObjectModel, InactiveObjectDefersAwakeUntilActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Probe>();
  EXPECT_TRUE(log.empty());
  engine.Frame();
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(ObjectModel, ParentDeactivationReachesChildren) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  child->AddComponent<Probe>()->tag = "c";
  log.clear();
  parent->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
  log.clear();
  engine.Frame();
  EXPECT_TRUE(log.empty());  // no updates while inactive
}

TEST_F(ObjectModel, DeferredDestroyLeavesRefAliveUntilEndOfFrame) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  eng::Ref<Probe> ref(p);
  eng::Ref<GameObject> goRef(go);
  eng::Destroy(go);
  EXPECT_TRUE(ref);
  engine.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(log.back(), "p:OnDestroy");
}

TEST_F(ObjectModel, RefToDestroyedObjectStaysAbsentWhenSlotIsReused) {
  auto* a = GameObject::Create("a");
  eng::Ref<GameObject> ref(a);
  eng::DestroyImmediate(a);
  EXPECT_FALSE(ref);
  // The next object takes the freed slot; the old ref must not see it.
  auto* b = GameObject::Create("b");
  EXPECT_FALSE(ref);
  EXPECT_EQ(eng::Ref<GameObject>(b).Get(), b);
}

TEST_F(ObjectModel, DestroyingParentDestroysChildrenFirst) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  parent->AddComponent<Probe>()->tag = "p";
  child->AddComponent<Probe>()->tag = "c";
  log.clear();
  eng::DestroyImmediate(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
}

TEST_F(ObjectModel, TransformReparentKeepsOrDropsWorldPlacement) {
  auto* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 20, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 1});
  auto* a = GameObject::Create("a");
  a->GetTransform()->SetPosition({12, 20, 0});
  a->GetTransform()->SetParent(parent->GetTransform(), true);
  EXPECT_NEAR(a->GetTransform()->GetPosition().x, 12.0f, 1e-5);
  EXPECT_NEAR(a->GetTransform()->GetLocalPosition().x, 1.0f, 1e-5);

  auto* b = GameObject::Create("b");
  b->GetTransform()->SetLocalPosition({1, 0, 0});
  b->GetTransform()->SetParent(parent->GetTransform(), false);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, 12.0f, 1e-5);

  parent->GetTransform()->SetPosition({0, 0, 0});  // children follow
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, 2.0f, 1e-5);
}

TEST_F(ObjectModel, EulerAnglesRoundTrip) {
  struct Case {
    eng::Vec3 in;
  } cases[] = {{{0, 0, 90}}, {{0, 0, 270}}, {{30, 40, 50}}, {{0, 180, 0}}, {{10, 0, 350}}};
  for (auto& c : cases) {
    eng::Vec3 back = eng::Transform::QuatToEuler(eng::Transform::EulerToQuat(c.in));
    eng::Quat q1 = eng::Transform::EulerToQuat(c.in), q2 = eng::Transform::EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  // A z rotation of 90 turns +x into +y (counter-clockwise on screen).
  eng::Vec3 v = eng::Transform::EulerToQuat({0, 0, 90}) * eng::Vec3(1, 0, 0);
  EXPECT_NEAR(v.y, 1.0f, 1e-5);
}

TEST_F(ObjectModel, ParentingUnderOwnDescendantIsRefused) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  b->GetTransform()->SetParent(a->GetTransform());
  eng::LogCapture cap;
  a->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
  EXPECT_TRUE(cap.Contains("descendant"));
}

TEST_F(ObjectModel, FindByTypeSeesActiveObjectsAcrossScenes) {
  auto* inactive = GameObject::Create("inactive");
  inactive->AddComponent<Probe>()->tag = "hidden";
  inactive->SetActive(false);
  EXPECT_EQ(eng::FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(eng::FindObjectOfType<Probe>(true), nullptr);
  auto* kept = GameObject::Create("kept");
  kept->AddComponent<Probe>()->tag = "kept";
  eng::DontDestroyOnLoad(kept);
  EXPECT_EQ(eng::FindObjectOfType<Probe>()->tag, "kept");
  EXPECT_EQ(eng::FindGameObject("kept"), kept);
}

TEST_F(ObjectModel, ActivationBatchHoldsAwakeUntilFieldsAreSet) {
  std::string seen;
  struct Reader : eng::Behaviour {
    std::string* out = nullptr;
    std::string value = "default";
    void Awake() override { *out = value; }
  };
  {
    eng::ActivationBatch batch;
    auto* go = GameObject::Create("t");
    auto* r = go->AddComponent<Reader>();
    r->out = &seen;
    r->value = "from data";
    EXPECT_EQ(seen, "");
  }
  EXPECT_EQ(seen, "from data");
}

TEST_F(ObjectModel, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : eng::Behaviour {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("spawned")->AddComponent<Probe>()->tag = "s";
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  engine.Frame();
  // Awake ran inside AddComponent, before the tag was set.
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  log.clear();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "s:FixedUpdate", "s:Update", "s:LateUpdate"}));
}

TEST_F(ObjectModel, FailingCallbackIsLoggedAndOthersStillRun) {
  struct Thrower : eng::Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  GameObject::Create("p")->AddComponent<Probe>();
  eng::LogCapture cap;
  log.clear();
  engine.Frame();
  EXPECT_TRUE(cap.Contains("boom"));
  EXPECT_NE(std::find(log.begin(), log.end(), "p:Update"), log.end());
}

// The frame passes reach a behaviour for each callback its class (or a base
// between it and Behaviour) overrides, in creation order, and skip the ones
// left at the empty default.
TEST_F(ObjectModel, FrameCallbacksReachWhatEachClassOverridesInCreationOrder) {
  struct OnlyUpdate : eng::Behaviour {
    void Update() override { gLog->push_back("u:Update"); }
  };
  struct StartAndLate : eng::Behaviour {
    void Start() override { gLog->push_back("s:Start"); }
    void LateUpdate() override { gLog->push_back("s:LateUpdate"); }
  };
  struct Inherits : StartAndLate {};
  struct Quiet : eng::Behaviour {};
  struct FixedOnly : eng::Behaviour {
    void FixedUpdate() override { gLog->push_back("f:FixedUpdate"); }
  };
  auto* go = GameObject::Create("mixed");
  go->AddComponent<Quiet>();
  go->AddComponent<OnlyUpdate>();
  go->AddComponent<Inherits>();
  go->AddComponent<Quiet>();
  go->AddComponent<FixedOnly>();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "f:FixedUpdate", "u:Update", "s:LateUpdate"}));
  log.clear();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"f:FixedUpdate", "u:Update", "s:LateUpdate"}));
}

// World values derived from the parents (position, rotation, scale, the
// inverse) are kept between changes; a change anywhere above reaches every
// descendant that read them, also below a root that never moved before.
TEST_F(ObjectModel, DerivedWorldValuesFollowEveryChangeAbove) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid");
  auto* leaf = GameObject::Create("leaf");
  mid->GetTransform()->SetParent(root->GetTransform(), false);
  leaf->GetTransform()->SetParent(mid->GetTransform(), false);
  leaf->GetTransform()->SetLocalPosition({1, 0, 0});
  eng::Transform* t = leaf->GetTransform();
  struct Case {
    const char* name;
    void (*change)(eng::Transform* root);
    eng::Vec3 position;
    float angleZ;
    eng::Vec3 scale;
    bool readRotationOnly = false;  // before the change
  };
  const Case cases[] = {
      {"moved",
       [](eng::Transform* r) {
         r->SetPosition({5, 0, 0});
       },
       {6, 0, 0},
       0,
       {1, 1, 1}},
      {"turned",
       [](eng::Transform* r) {
         r->SetEulerAngles({0, 0, 90});
       },
       {5, 1, 0},
       90,
       {1, 1, 1}},
      {"scaled",
       [](eng::Transform* r) {
         r->SetLocalScale({2, 2, 2});
       },
       {5, 2, 0},
       90,
       {2, 2, 2}},
      {"set again",
       [](eng::Transform* r) {
         r->SetLocalScale({2, 2, 2});
       },
       {5, 2, 0},
       90,
       {2, 2, 2}},
      {"turned back",
       [](eng::Transform* r) {
         r->SetEulerAngles({0, 0, 0});
       },
       {9, 0, 0},
       0,
       {2, 2, 2},
       true},
  };
  for (const Case& c : cases) {
    // Read first so that the values are kept.
    if (c.readRotationOnly) {
      root->GetTransform()->SetLocalPosition({7, 0, 0});  // nothing above is kept now
      (void)t->GetRotation();
    } else {
      (void)t->GetPosition(), (void)t->GetRotation(), (void)t->GetLossyScale(), (void)t->InverseTransformPoint({});
    }
    c.change(root->GetTransform());
    const eng::Vec3 p = t->GetPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-4) << c.name;
    EXPECT_NEAR(p.y, c.position.y, 1e-4) << c.name;
    EXPECT_NEAR(t->GetEulerAngles().z, c.angleZ, 1e-3) << c.name;
    EXPECT_NEAR(t->GetLossyScale().x, c.scale.x, 1e-5) << c.name;
    const eng::Vec3 back = t->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0.0f, 1e-4) << c.name;
    EXPECT_NEAR(back.y, 0.0f, 1e-4) << c.name;
    const eng::Vec3 inMid = mid->GetTransform()->InverseTransformPoint(p);
    EXPECT_NEAR(inMid.x, 1.0f, 1e-4) << c.name;
  }
}

// Children leave their parent's list from anywhere, and scene roots their
// scene's, the others keeping their order.
TEST_F(ObjectModel, UnlinkingAChildOrARootKeepsTheOthersInOrder) {
  for (int gone = 0; gone < 4; ++gone) {
    auto* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) {
      kids.push_back(GameObject::Create(std::to_string(i)));
      kids.back()->GetTransform()->SetParent(parent->GetTransform(), false);
    }
    eng::DestroyImmediate(kids[std::size_t(gone)]);
    std::string order;
    for (int i = 0; i < parent->GetTransform()->GetChildCount(); ++i)
      order += parent->GetTransform()->GetChild(i)->GetGameObject()->GetName();
    std::string expected = "0123";
    expected.erase(std::size_t(gone), 1);
    EXPECT_EQ(order, expected);

    kids[std::size_t((gone + 1) % 4)]->GetTransform()->SetParent(nullptr);
    const auto& roots = parent->GetScene()->GetRootGameObjects();
    const auto before = roots.size();
    eng::DestroyImmediate(parent);
    ASSERT_EQ(roots.size(), before - 1);
    EXPECT_EQ(roots.back()->GetName(), std::to_string((gone + 1) % 4)) << "the root that was last stays last";
  }
}

// A transform under no parent, or under one placed exactly at the identity,
// answers its world position without the matrix; the bits must match what
// the matrix gives, signed zeros and values that are not finite included.
TEST_F(ObjectModel, WorldPositionWithoutAMatrixHasTheMatrixBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const eng::Vec3 positions[] = {{-0.0f, 0.0f, -0.0f},         {1.5f, -2.25f, 0.0f},  {inf, 1.0f, 0.0f},
                                 {std::nanf(""), -0.0f, 3.0f}, {-1e30f, 7.0f, -0.0f}, {0.0f, -5.0f, 0.0f},
                                 {-3.0f, -0.0f, 2.0f}};
  auto* holder = GameObject::Create("holder");
  auto* loose = GameObject::Create("loose");
  auto* held = GameObject::Create("held");
  held->GetTransform()->SetParent(holder->GetTransform(), false);
  const eng::Quat turn = eng::Transform::EulerToQuat({0, 0, 30});
  // Bit for bit; any NaN matches any NaN.
  auto same = [](eng::Vec3 a, eng::Vec3 b) {
    for (int i = 0; i < 3; ++i)
      if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return false;
    return true;
  };
  for (const eng::Vec3& p : positions) {
    const eng::Mat4 local = glm::translate(eng::Mat4(1.0f), p) * glm::mat4_cast(turn) *
                            glm::scale(eng::Mat4(1.0f), eng::Vec3(2.0f, 2.0f, 1.0f));
    const eng::Vec3 alone(local[3]), under((eng::Mat4(1.0f) * local)[3]);
    for (GameObject* go : {loose, held}) {
      eng::Transform* t = go->GetTransform();
      t->SetLocalRotation(turn);
      t->SetLocalScale({2, 2, 1});
      t->SetLocalPosition(p);
      EXPECT_TRUE(same(t->GetPosition(), go == loose ? alone : under)) << go->GetName() << " at " << p.x;
      EXPECT_TRUE(same(t->GetPosition(), eng::Vec3(t->GetLocalToWorldMatrix()[3]))) << go->GetName();
    }
    // Setting the world position under the identity gives the product's bits.
    held->GetTransform()->SetPosition(p);
    const eng::Vec3 expected(glm::inverse(eng::Mat4(1.0f)) * eng::Vec4(p, 1.0f));
    EXPECT_TRUE(same(held->GetTransform()->GetLocalPosition(), expected)) << p.x;
  }
  // Moving the holder away from the identity and back reaches the kept position.
  held->GetTransform()->SetLocalPosition({1, 2, 0});
  EXPECT_EQ(held->GetTransform()->GetPosition(), eng::Vec3(1, 2, 0));
  holder->GetTransform()->SetPosition({10, 0, 0});
  EXPECT_EQ(held->GetTransform()->GetPosition(), eng::Vec3(11, 2, 0));
  holder->GetTransform()->SetPosition({0, 0, 0});
  EXPECT_EQ(held->GetTransform()->GetPosition(), eng::Vec3(1, 2, 0));
  // A child of a moved transform follows it, and the moved one keeps its turn.
  auto* child = GameObject::Create("child");
  child->GetTransform()->SetParent(held->GetTransform(), false);
  child->GetTransform()->SetLocalPosition({1, 0, 0});
  (void)child->GetTransform()->GetPosition();
  const eng::Vec3 turned = held->GetTransform()->GetEulerAngles();
  held->GetTransform()->Translate({0, 5, 0});
  EXPECT_NEAR(held->GetTransform()->GetEulerAngles().z, turned.z, 1e-4);
  const eng::Vec3 c = child->GetTransform()->GetPosition();
  EXPECT_NEAR(c.x, 1.0f + 2.0f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-4);
  EXPECT_NEAR(c.y, 7.0f + 2.0f * std::sin(30.0f * 3.14159265f / 180.0f), 1e-4);
  // Further moves, with the holder's inverse now known to be the identity,
  // still reach the child and the moved transform's own matrix.
  for (int step = 1; step <= 2; ++step) {
    (void)held->GetTransform()->GetLocalToWorldMatrix();
    held->GetTransform()->Translate({0, 1, 0});
    const eng::Vec3 moved(1, 7.0f + float(step), 0);
    EXPECT_EQ(held->GetTransform()->GetPosition(), moved);
    EXPECT_EQ(eng::Vec3(held->GetTransform()->GetLocalToWorldMatrix()[3]), moved);
    EXPECT_NEAR(child->GetTransform()->GetPosition().y, c.y + float(step), 1e-4) << step;
  }
}

// A driver that keeps its own position and counts what it hears; the
// transform's listener counts changes.
struct HeldPosition : eng::Transform::Driver, eng::Transform::Listener {
  eng::Vec3 at{0.0f};
  int ended = 0, heard = 0;
  eng::Vec3 positionWhenEnded{0.0f};
  eng::Vec3 DrivenLocalPosition(const eng::Vec3&) const override { return at; }
  void DriveEnded(eng::Transform& t) override {
    ++ended;
    positionWhenEnded = t.GetLocalPosition();
  }
  void OnTransformChanged(const eng::Transform&, bool) override { ++heard; }
};

TEST_F(ObjectModel, ADrivenTransformReadsItsDriverAndAnyChangeEndsTheDrive) {
  auto* holder = GameObject::Create("holder");
  auto* go = GameObject::Create("driven");
  eng::Transform* t = go->GetTransform();
  t->SetParent(holder->GetTransform(), false);
  HeldPosition d;
  t->SetListener(&d);
  const eng::Quat turn = eng::Transform::EulerToQuat({0, 0, 90});
  using Change = std::function<void(eng::Transform*)>;
  const struct {
    const char* name;
    Change change;
    eng::Vec3 after;  // the local position once changed
  } cases[] = {
      {"translate",
       [](eng::Transform* x) {
         x->Translate({1, 0, 0});
       },
       {6, 6, 0}},
      {"set position",
       [](eng::Transform* x) {
         x->SetPosition({9, 9, 0});
       },
       {9, 9, 0}},
      {"set local position",
       [](eng::Transform* x) {
         x->SetLocalPosition({8, 8, 0});
       },
       {8, 8, 0}},
      {"rotate", [&](eng::Transform* x) { x->SetLocalRotation(turn); }, {5, 6, 0}},
      {"scale",
       [](eng::Transform* x) {
         x->SetLocalScale({2, 2, 1});
       },
       {5, 6, 0}},
      {"holder moves",
       [&](eng::Transform*) {
         holder->GetTransform()->SetPosition({1, 0, 0});
       },
       {5, 6, 0}},
      {"interrupted", [](eng::Transform* x) { x->InterruptDrive(); }, {5, 6, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    holder->GetTransform()->SetPosition({0, 0, 0});
    t->SetLocalRotation({1, 0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    (void)t->GetPosition();
    d = HeldPosition{};
    ASSERT_TRUE(t->StartDrive(&d));
    // Every read asks the driver, however often it moved in between.
    for (const eng::Vec3 p : {eng::Vec3(1, 2, 0), eng::Vec3(3, 4, 0), eng::Vec3(5, 6, 0)}) {
      d.at = p;
      // The reads that keep derived values come before the one that drops them.
      EXPECT_EQ(t->GetPosition(), p);
      EXPECT_TRUE(t->PlainPlacement());
      EXPECT_EQ(eng::Vec3(t->GetLocalToWorldMatrix()[3]), p);
      EXPECT_EQ(t->InverseTransformPoint(p), eng::Vec3(0));
      EXPECT_EQ(t->GetPosition(), p);
      EXPECT_EQ(t->GetLocalPosition(), p);
    }
    EXPECT_EQ(d.heard, 0);
    c.change(t);
    EXPECT_FALSE(t->IsDriven());
    EXPECT_EQ(d.ended, 1);
    // The driver's position was taken back before the change was made.
    EXPECT_EQ(d.positionWhenEnded, eng::Vec3(5, 6, 0));
    EXPECT_EQ(t->GetLocalPosition(), c.after);
    // The listener, which the driver kept current, hears of the change.
    if (std::string(c.name) != "interrupted") {
      EXPECT_EQ(d.heard, 1);
    }
    d.at = {-1, -1, 0};
    EXPECT_EQ(t->GetLocalPosition(), c.after);
  }
  // Stopping is quiet and keeps the last position; a transform with children
  // is refused, and parenting under a driven one ends its drive.
  t->SetLocalPosition({0, 0, 0});
  d = HeldPosition{};
  ASSERT_TRUE(t->StartDrive(&d));
  d.at = {4, 4, 0};
  t->StopDrive();
  EXPECT_EQ(d.ended, 0);
  EXPECT_EQ(t->GetLocalPosition(), eng::Vec3(4, 4, 0));
  EXPECT_FALSE(holder->GetTransform()->StartDrive(&d));
  ASSERT_TRUE(t->StartDrive(&d));
  GameObject::Create("child")->GetTransform()->SetParent(t, false);
  EXPECT_FALSE(t->IsDriven());
  EXPECT_EQ(d.ended, 1);
  t->SetListener(nullptr);
}

// A drive that turns answers rotation reads from its driver too, however
// often it turned in between, and a rotation set to what it holds keeps it;
// one that does not turn is never asked for its rotation.
TEST_F(ObjectModel, ADriveThatTurnsAnswersRotationReadsAndHandsTheRotationBack) {
  struct Turning : HeldPosition {
    eng::Quat rotation{1, 0, 0, 0};
    mutable int asked = 0;
    eng::Quat DrivenLocalRotation(const eng::Quat&) const override {
      ++asked;
      return rotation;
    }
  };
  auto* holder = GameObject::Create("holder");
  eng::Transform* t = GameObject::Create("driven")->GetTransform();
  t->SetParent(holder->GetTransform(), false);
  Turning d;
  (void)t->GetRotation();
  ASSERT_TRUE(t->StartDrive(&d, true));
  for (const float z : {30.0f, 75.0f, -140.0f}) {
    d.rotation = eng::Transform::EulerToQuat({0, 0, z});
    EXPECT_EQ(t->GetLocalRotation(), d.rotation);
    EXPECT_EQ(t->GetRotation(), d.rotation);
    EXPECT_EQ(eng::Mat4(t->GetLocalToWorldMatrix()), glm::mat4_cast(d.rotation));
    EXPECT_NEAR(t->GetLocalEulerAngles().z, z < 0 ? z + 360.0f : z, 1e-3f);
  }
  // Set, unread, to what the driver holds: no change.
  d.rotation = eng::Transform::EulerToQuat({0, 0, 10});
  t->SetLocalRotation(d.rotation);
  EXPECT_TRUE(t->IsDriven());
  // Ending takes the driver's last rotation back, whatever it says later.
  t->StopDrive();
  const eng::Quat last = d.rotation;
  d.rotation = {1, 0, 0, 0};
  EXPECT_EQ(t->GetLocalRotation(), last);
  EXPECT_EQ(t->GetRotation(), last);
  d.asked = 0;
  ASSERT_TRUE(t->StartDrive(&d));
  (void)t->GetRotation();
  (void)t->GetLocalToWorldMatrix();
  EXPECT_EQ(t->GetLocalRotation(), last);
  EXPECT_EQ(d.asked, 0);
  t->StopDrive();
}

// Objects made inside one slab scope sit one after another, each on its own
// cache lines; the slab goes back to the heap only once the last of them is
// gone and the slabs too.
TEST_F(ObjectModel, ObjectsMadeTogetherShareASlabThatLastsAsLongAsThey) {
  const std::size_t before = eng::ObjectSlabs::SlabsHeld();
  std::vector<GameObject*> made;
  {
    eng::ObjectSlabs slabs(4096);
    {
      eng::ObjectSlabs::Scope scope(slabs);
      for (int i = 0; i < 3; ++i) {
        made.push_back(GameObject::Create("in slab"));
        made.back()->AddComponent<Probe>();
      }
    }
    auto* outside = GameObject::Create("outside");
    EXPECT_EQ(slabs.SlabsMade(), 1u);
    EXPECT_EQ(eng::ObjectSlabs::SlabsHeld(), before + 1);
    auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    for (std::size_t i = 0; i < made.size(); ++i) {
      const std::uintptr_t go = address(made[i]);
      const std::uintptr_t probe = address(made[i]->GetComponent<Probe>());
      EXPECT_GT(probe, go);
      EXPECT_LT(probe - go, 1024u) << "an object and its components are made next to each other";
      EXPECT_EQ(go % 64, 0u) << "objects in a slab start on a cache line";
      EXPECT_EQ(probe % 64, 0u);
      if (i > 0) {
        EXPECT_GT(go, address(made[i - 1]->GetComponent<Probe>()));
      }
    }
    eng::DestroyImmediate(outside);
    eng::DestroyImmediate(made[0]);
  }
  // The slabs are gone, two objects still live in their slab.
  EXPECT_EQ(eng::ObjectSlabs::SlabsHeld(), before + 1);
  eng::Ref<GameObject> last(made[2]);
  eng::DestroyImmediate(made[1]);
  EXPECT_TRUE(last.IsAlive());
  EXPECT_EQ(made[2]->GetName(), "in slab");
  eng::DestroyImmediate(made[2]);
  EXPECT_EQ(eng::ObjectSlabs::SlabsHeld(), before);
}

// A scope that goes on making objects gets ever larger slabs, up to one huge
// page, each of those on its own 2 MiB boundary; all of them go back.
TEST_F(ObjectModel, SlabsGrowToHugePagesAndAllGoBack) {
  const std::size_t before = eng::ObjectSlabs::SlabsHeld();
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  {
    eng::ObjectSlabs slabs(64 * 1024);
    std::vector<GameObject*> made;
    {
      eng::ObjectSlabs::Scope scope(slabs);
      // Well over 64 KiB + 128 KiB + ... + 2 MiB + 2 MiB of objects.
      while (slabs.SlabsMade() < 7) made.push_back(GameObject::Create("grown"));
    }
    // Doubling from 64 KiB: 64, 128, 256, 512, 1024, 2048, 2048 KiB.
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(made.back());
    const std::uintptr_t previous = reinterpret_cast<std::uintptr_t>(made[made.size() - 2]);
    EXPECT_NE(last / kHuge, previous / kHuge) << "the seventh slab starts a huge page of its own";
    EXPECT_LT(last % kHuge, 1024u) << "the first object of a huge slab sits at its start";
    EXPECT_GT(made.size(), 2 * 2048 * 1024 / 1024u) << "the later slabs are the large ones";
    for (GameObject* go : made) eng::DestroyImmediate(go);
  }
  EXPECT_EQ(eng::ObjectSlabs::SlabsHeld(), before);
}
// Children leave from anywhere, many at a time and in any order, while
// others arrive and move: positions, lookups and order always match a plain
// list given the same steps.
TEST_F(ObjectModel, ChildOrderSurvivesManyUnlinksAnywhere) {
  auto* parent = GameObject::Create("parent");
  eng::Transform* pt = parent->GetTransform();
  std::vector<GameObject*> model;
  int made = 0;
  auto add = [&] {
    auto* go = GameObject::Create("k" + std::to_string(made++));
    go->GetTransform()->SetParent(pt, false);
    model.push_back(go);
  };
  for (int i = 0; i < 300; ++i) add();
  auto order = [&] {
    std::vector<GameObject*> seen;
    for (int i = 0; i < pt->GetChildCount(); ++i) seen.push_back(pt->GetChild(i)->GetGameObject());
    return seen;
  };
  std::mt19937 random(7);
  auto any = [&] { return std::size_t(random() % model.size()); };
  for (int round = 0; round < 40; ++round) {
    // A run of removals with no reads in between leaves holes behind.
    for (int k = 0; k < 12 && model.size() > 1; ++k) {
      const std::size_t at = any();
      GameObject* gone = model[at];
      model.erase(model.begin() + std::ptrdiff_t(at));
      if (k % 3 == 2)
        gone->GetTransform()->SetParent(nullptr);
      else
        eng::DestroyImmediate(gone);
    }
    for (int k = 0; k < 6; ++k) add();
    const std::size_t from = any(), to = any();
    GameObject* moved = model[from];
    model.erase(model.begin() + std::ptrdiff_t(from));
    model.insert(model.begin() + std::ptrdiff_t(to), moved);
    moved->GetTransform()->SetSiblingIndex(int(to));
    const std::size_t probe = any();
    ASSERT_EQ(pt->GetChildCount(), int(model.size()));
    EXPECT_EQ(model[probe]->GetTransform()->GetSiblingIndex(), int(probe));
    EXPECT_EQ(pt->Find(model[probe]->GetName()), model[probe]->GetTransform());
    ASSERT_EQ(order(), model) << "round " << round;
  }
  // Deferred destroys of most children, front first, in one frame.
  for (std::size_t i = 0; i + 1 < model.size(); i += 2) eng::Destroy(model[i]);
  std::vector<GameObject*> kept;
  for (std::size_t i = 1; i < model.size(); i += 2) kept.push_back(model[i]);
  if (model.size() % 2 == 1) kept.push_back(model.back());
  engine.Frame();
  EXPECT_EQ(order(), kept);
  EXPECT_EQ(kept.back()->GetTransform()->GetSiblingIndex(), int(kept.size()) - 1);
}

class Watcher : public eng::Behaviour {
 public:
  std::function<void()> onDisable, onDestroy;

 protected:
  void OnDisable() override {
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// While an object is destroyed, everything on and under it reports
// destroying to every callback, whichever part goes first; nothing else
// does, and a deferred destroy marks only the object itself until it runs.
TEST_F(ObjectModel, EverythingUnderADestroyedObjectIsDestroyingDuringItsCallbacks) {
  auto* root = GameObject::Create("root");
  auto* first = GameObject::Create("first");
  auto* grandchild = GameObject::Create("grandchild");
  auto* last = GameObject::Create("last");
  auto* outside = GameObject::Create("outside");
  first->GetTransform()->SetParent(root->GetTransform());
  grandchild->GetTransform()->SetParent(first->GetTransform());
  last->GetTransform()->SetParent(root->GetTransform());
  auto* rootProbe = root->AddComponent<Probe>();
  grandchild->AddComponent<Probe>();
  outside->AddComponent<Probe>();

  eng::Destroy(root);
  EXPECT_TRUE(root->IsDestroying());
  EXPECT_FALSE(rootProbe->IsDestroying());
  EXPECT_FALSE(first->IsDestroying());
  EXPECT_NE(grandchild->GetComponent<Probe>(), nullptr);

  std::vector<bool> seen;
  last->AddComponent<Watcher>()->onDestroy = [&] {
    seen = {root->IsDestroying(),
            rootProbe->IsDestroying(),
            first->IsDestroying(),
            grandchild->IsDestroying(),
            grandchild->GetComponent<Probe>() == nullptr,
            outside->IsDestroying(),
            outside->GetComponent<Probe>() == nullptr};
  };
  engine.Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, true, false, false}));
  EXPECT_FALSE(outside->IsDestroying());
  EXPECT_FALSE(outside->GetComponent<Probe>()->IsDestroying());
}

// A callback that takes a child out of a tree being destroyed rescues it: it
// lives on as an ordinary object that can be destroyed later.
TEST_F(ObjectModel, AChildTakenOutDuringItsParentsDestroyLivesOnAsAnOrdinaryObject) {
  auto* root = GameObject::Create("root");
  auto* rescued = GameObject::Create("rescued");
  rescued->GetTransform()->SetParent(root->GetTransform());
  root->AddComponent<Watcher>()->onDisable = [&] { rescued->GetTransform()->SetParent(nullptr); };
  eng::Ref<GameObject> rootRef(root), rescuedRef(rescued);
  eng::Destroy(root);
  engine.Frame();
  EXPECT_FALSE(rootRef);
  ASSERT_TRUE(rescuedRef);
  EXPECT_FALSE(rescued->IsDestroying());
  eng::Destroy(rescued);
  engine.Frame();
  EXPECT_FALSE(rescuedRef);
}

}  // namespace
