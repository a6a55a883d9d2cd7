/*
 * Tests particle systems from emission and lifetime through to the quads that the renderer
 * submits. A system emits from its rate and bursts while it plays, or on direct Emit calls even
 * when stopped, and its particles age with engine frames or through Simulate. Playing and alive
 * are separate: a stopped system stays alive until its last particle dies, and calls on a parent
 * reach its children unless told otherwise. The drawing tests put a null backend in the renderer
 * to record draws, and the last ones read the same settings from templates.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/particle_renderer.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_list.h"
#include "engine/render/sorting_layers.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace {

using eng::GameObject;
using eng::ParticleEmitParams;
using eng::ParticleSystem;
using eng::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

struct ParticleTest : ::testing::Test {
  eng::EngineTestScope engine;

  // A quiet system: nothing emitted by itself, fixed values, fixed seed.
  static ParticleSystem* MakeSystem(const char* name, GameObject* parent = nullptr) {
    // The system plays as soon as it is added, and the tests rely on that by not calling Play. The
    // rate is set to zero before a frame can run, so nothing is born unasked.
    auto* go = GameObject::Create(name);
    if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* ps = go->AddComponent<ParticleSystem>();
    // This refers to the live settings, so changes made later, by the tests as well, reach a
    // system that is already playing.
    auto& s = ps->Settings();
    s.rateOverTime = 0.0f;
    s.startLifetime = 1.0f;
    s.startSpeed = 0.0f;
    // With automatic seeding off the given seed is used, which makes runs repeatable.
    s.autoRandomSeed = false;
    s.randomSeed = 7;
    return ps;
  }
};

TEST_F(ParticleTest, EmitOneWithItsOwnValues) {
  ParticleSystem* ps = MakeSystem("shatter");
  ps->Settings().startColor = eng::Color(1, 0, 0, 0.5f);
  // Fields that are set here replace the system's own values. Those left alone, the colour and the
  // lifetime for this particle, come from the settings.
  ParticleEmitParams p;
  p.position = Vec3(-192, 224, 0);
  p.startSize3D = Vec3(38.4f, 56, 1);
  p.rotation3D = Vec3(1, 1, 180);
  p.velocity = Vec3(30, -40, 0);
  ps->Emit(p);
  ParticleEmitParams plain;
  plain.startSize = 3.0f;
  plain.rotation = 90.0f;
  plain.startLifetime = 0.5f;
  ps->Emit(plain, 2);
  ASSERT_EQ(ps->ParticleCount(), 3);
  const eng::Particle& a = ps->Particles()[0];
  EXPECT_EQ(a.position, Vec3(-192, 224, 0));
  EXPECT_EQ(a.startSize, Vec3(38.4f, 56, 1));
  // Rotations are given in degrees and kept in radians, so 180 becomes pi. Of the three angles,
  // the one around z ends up here.
  EXPECT_NEAR(a.rotation, 3.14159265f, 1e-5);
  EXPECT_EQ(a.startColor, eng::Color(1, 0, 0, 0.5f));  // from the settings
  EXPECT_FLOAT_EQ(a.lifetime, 1.0f);
  const eng::Particle& b = ps->Particles()[1];
  EXPECT_EQ(b.startSize, Vec3(3.0f));
  EXPECT_NEAR(b.rotation, 1.5707963f, 1e-6);
  EXPECT_FLOAT_EQ(b.lifetime, 0.5f);
  EXPECT_EQ(b.position, Vec3(0.0f));  // the shape's point

  // The references a and b are not used after this point: the step removes particles, and the list
  // may move those that remain. The velocity moves the first by half a second, -192 + 15 and 224 -
  // 20.
  ps->Simulate(0.5f);
  EXPECT_NEAR(ps->Particles()[0].position.x, -177.0f, 1e-3);
  EXPECT_NEAR(ps->Particles()[0].position.y, 204.0f, 1e-3);
  EXPECT_EQ(ps->ParticleCount(), 1);  // the two half-second ones are gone
}

TEST_F(ParticleTest, AliveUntilTheLastParticleDies) {
  ParticleSystem* ps = MakeSystem("sparks");
  ps->Settings().playOnAwake = false;
  // The new system is already playing, and stopping it is what lets IsAlive turn false while there
  // are no particles.
  ps->Stop();
  EXPECT_FALSE(ps->IsAlive());
  ParticleEmitParams p;
  for (float life : {0.1f, 0.5f, 0.3f}) {
    // The longest life is emitted second, so the end must depend on the oldest death and not on
    // the order of emission.
    p.startLifetime = life;
    ps->Emit(p);
  }
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  int frames = 0;
  // Nothing is being emitted, so only particles keep the system alive. The limit of 100 frames
  // stops the loop should one never die.
  while (ps->IsAlive() && frames < 100) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, StopAndPlayReachTheChildren) {
  ParticleSystem* fire = MakeSystem("back_fire");
  // The three form a chain, fire above embers above smoke, so reaching smoke proves that calls go
  // below the direct children.
  ParticleSystem* embers = MakeSystem("embers", fire->GetGameObject());
  ParticleSystem* smoke = MakeSystem("smoke", embers->GetGameObject());
  for (ParticleSystem* ps : {fire, embers, smoke}) ps->Settings().rateOverTime = 60.0f;
  engine.Frames(10);
  for (ParticleSystem* ps : {fire, embers, smoke}) {
    // Passing false asks about this system alone. By default the answer would also count its
    // children.
    EXPECT_TRUE(ps->IsPlaying(false));
    EXPECT_GT(ps->ParticleCount(), 5);
  }
  fire->Stop();  // with children: emission ends, particles finish
  for (ParticleSystem* ps : {fire, embers, smoke}) EXPECT_FALSE(ps->IsPlaying(false));
  EXPECT_TRUE(fire->IsAlive());
  const int before = smoke->ParticleCount();
  engine.Frames(10);
  // The oldest particle is about 20 frames old by now and lives for 60, so an unchanged count
  // means that emission really stopped.
  EXPECT_EQ(smoke->ParticleCount(), before);  // nothing new, nothing died yet
  // 70 frames have passed since the stop, more than the 60 that the youngest particle had left.
  engine.Frames(60);
  EXPECT_FALSE(fire->IsAlive());

  // Starts the parent alone, so that the next checks can tell a single system's state from the
  // combined answer.
  fire->Play(false);
  EXPECT_TRUE(fire->IsPlaying(false));
  EXPECT_FALSE(embers->IsPlaying(false));
  EXPECT_TRUE(fire->IsPlaying());  // with children: any of them
  embers->Play();
  EXPECT_TRUE(smoke->IsPlaying(false));
  engine.Frames(5);
  // Clearing goes downwards only, from embers to smoke, and fire keeps what it emitted.
  embers->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(embers->ParticleCount(), 0);
  EXPECT_EQ(smoke->ParticleCount(), 0);
  EXPECT_GT(fire->ParticleCount(), 0);  // the parent is not below
  EXPECT_FALSE(embers->IsAlive());
  EXPECT_TRUE(fire->IsAlive());
}

TEST_F(ParticleTest, FixedSeedGivesTheSameParticlesEveryPlay) {
  // Each range makes the system draw a random value for each particle, so two systems match only
  // if they draw the same numbers in the same order.
  auto setUp = [](ParticleSystem* ps) {
    auto& s = ps->Settings();
    s.startSpeed = eng::ParticleRange(0.0f, 120.0f);
    s.startSize = eng::ParticleRange(1.0f, 4.0f);
    s.startRotation = eng::ParticleRange(-3.0f, 3.0f);
    s.startColor = eng::ParticleColor(eng::Color(1, 0, 0), eng::Color(0, 0, 1));
    s.shapeRadius = 10.0f;
    s.rateOverTime = 30.0f;
  };
  ParticleSystem* a = MakeSystem("a");
  ParticleSystem* b = MakeSystem("b");
  setUp(a);
  setUp(b);
  // Both systems began playing when they were added, so they are stopped and played again to start
  // together with the new settings.
  a->Stop();
  b->Stop();
  a->Play();
  b->Play();
  engine.Frames(20);
  // 20 frames at 30 particles per second give 20 / 60 × 30 = 10.
  ASSERT_EQ(a->ParticleCount(), 10);
  ASSERT_EQ(b->ParticleCount(), a->ParticleCount());
  // This has to be a copy, because the same system is cleared and played again below.
  auto first = a->Particles();
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, b->Particles()[i].position);
    EXPECT_EQ(first[i].velocity, b->Particles()[i].velocity);
    EXPECT_EQ(first[i].startColor, b->Particles()[i].startColor);
  }
  EXPECT_NE(first[0].velocity, first[1].velocity);  // but they differ among themselves
  // Clearing matters: particles left from the first run would stay at the front of the list, and
  // the comparison would match them with themselves.
  a->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  a->Play();
  engine.Frames(20);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].velocity, a->Particles()[i].velocity);
}

TEST_F(ParticleTest, RateBurstsAndCyclesCountExactly) {
  ParticleSystem* ps = MakeSystem("bursts");
  auto& s = ps->Settings();
  s.looping = false;
  s.duration = 1.0f;
  s.startLifetime = 0.25f;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 8}, {0.52f, 4}};
  // Restarts the cycle at time 0, so the burst placed there falls into the first frame after Play.
  ps->Stop();
  ps->Play();
  engine.Frame();
  EXPECT_EQ(ps->ParticleCount(), 8);
  engine.Frames(30);  // frame 31 ends at 0.5167 s
  // The eight from the first burst lived for 0.25 s and are gone, and the second burst must not
  // come a frame early.
  EXPECT_EQ(ps->ParticleCount(), 0);
  engine.Frame();  // frame 32 holds 0.52 s
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_TRUE(ps->IsPlaying());
  // 77 frames in all are 1.28 s. The cycle ended at 1 s, and the particles born at 0.52 s died
  // near 0.77 s.
  engine.Frames(45);  // past the cycle's end and the last particle's death
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());

  // A looping cycle bursts again; a rate adds up across frames.
  s.looping = true;
  s.bursts = {{0.0f, 5}};
  // A life of 10 s outlasts the test, so the count at the end is the number of births.
  s.startLifetime = 10.0f;
  s.rateOverTime = 10.0f;
  ps->Play();
  engine.Frames(120);  // two cycles
  // Two bursts of 5 and 2 s at 10 per second give 30. The run ends exactly where a third cycle
  // would begin, and that cycle's burst must not be counted yet.
  EXPECT_EQ(ps->ParticleCount(), 2 * 5 + 20);
}

TEST_F(ParticleTest, PauseFreezesAndDisablingClears) {
  ParticleSystem* ps = MakeSystem("glow");
  ps->Settings().rateOverTime = 60.0f;
  ps->Settings().startSpeed = 60.0f;
  engine.Frames(10);
  const int count = ps->ParticleCount();
  const Vec3 at = ps->Particles()[0].position;
  ps->Pause();
  // While paused the system neither plays nor ages, yet it is still alive because its particles
  // remain.
  engine.Frames(10);
  EXPECT_TRUE(ps->IsPaused());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), count);
  EXPECT_EQ(ps->Particles()[0].position, at);
  ps->Play();  // goes on
  engine.Frame();
  // At 60 per second one frame adds one particle. A restart in place of a resume would not
  // continue from the old count.
  EXPECT_EQ(ps->ParticleCount(), count + 1);
  // Deactivating the object drops its particles at once, unlike Stop, which by default lets them
  // finish.
  ps->GetGameObject()->SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->GetGameObject()->SetActive(true);  // play on awake
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleTest, TimeScaleZeroHoldsScaledSystemsOnly) {
  ParticleSystem* scaled = MakeSystem("scaled");
  ParticleSystem* real = MakeSystem("real");
  real->Settings().useUnscaledTime = true;
  for (ParticleSystem* ps : {scaled, real}) {
    ps->Settings().startSpeed = 60.0f;
    // Without an arc the direction is fixed, so the height depends only on speed and time: 60 ×
    // 0.5 s = 30.
    ps->Settings().shapeArc = 0.0f;  // straight up
    ps->Emit(1);
  }
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(30);
  // The scale is global and is restored before the checks, so a failure cannot leave later tests
  // frozen.
  eng::Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(scaled->Particles()[0].position.y, 0.0f);
  EXPECT_NEAR(real->Particles()[0].position.y, 30.0f, 1e-3);
}

TEST_F(ParticleTest, WorldParticlesStayWhereBornLocalOnesFollow) {
  ParticleSystem* local = MakeSystem("local");
  ParticleSystem* world = MakeSystem("world");
  world->Settings().simulationSpace = eng::ParticleSimulationSpace::World;
  world->Settings().gravity = Vec3(0, -10, 0);
  for (ParticleSystem* ps : {local, world}) {
    ps->GetTransform()->SetPosition({100, 50, 0});
    ps->GetGameObject()->AddComponent<eng::ParticleSystemRenderer>();
    ps->Emit(1);
  }
  EXPECT_EQ(world->Particles()[0].position, Vec3(100, 50, 0));
  // A local particle is stored relative to its object, so it is at zero although the object is at
  // (100, 50).
  EXPECT_EQ(local->Particles()[0].position, Vec3(0.0f));
  // Moving the objects after the emission separates the two spaces: the local bounds come along to
  // the origin, the world bounds stay at x = 100.
  for (ParticleSystem* ps : {local, world}) ps->GetTransform()->SetPosition({0, 0, 0});
  world->Simulate(0.5f);
  auto lb = local->GetComponent<eng::ParticleSystemRenderer>()->GetBounds();
  auto wb = world->GetComponent<eng::ParticleSystemRenderer>()->GetBounds();
  EXPECT_NEAR(lb.center.x, 0.0f, 1e-4);
  EXPECT_NEAR(wb.center.x, 100.0f, 1e-4);
  // The half second is a single step that changes the velocity first and then moves by it: -10 ×
  // 0.5 = -5, then -5 × 0.5 = -2.5, so 50 becomes 47.5. Many small steps would come closer to
  // 48.75.
  EXPECT_NEAR(wb.center.y, 47.5f, 1e-4);  // half a second of gravity
}

// Adds a recording backend to the particle fixture. The raw pointer only observes: the renderer
// owns the backend, so it may be used until TearDown replaces it. The sprite is built from the
// texture, which must therefore be declared first.
struct ParticleDrawTest : ParticleTest {
  eng::NullBackend* null = nullptr;
  std::shared_ptr<eng::Texture> tex =
      std::make_shared<eng::Texture>("fx", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
  std::shared_ptr<eng::Sprite> sprite = std::make_shared<eng::Sprite>("spark", tex, eng::Rect{0, 0, 8, 8});

  void SetUp() override {
    auto b = std::make_unique<eng::NullBackend>();
    // Taken before the move, which leaves b empty.
    null = b.get();
    eng::Renderer::Instance().SetBackend(std::move(b));
  }
  void TearDown() override { eng::Renderer::Instance().SetBackend(nullptr); }
};

TEST_F(ParticleDrawTest, NullBackendSeesEveryParticleAsASprite) {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetOrthographicSize(224);
  ParticleSystem* ps = MakeSystem("death");
  auto* r = ps->GetGameObject()->AddComponent<eng::ParticleSystemRenderer>();
  r->SetSprite(sprite);
  r->SetSortingLayerName("effect_normal");
  ps->Emit(5);
  engine.Frame();
  // Five particles with the same sprite and layer are expected to go out as one draw of five
  // items.
  ASSERT_EQ(null->Draws().size(), 1u);
  EXPECT_EQ(null->Draws()[0].itemCount, 5u);
  EXPECT_EQ(null->Draws()[0].texture, "fx");
  EXPECT_EQ(null->Draws()[0].firstLayer, eng::SortingLayers::IndexOf("effect_normal"));
  engine.Frames(60);  // all dead: nothing drawn
  // The backend reports the latest frame only, so the earlier draws do not show here.
  EXPECT_TRUE(null->Draws().empty());
}

TEST_F(ParticleDrawTest, SizeAndColourOverLifetimeShapeTheQuads) {
  ParticleSystem* ps = MakeSystem("fade");
  auto& s = ps->Settings();
  // Size falls in a straight line from 1 at birth to 0 at death, so it is 0.5 at half life.
  s.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0);
  s.colorOverLifetime = eng::Gradient({{0.0f, eng::Color(1, 1, 1, 1)}, {1.0f, eng::Color(1, 0, 0, 0)}});
  auto* r = ps->GetGameObject()->AddComponent<eng::ParticleSystemRenderer>();
  r->SetSprite(sprite);
  ParticleEmitParams p;
  p.startSize3D = Vec3(20, 10, 1);
  p.rotation = 90.0f;  // a quarter turn clockwise
  ps->Emit(p);
  ps->Simulate(0.5f);
  // The renderer is asked directly and fills a list made here, so no camera or frame is needed.
  // The vertices exist only after Build.
  eng::RenderList list;
  r->Submit(list);
  list.Build();
  ASSERT_EQ(list.Vertices().size(), 4u);
  // The limits start far outside any vertex, so the first one replaces all four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& v : list.Vertices()) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // Half size at half life, turned a quarter: 10 x 5 becomes 5 wide, 10 tall.
  EXPECT_NEAR(maxX - minX, 5.0f, 1e-3);
  EXPECT_NEAR(maxY - minY, 10.0f, 1e-3);
  // Halfway between opaque white and transparent red each of green, blue and alpha is 0.5, while
  // red stays 1.
  EXPECT_EQ(list.Vertices()[0].rgba, eng::PackColor(eng::Color(1, 0.5f, 0.5f, 0.5f)));
}

TEST_F(ParticleTest, SettingsReadFromTemplates) {
  std::string error;
  auto doc = eng::Json::parse(R"({"root": {"name": "eff", "components": [
      {"type": "ParticleSystem", "fields": {"settings": {
         "rateOverTime": 0, "startLifetime": [0.5, 1.5], "startSize": 4,
         "startColor": [{"r": 1, "g": 0, "b": 0}, {"r": 0, "g": 0, "b": 1}],
         "bursts": [{"time": 0.2, "count": 3}], "simulationSpace": 1,
         "sizeOverLifetime": [[0, 1], [1, 0]],
         "colorOverLifetime": [{"time": 0, "color": {"r": 1, "g": 1, "b": 1, "a": 1}}, {"time": 1, "color": {"r": 1, "g": 1, "b": 1, "a": 0}}]}}},
      {"type": "ParticleSystemRenderer"}]}})");
  auto tpl = eng::ObjectTemplate::FromJson(doc, "Prefabs/eff_test", &error);
  ASSERT_NE(tpl, nullptr) << error;
  auto* ps = tpl->Instantiate()->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  const auto& s = ps->Settings();
  // A pair in the JSON becomes a range to draw from, and a single number becomes a fixed value.
  // Two colours work in the same way and set the random flag.
  EXPECT_EQ(s.startLifetime, eng::ParticleRange(0.5f, 1.5f));
  EXPECT_EQ(s.startSize, eng::ParticleRange(4.0f));
  EXPECT_TRUE(s.startColor.random);
  // The assertion comes first because the next line would read past the end of an empty list.
  ASSERT_EQ(s.bursts.size(), 1u);
  EXPECT_EQ(s.bursts[0].count, 3);
  EXPECT_EQ(s.simulationSpace, eng::ParticleSimulationSpace::World);
  // The curve runs from 1 to 0, so a quarter of the way it is 0.75.
  EXPECT_NEAR(s.sizeOverLifetime.Evaluate(0.25f), 0.75f, 1e-5);
  EXPECT_NEAR(s.colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-5);
  EXPECT_NE(ps->GetComponent<eng::ParticleSystemRenderer>(), nullptr);

  auto bad = eng::Json::parse(R"({"root": {"components": [
      {"type": "ParticleSystem", "fields": {"settings": {"startSize": [1, 2, 3]}}}]}})");
  // Three numbers are neither a value nor a range. The mistake fails the whole template, and the
  // error names the field.
  EXPECT_EQ(eng::ObjectTemplate::FromJson(bad, "Prefabs/eff_bad", &error), nullptr);
  EXPECT_NE(error.find("settings.startSize"), std::string::npos) << error;
}

}  // namespace

namespace {

// Unlike a malformed setting, an unknown sprite or shader does not fail the template. The instance
// is still made, with null in place of what was not found, and each gets a line in the log.
TEST(ParticleRendererTemplate, SpriteLayerOrderAndSharedMaterialFromFields) {
  eng::EngineTestScope engine;
  std::string error;
  auto doc = eng::Json::parse(R"({"root": {"name": "eff", "components": [
      {"type": "ParticleSystem", "fields": {"settings": {"rateOverTime": 0}}},
      {"type": "ParticleSystemRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "star_red",
        "sortingLayer": "effect_highlight", "sortingOrder": 3, "shader": "STG/Common/Addtive"}}]}})");
  auto tpl = eng::ObjectTemplate::FromJson(doc, "Prefabs/eff_star", &error);
  ASSERT_NE(tpl, nullptr) << error;
  auto* a = tpl->Instantiate()->GetComponent<eng::ParticleSystemRenderer>();
  auto* b = tpl->Instantiate()->GetComponent<eng::ParticleSystemRenderer>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->GetSprite(), nullptr);
  EXPECT_EQ(a->GetSprite()->Name(), "star_red");
  EXPECT_EQ(a->GetSortingLayerName(), "effect_highlight");
  EXPECT_EQ(a->GetSortingOrder(), 3);
  ASSERT_NE(a->GetSharedMaterial(), nullptr);
  EXPECT_EQ(a->GetSharedMaterial()->GetShader()->Name(), "STG/Common/Addtive");
  // Two instances of one template have to hold the same material object, not equal copies, so the
  // comparison is of pointers.
  EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());

  // Opened before the template is read, so messages are caught whether they come from reading or
  // from instantiating.
  eng::LogCapture log;
  auto badDoc = eng::Json::parse(R"({"root": {"components": [
      {"type": "ParticleSystemRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "nope", "shader": "No/Such"}}]}})");
  auto bad = eng::ObjectTemplate::FromJson(badDoc, "Prefabs/eff_bad_sprite", &error);
  ASSERT_NE(bad, nullptr) << error;
  auto* c = bad->Instantiate()->GetComponent<eng::ParticleSystemRenderer>();
  EXPECT_EQ(c->GetSprite(), nullptr);
  EXPECT_EQ(c->GetSharedMaterial(), nullptr);
  EXPECT_TRUE(log.Contains("no sprite \"nope\""));
  EXPECT_TRUE(log.Contains("no shader \"No/Such\""));
}

}  // namespace
