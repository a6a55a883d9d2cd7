/*
 * Drives the factories that build bullets, effects, emitters, items and planes, both from the
 * game's asset sets and from small sets made in the test. The first part indexes sets and looks
 * entries up by style and colour, expecting the first of two equal keys to stay and the repeat to
 * be logged. The pool tests then follow instances through spawn, release and reuse, including
 * after the pools were cleared or the play scene destroyed. Some tests point the global resource
 * root at a temporary folder and have to put it back, since later tests load through the same
 * root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "effects/placeholder_sprite.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "play_rig.h"
#include "stg/enum_names.h"

namespace qv {
namespace {

// Loads finish on worker threads while headless frames spin: on a busy
// machine that takes far more frames than the usual bound.
constexpr int kLoadFrames = 200000;

// Collects log text for as long as it is in scope, so a test sees only what was logged after its
// declaration. The listener holds this object's address, so keep it a plain local and don't copy
// or move it.
struct LogLines {
  std::vector<std::string> lines;
  int id;
  // `lines` is declared before `id`, so the vector already exists when the listener is added here.
  // With the two swapped, a line logged at that moment would reach an unconstructed vector.
  LogLines() : id(eng::Log::AddListener([this](eng::LogLevel, const std::string& t) { lines.push_back(t); })) {}
  ~LogLines() { eng::Log::RemoveListener(id); }
  int Count(const std::string& part) const {
    int n = 0;
    // The comparison adds 0 or 1 per entry, so this counts log lines holding the text, not
    // occurrences: a line with it twice still counts once.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

TEST(BulletFactoryData, TheLoadRoutinesIndexEveryShapeColourFlashAndTemplate) {
  eng::EngineTestScope engine;
  RegisterGameTypes();
  BulletFactory bullets;
  EffectFactory effects;
  bool done = false;
  // The routine reaches its captures through this closure, so the lambda must stay a named local
  // while the routine runs. Called as a temporary, it would be gone before the first co_await
  // resumed.
  auto both = [&]() -> eng::Routine {
    co_await bullets.LoadData();
    co_await effects.LoadData();
    done = true;
  };
  eng::Routines::Start(both());
  ASSERT_TRUE(engine.FramesUntil([&] { return done; }, kLoadFrames));
  for (int s = 1; s < kBulletShapeCount; ++s) {
    EXPECT_TRUE(bullets.GetBulletTemplate(static_cast<BulletStyle>(s))) << s;
    for (int c = 0; c < kColorStyleCount; ++c) {
      // The pointer is tested before the sprite is resolved, and ASSERT ends the test at the first
      // gap, printed as style/colour.
      const BulletAssetInfo* info = bullets.GetBulletAssetInfo(static_cast<BulletStyle>(s), static_cast<ColorStyle>(c));
      ASSERT_TRUE(info && info->sprite.Get()) << s << "/" << c;
    }
  }
  // Blank is asked only for its template, because a Blank bullet is drawn without a sprite.
  EXPECT_TRUE(bullets.GetBulletTemplate(BulletStyle::Blank));
  for (int c = 0; c < kColorStyleCount; ++c) {
    // Flash entries pair a colour with a sprite and name no shape, so a single style is enough to
    // walk the colours.
    const BulletSpawnAssetInfo* flash = effects.GetSpawnAssetInfo(BulletStyle::Dot, static_cast<ColorStyle>(c));
    ASSERT_TRUE(flash && flash->sprite.Get()) << c;
    EXPECT_TRUE(effects.GetEndColorInfo(static_cast<ColorStyle>(c)));
  }
  EXPECT_TRUE(effects.GetSpawnEffectTemplate(BulletStyle::Dot, ColorStyle::Red));
}

TEST(BulletFactoryData, ARepeatedKeyIsLoggedAndTheFirstEntryStays) {
  eng::EngineTestScope engine;
  RegisterGameTypes();
  LogLines log;
  BulletTemplateSet set;
  // Both entries use the key Dot with different templates, so the source path read back tells
  // which one was kept: bullet_02, the first.
  set.bulletTemplateList = {{BulletStyle::Dot, TemplateRef("Prefabs/Bullets/bullet_02")},
                            {BulletStyle::Dot, TemplateRef("Prefabs/Bullets/bullet_12")}};
  BulletFactory bullets;
  bullets.IndexTemplates(set);
  EXPECT_EQ(bullets.GetBulletTemplate(BulletStyle::Dot)->Source(), "Prefabs/Bullets/bullet_02");
  EXPECT_EQ(log.Count("BulletFactory: LoadData(): the same key in m_BulletPrefabDic! bulletStyle = Dot"), 1);

  BulletSpawnAssetSet flashes;
  flashes.assetList = {{ColorStyle::Blue, eng::SpriteRef("Sprites/placeholder_bullets", "spawn_5")},
                       {ColorStyle::Blue, eng::SpriteRef("Sprites/placeholder_bullets", "spawn_0")}};
  EffectFactory effects;
  effects.IndexSpawnAssets(flashes);
  EXPECT_EQ(effects.GetSpawnAssetInfo(BulletStyle::Dot, ColorStyle::Blue)->sprite.sprite, "spawn_5");
  EXPECT_EQ(log.Count("EffectFactory: LoadData(): the same key in m_BulletSpawnAssetDic! colorStyle = Blue"), 1);
  // An empty set indexes nothing and says nothing.
  const std::size_t before = log.lines.size();
  bullets.IndexAssets(BulletAssetCollection{});
  effects.IndexEndAssets(BulletEndAssetSet{});
  EXPECT_EQ(log.lines.size(), before);
}

TEST(BulletFactoryPools, ReleasedBulletsComeBackAndTemplatesSharePools) {
  PlayRig rig;
  BulletFactory& f = rig.factories.bulletFactory;
  BulletObject_CS* a = f.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  a->Spawn();
  // Reuse hands back the same pointer, so the address can't tell one life of a bullet from the
  // next. The serial can: it is read after the first Spawn() and has changed after the second.
  const auto serial = a->GetSpawnSerial();
  a->Despawn();
  a->Recycle();
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  // Asking for Blue after a Red bullet was released still returns the same instance: colour is no
  // part of what selects a pool.
  BulletObject_CS* again = f.SpawnBullet(BulletStyle::Dot, ColorStyle::Blue);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
  again->Spawn();
  EXPECT_NE(again->GetSpawnSerial(), serial);

  // Two styles whose templates are one object share one pool.
  BulletTemplateSet shared;
  shared.bulletTemplateList = {{BulletStyle::Rice, TemplateRef("Prefabs/Bullets/bullet_02")},
                               {BulletStyle::Kunai, TemplateRef("Prefabs/Bullets/bullet_02")}};
  BulletFactory g;
  g.IndexTemplates(shared);
  BulletObject_CS* rice = g.SpawnBullet(BulletStyle::Rice, ColorStyle::Red);
  g.ReleaseBullet(rice);
  // The Kunai request gets the bullet released as Rice, because the pool follows the template and
  // not the style. Hence one pool after two styles.
  EXPECT_EQ(g.SpawnBullet(BulletStyle::Kunai, ColorStyle::Red), rice);
  EXPECT_EQ(g.PoolCount(), 1u);
}

// Released bullets come back lowest in memory first, whatever order they
// were released in, so bullets fired together sit together after churn.
TEST(BulletFactoryPools, TheFreeInstanceLowestInMemoryComesOutFirst) {
  PlayRig rig;
  BulletFactory& f = rig.factories.bulletFactory;
  std::vector<BulletObject_CS*> made;
  for (int i = 0; i < 6; ++i) made.push_back(f.SpawnBullet(BulletStyle::Dot, ColorStyle::Red));
  // A shuffled order, so that neither a queue nor a stack passes by luck: a queue would return
  // made[3] first, a stack made[2].
  for (int i : {3, 0, 5, 1, 4, 2}) f.ReleaseBullet(made[std::size_t(i)]);
  std::vector<BulletObject_CS*> expected = made;
  // std::less gives a total order even for pointers to separate objects, which the built-in <
  // doesn't promise.
  std::sort(expected.begin(), expected.end(), std::less<>());
  std::vector<BulletObject_CS*> got;
  for (int i = 0; i < 6; ++i) got.push_back(f.SpawnBullet(BulletStyle::Dot, ColorStyle::Blue));
  EXPECT_EQ(got, expected);
}

TEST(BulletFactoryPools, CustomAndBlankStyles) {
  PlayRig rig;
  BulletFactory& f = rig.factories.bulletFactory;
  // Custom takes its template from the caller, so with none given there is nothing to build from
  // and the result is null.
  EXPECT_EQ(f.SpawnBullet(BulletStyle::Custom, ColorStyle::Red, nullptr), nullptr);
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Bullets/bullet_12");
  BulletObject_CS* custom = f.SpawnBullet(BulletStyle::Custom, ColorStyle::Blue, tpl);
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->GetSprite()->Name(), "bullet_12_0");  // the template's own sprite, not blue
  // The bullet carries the key of the template it was built from, not one shared by the whole
  // Custom style.
  EXPECT_EQ(custom->poolID, TemplatePoolKey::Of(*tpl));
  BulletObject_CS* blank = f.SpawnBullet(BulletStyle::Blank, ColorStyle::Red);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->GetSprite(), nullptr);
}

TEST(BulletFactoryPools, PoolKeysAreDistinctPerTemplate) {
  PlayRig rig;
  std::vector<std::int32_t> keys;
  for (int s = 0; s < kBulletShapeCount; ++s)
    keys.push_back(TemplatePoolKey::Of(*rig.factories.bulletFactory.GetBulletTemplate(static_cast<BulletStyle>(s))));
  // std::unique drops only neighbouring equals, so the keys are sorted first. Keys 7, 3, 7 become
  // 3, 7, 7, and unique then returns an iterator short of the end, which fails the check.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
  auto again = rig.factories.bulletFactory.GetBulletTemplate(BulletStyle::Dot);
  EXPECT_EQ(TemplatePoolKey::Of(*again), TemplatePoolKey::Of(again->Id()));
}

TEST(BulletFactoryPools, ReleaseAfterClearDestroysAndAMovedBulletGoesBackUnderTheHolder) {
  PlayRig rig;
  BulletFactory& f = rig.factories.bulletFactory;
  BulletObject_CS* moved = f.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  eng::GameObject* elsewhere = eng::GameObject::Create("elsewhere");
  moved->GetTransform()->SetParent(elsewhere->GetTransform(), true);
  f.ReleaseBullet(moved);
  // Release puts the bullet back under the field's holder, so a pooled bullet no longer depends on
  // the object it was moved to.
  EXPECT_EQ(moved->GetTransform()->GetParent(), rig.field->bulletHolder.Get());

  // This bullet is still out when the pools are cleared. Its later release finds no pool to return
  // to and destroys it instead.
  BulletObject_CS* orphan = f.SpawnBullet(BulletStyle::Rice, ColorStyle::Red);
  f.ClearPools();
  f.ReleaseBullet(orphan);
  EXPECT_TRUE(orphan->IsDestroyed());
}

TEST(BulletFactoryPools, APoolNeverHandsOutAnInstanceDestroyedWithItsScene) {
  PlayRig rig;
  BulletFactory& f = rig.factories.bulletFactory;
  BulletObject_CS* first = f.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  f.ReleaseBullet(first);
  // The play scene goes (a restart before the pools are cleared).
  eng::DestroyImmediate(rig.field->GetGameObject());
  // New bullets are parented under the current field's holder, so a field has to exist again
  // before the next spawn.
  rig.field = PlayField::Create(false);
  BulletObject_CS* next = f.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  ASSERT_TRUE(next);
  // Asks for the destroyed state and doesn't compare with `first`, as a new object can be given
  // the address of a freed one.
  EXPECT_FALSE(next->IsDestroyed());
  EXPECT_EQ(next->GetTransform()->GetParent(), rig.field->bulletHolder.Get());
}

TEST(BulletFactoryPools, AMissingSpriteIsLoggedOncePerKeyAndDrawnAsThePlaceholder) {
  PlayRig rig;
  LogLines log;
  BulletFactory bare;  // templates but no sprites
  if (auto t = eng::Resources::Load<BulletTemplateSet>(AssetSetPaths::kBulletTemplateSet)) bare.IndexTemplates(*t);
  BulletObject_CS* a = bare.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  BulletObject_CS* b = bare.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  // Three spawns but two keys: Red is missing twice and logged once, while Blue is a key of its
  // own and gets its own line.
  bare.SpawnBullet(BulletStyle::Dot, ColorStyle::Blue);
  EXPECT_EQ(a->GetSprite(), PlaceholderSprite());
  EXPECT_EQ(b->GetSprite(), PlaceholderSprite());
  EXPECT_EQ(log.Count("no sprite for bulletStyle = Dot, colorStyle = Red"), 1);
  EXPECT_EQ(log.Count("no sprite for bulletStyle = Dot, colorStyle = Blue"), 1);

  // A colour without a flash: the placeholder, and the flash still times the delay.
  EffectFactory flashes;
  flashes.SetDefaultTemplates(eng::Resources::Load<eng::ObjectTemplate>(EffectFactory::kSpawnEffectPath), nullptr);
  BulletSpawnEffect* e = flashes.SpawnBulletSpawnEffect(BulletStyle::Dot, ColorStyle::Green);
  flashes.SpawnBulletSpawnEffect(BulletStyle::Dot, ColorStyle::Green);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetSprite(), PlaceholderSprite());
  EXPECT_EQ(e->GetDuration(), 12);
  EXPECT_EQ(log.Count("no spawn sprite for colorStyle = Green"), 1);
}

TEST(EffectFactoryPools, UnstyledVanishIsWhiteAtScaleOneAndClearedPoolsDestroy) {
  PlayRig rig;
  EffectFactory& f = rig.factories.effectFactory;
  BulletEndEffect* styled = f.SpawnBulletEndEffect(BulletStyle::LargeOrb, ColorStyle::Blue, true);
  // With the last argument false, the style and colour passed in have no effect on the look:
  // LargeOrb and Blue still give scale 1 and white.
  BulletEndEffect* plain = f.SpawnBulletEndEffect(BulletStyle::LargeOrb, ColorStyle::Blue, false);
  styled->Spawn();
  plain->Spawn();
  EXPECT_GT(styled->GetTransform()->GetLocalScale().x, 1.0f);
  EXPECT_LT(styled->GetColor().r, 0.5f);  // blue tint
  EXPECT_FLOAT_EQ(plain->GetTransform()->GetLocalScale().x, 1.0f);
  EXPECT_EQ(plain->GetColor(), eng::Color::White());
  f.ClearPools();
  // The effect was out when the pools were cleared, so recycling it destroys it, as with bullets.
  plain->Despawn();
  plain->Recycle();
  EXPECT_TRUE(plain->IsDestroyed());
}

TEST(EmitterFactoryPool, FlagsPerAcquireAndASecondReleaseDoesNothing) {
  PlayRig rig;
  EmitterFactory& f = rig.factories.emitterFactory;
  EmitterObject_CS* e = f.AcquireStageEmitter();
  EXPECT_TRUE(e->GetStageEmitter());
  EXPECT_FALSE(e->GetIsPlayerSide());
  f.Release(e);
  // Were the second release to count, the pool would hold one emitter twice and later hand it to
  // two owners. PooledCount() staying at 1 rules that out.
  f.Release(e);
  EXPECT_EQ(f.PooledCount(), 1u);
  EmitterObject_CS* again = f.Acquire();
  EXPECT_EQ(again, e);
  // The instance was a stage emitter in its last life, so each acquire has to set the flags afresh
  // and not inherit them.
  EXPECT_FALSE(again->GetStageEmitter());
  EXPECT_FALSE(again->GetIsPlayerSide());
  EXPECT_TRUE(f.AcquirePlayerEmitter()->GetIsPlayerSide());
}

TEST(OtherFactories, AbsentTemplatesAndPlanesGiveNothing) {
  PlayRig rig;
  EXPECT_EQ(rig.factories.enemyFactory.Acquire(nullptr), nullptr);
  ItemFactory bare;  // the rig's has the game's item templates
  EXPECT_EQ(bare.Acquire(DropItemType::BulletScore), nullptr);
  // No LoadPlane() has run for Velda on this rig, and CreatePlane() answers null; it doesn't load
  // on demand.
  EXPECT_EQ(rig.factories.myPlaneFactory.CreatePlane(PlayerCharacter::Velda, {0, -160, 0}), nullptr);
  LogLines log;
  DropItemTemplateSet items;
  items.templateList = {{DropItemType::Life, TemplateRef("Prefabs/Bullets/bullet_02")},
                        {DropItemType::Life, TemplateRef("Prefabs/Bullets/bullet_03")}};
  bare.IndexTemplates(items);
  EXPECT_EQ(bare.GetTemplate(DropItemType::Life)->Source(), "Prefabs/Bullets/bullet_02");
  EXPECT_EQ(log.Count("ItemFactory: LoadData(): the same key in m_ItemPrefabDic! itemType = Life"), 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(BulletFactoryData, ThePairMetFirstAcrossSetsStaysAndTheSecondIsReported) {
  eng::EngineTestScope engine;
  RegisterGameTypes();
  const auto root = std::filesystem::temp_directory_path() / "qv_bullet_sets";
  // Clears what an interrupted earlier run may have left, so only the two sets written below are
  // found.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Sets");
  auto write = [&](const char* name, const char* sprite) {
    // The raw string stops just after the opening quote of the sprite name, so "first" yields
    // "sprite": "first"}}]}. The stream is a temporary: the file is flushed and closed when the
    // statement ends, before anything loads it. Style 3 with colour 2 is the Rice and Yellow pair
    // looked up below.
    std::ofstream(root / "Sets" / name) << R"({"$type": "BulletAssetSet", "bulletAssetList": [
        {"bulletStyle": 3, "colorStyle": 2, "sprite": {"sheet": "S", "sprite": ")"
                                        << sprite << R"("}}]})";
  };
  write("a.json", "first");
  write("b.json", "second");
  eng::Resources::SetRoot(root);
  LogLines log;
  BulletAssetCollection collection;
  collection.bulletAssetSetList = {eng::ResourceRef<BulletAssetSet>("Sets/a"),
                                   eng::ResourceRef<BulletAssetSet>("Sets/b")};
  BulletFactory f;
  f.IndexAssets(collection);
  // The root is restored before the assertions, so a failed ASSERT can't leave later tests reading
  // from this folder. Clearing the cache drops the sets loaded from it. The lookups below still
  // work because the factory keeps its own index.
  eng::Resources::Clear();
  eng::Resources::SetRoot({});
  std::filesystem::remove_all(root);
  ASSERT_TRUE(f.GetBulletAssetInfo(BulletStyle::Rice, ColorStyle::Yellow));
  EXPECT_EQ(f.GetBulletAssetInfo(BulletStyle::Rice, ColorStyle::Yellow)->sprite.sprite, "first");
  EXPECT_EQ(
      log.Count(
          "BulletFactory: LoadData(): the same key in dic(BulletAssetInfo)! bulletStyle = Rice, colorStyle = Yellow"),
      1);
  // A pair in neither set gives null, not the entry of another colour of the same style.
  EXPECT_EQ(f.GetBulletAssetInfo(BulletStyle::Rice, ColorStyle::Red), nullptr);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(MyPlaneFactoryLoad, ASecondLoadOfACharacterJoinsTheFirstAndThePlaneGoesToThePlayScene) {
  PlayRig rig;
  // The template written below names its component by type, so FixturePlane must be registered
  // before the template is loaded.
  ENG_REGISTER_COMPONENT(FixturePlane);
  const auto root = std::filesystem::temp_directory_path() / "qv_plane_templates";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Player/Velda");
  std::ofstream(root / "Player/Velda/Velda.json")
      << R"({"$type": "ObjectTemplate", "root": {"name": "Velda", "components": [{"type": "FixturePlane"}]}})";
  eng::Resources::SetRoot(root);
  MyPlaneFactory& f = rig.factories.myPlaneFactory;
  int finished = 0;
  auto load = [&]() -> eng::Routine {
    co_await f.LoadPlane(PlayerCharacter::Velda);
    ++finished;
  };
  eng::Routines::Start(load());
  // Started before any frame is pumped, so both routines ask for the same character side by side.
  // `finished` must reach 2: a caller that joins a running load has to be resumed too.
  eng::Routines::Start(load());
  EXPECT_TRUE(rig.stage.engine.FramesUntil([&] { return finished == 2; }, kLoadFrames));
  EXPECT_TRUE(f.IsLoaded(PlayerCharacter::Velda));
  // Loaded once: the cache holds one template for the path.
  EXPECT_TRUE(eng::Resources::IsCached("Player/Velda/Velda"));
  // Created while the root still points at the temporary folder; the cache and the folder go right
  // after.
  MyPlaneObject* plane = f.CreatePlane(PlayerCharacter::Velda, {0, -160, 0});
  eng::Resources::Clear();
  eng::Resources::SetRoot({});
  std::filesystem::remove_all(root);
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->GetTransform()->GetPosition(), eng::Vec3(0, -160, 0));
  EXPECT_EQ(plane->GetGameObject()->GetScene(), rig.field->GetGameObject()->GetScene());
  // Loading is per character: Velda's load doesn't make Taskel available.
  EXPECT_EQ(f.CreatePlane(PlayerCharacter::Taskel, {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace qv
