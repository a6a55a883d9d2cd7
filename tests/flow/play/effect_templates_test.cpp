/*
 * Loads effect templates by path and checks what the play rig's effect factory makes of them. A
 * table pairs each path with a type test, and one loop takes each effect from spawn to its end and
 * then asks the pool for it again. The other tests cover cut-ins instantiated without the factory,
 * the shared template set and templates the factory turns down. Each test builds a PlayRig before
 * it loads anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effect_kinds.h"
#include "effects/shared_effect_templates.h"
#include "effects/spell_card_anims.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stages/st06/star_fall_effect.h"
#include "tests/flow/play/play_rig.h"

namespace qv {
namespace {

// The check is a plain function pointer, so one table can hold tests for unrelated effect classes.
// The kind text is only printed when that check fails.
struct TemplateCase {
  const char* path;
  const char* kind;
  bool (*has)(EffectCommon*);
};

// Matches T and any class derived from it; a null pointer gives false.
template <class T>
bool Is(EffectCommon* e) {
  return dynamic_cast<T*>(e) != nullptr;
}

// Every authored effect template loads, carries its kind and runs to its end
// on the stage step through the factory's pools.
TEST(EffectTemplates, EveryTemplateLoadsWithItsKindAndEndsBackInItsPool) {
  PlayRig rig;
  const TemplateCase cases[] = {
      {"Effect/eff_boss_spawn", "BossSpawnEffect", &Is<BossSpawnEffect>},
      {"Effect/eff_ColorInverseCircle", "ColorInverseCircleEffect", &Is<ColorInverseCircleEffect>},
      {"Effect/BonusTips/eff_ScoreBonusNumber", "ScoreBonusNumberEffect", &Is<ScoreBonusNumberEffect>},
      {"Effect/BonusTips/eff_SpellExtendTips", "ExtendTipsEffect", &Is<ExtendTipsEffect>},
      {"Effect/BonusTips/eff_ExtendTips", "ExtendTipsEffect", &Is<ExtendTipsEffect>},
      {"Effect/BonusTips/eff_SpellCardBonusTips", "SpellCardBonusTipsEffect", &Is<SpellCardBonusTipsEffect>},
      {"Prefabs/Effect/eff_item_border_line", "ItemGetBorderLineEffect", &Is<ItemGetBorderLineEffect>},
      {"Prefabs/Effect/eff_hit_red", "MyBulletHitEffect", &Is<MyBulletHitEffect>},
      {"Prefabs/Effect/eff_hit_blue", "MyBulletHitEffect", &Is<MyBulletHitEffect>},
      {"Prefabs/Effect/eff_hit_green", "MyBulletHitEffect", &Is<MyBulletHitEffect>},
      {"Prefabs/Effect/eff_hit_purple", "MyBulletHitEffect", &Is<MyBulletHitEffect>},
      {"Prefabs/Effect/eff_enemy_death", "ParticleEffect", &Is<ParticleEffect>},
      {"Prefabs/Effect/eff_orb_start", "ParticleEffect", &Is<ParticleEffect>},
      {"Prefabs/Effect/eff_orb_end", "ParticleEffect", &Is<ParticleEffect>},
      {"Prefabs/Effect/eff_player_star_field", "PlayerStarFieldEffect", &Is<PlayerStarFieldEffect>},
      {"Prefabs/Effect/eff_player_star_field_bg", "PlayerStarFieldBgEffect", &Is<PlayerStarFieldBgEffect>},
      {"Prefabs/Effect/eff_player_star_field_end", "PlayerStarFieldEndEffect", &Is<PlayerStarFieldEndEffect>},
      {"Prefabs/Effect/eff_star_destroy_bullet", "PlayerStarFieldDestroyBulletEffect",
       &Is<PlayerStarFieldDestroyBulletEffect>},
      {"Prefabs/Effect/eff_St06_star_fall", "Stage06StarFallEffect", &Is<Stage06StarFallEffect>},
      {"Prefabs/Effect/eff_star_shard_trail", "StarShardItemTrailEffect", &Is<StarShardItemTrailEffect>},
      {"Prefabs/Effect/eff_stage_title_St01", "StageTitleEffect", &Is<StageTitleEffect>},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.path);
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(c.path);
    ASSERT_TRUE(tpl);
    EffectCommon* e = rig.factories.effectFactory.SpawnPooledEffect(tpl);
    ASSERT_TRUE(e);
    // A failed kind is reported but does not stop the loop, so the remaining templates are still
    // tried; the ASSERT lines above end the whole test.
    EXPECT_TRUE(c.has(e)) << c.kind;
    e->Initialize();
    // The text goes in between Initialize and Spawn, so it is already set when the number spawns.
    if (auto* n = dynamic_cast<ScoreBonusNumberEffect*>(e)) n->SetText("1000");
    e->Spawn();
    // The star fall is told to stop straight after its spawn, so the loop below waits for its end
    // after a stop.
    if (auto* fall = dynamic_cast<Stage06StarFallEffect*>(e)) fall->DetachAndStop();
    // Bound kinds linger only without an owner; the star field needs a buff.
    eng::Ref<EffectCommon> ref(e);
    int steps = 0;
    // The Ref is tested before it is used, so an effect object destroyed on the way ends the loop
    // instead of being dereferenced. The limit turns an endless effect into a failure, since steps
    // is then exactly 600, rather than a test that hangs.
    for (; steps < 600 && ref.Get() && ref->IsSpawned(); ++steps) {
      rig.Step();
      rig.stage.engine.Frame();  // particles age on rendered frames
    }
    EXPECT_LT(steps, 600);
    // Getting the same address for the same template shows that the ended effect was handed back
    // and reused, not replaced by a new one.
    EXPECT_EQ(rig.factories.effectFactory.SpawnPooledEffect(tpl), e) << "back in its pool";
  }
}

// A boss's spell card cut-in shows her own portrait, found on her sheet,
// and hides itself after its time.
TEST(EffectTemplates, EachBossCutInShowsHerOwnPortraitAndHidesItself) {
  PlayRig rig;
  for (const std::string boss : {"oyla", "mivo", "drusa", "talvin", "fennix", "zelpa", "havil", "odra"}) {
    SCOPED_TRACE(boss);
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Effect/SpellCard/eff_sc_start_" + boss);
    ASSERT_TRUE(tpl);
    // Instantiated directly and not through the factory, so no pool takes it back and the test
    // destroys it at the end of each pass.
    eng::GameObject* go = tpl->Instantiate(nullptr);
    auto* cutIn = go->GetComponent<SpellCardStartAnim>();
    auto* portrait = go->GetComponentInChildren<eng::SpriteRenderer>(true);
    ASSERT_TRUE(cutIn && portrait);
    EXPECT_FALSE(go->ActiveSelf());
    cutIn->Play();
    EXPECT_TRUE(go->ActiveSelf());
    ASSERT_TRUE(portrait->GetSprite());
    // Searching backwards from position 0 makes this a starts-with test: "mivo_x" gives 0 for
    // "mivo_", while a name that has the prefix further on gives npos.
    EXPECT_EQ(portrait->GetSprite()->Name().rfind(boss + "_", 0), 0u) << portrait->GetSprite()->Name();
    // The cut-in is stepped by hand, 120 times a sixtieth of a second, so it has two seconds to
    // hide itself.
    for (int i = 0; i < 120; ++i) cutIn->Step(1.0f / 60.0f);
    EXPECT_FALSE(go->ActiveSelf());
    eng::Destroy(go);
  }
}

TEST(EffectTemplates, SharedTemplatesAreAllPresent) {
  PlayRig rig;
  SharedEffectTemplates shared;
  // Fills the fields in this call, so they can be checked without a frame in between.
  shared.LoadNow();
  EXPECT_TRUE(shared.bossSpawnEffect);
  EXPECT_TRUE(shared.colorInverseCircleEffect);
  EXPECT_TRUE(shared.scoreBonusNumberEffect);
  EXPECT_TRUE(shared.spellExtendTipsEffect);
  EXPECT_TRUE(shared.extendTipsEffect);
  EXPECT_TRUE(shared.spellCardBonusTipsEffect);
}

// A template without the kind's component gives no effect, and the stage
// goes on.
TEST(EffectTemplates, ATemplateWithoutAnEffectGivesNull) {
  PlayRig rig;
  // This template does load, so the null below comes from the component it lacks and not from a
  // bad path.
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Bullets/bullet_01");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(rig.factories.effectFactory.SpawnEffect<MyBulletHitEffect>(tpl, true), nullptr);
}

// An effect that ends by its info component but has none would never end: it
// is not shown, with one line for its template however often it is asked for.
TEST(EffectTemplates, AnEffectThatWouldNeverEndIsSkippedWithOneLine) {
  PlayRig rig;
  std::string error;
  const auto doc = eng::Json::parse(R"({"root": {"name": "no_info", "components": [{"type": "EffectCommon"}]}})");
  std::shared_ptr<const eng::ObjectTemplate> tpl = eng::ObjectTemplate::FromJson(doc, "test/no_info", &error);
  ASSERT_TRUE(tpl) << error;
  std::vector<std::string> lines;
  // The listener writes to a local vector by reference, so it is removed before the first ASSERT
  // that follows, which could leave the test early.
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& s) { lines.push_back(s); });
  EXPECT_EQ(rig.factories.effectFactory.SpawnPooledEffect(tpl), nullptr);
  // The second request goes through the other spawn call and is refused as well, yet both together
  // may log one line only.
  EXPECT_EQ(rig.factories.effectFactory.SpawnEffect<EffectCommon>(tpl, false), nullptr);
  eng::Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("test/no_info"), std::string::npos);
  rig.stage.engine.Frame();
  // A template with its info component still plays.
  auto ok = eng::Resources::Load<eng::ObjectTemplate>("Effect/eff_boss_spawn");
  ASSERT_TRUE(ok);
  EXPECT_NE(rig.factories.effectFactory.SpawnPooledEffect(ok), nullptr);
}

}  // namespace
}  // namespace qv
