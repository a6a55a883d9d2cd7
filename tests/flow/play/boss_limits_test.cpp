/*
 * Feeds JSON built in memory to the resource loader and checks which time limits it refuses, first
 * in a boss life profile, then in an attack component inside an object template. A refusal must
 * come back as null and log an error that names the offending member. Each load gets a resource
 * name of its own, made from a counter or from the limit, so no case can meet another's result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "data/profiles.h"
#include "engine/log.h"
#include "engine/template.h"
#include "play_rig.h"

namespace qv {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// An attack class as the boss scripts describe theirs.
class TemplateAttack : public ScriptedNotSpellCard {
 public:
  // Lists the base's fields and adds none, which is how totalHP and totalDurationFrame in the JSON
  // below reach the component.
  static void Describe(eng::FieldList<TemplateAttack>& f) { f.Base<BossBarrageCtrlBase>(); }
};

TEST(BossTimeLimits, ALifeProfileWithALimitBelowOneIsRefusedWithItsPath) {
  PlayRig rig;
  struct Case {
    const char* name;
    const char* slot2;  // the second life's first slot
    const char* path;   // the member named in the refusal; empty: loads
  };
  // A zero limit is refused only beside hit points: 0 with 0 loads, 900 with 0 does not. A
  // negative limit is refused even with 0 hit points.
  const Case cases[] = {
      {"both set", R"({"hp": 900, "frameDuration": 1})", ""},
      {"an empty slot keeps the authored values", R"({"hp": 0, "frameDuration": 0})", ""},
      {"hit points without a limit", R"({"hp": 900, "frameDuration": 0})", "lifeHpInfos[1].barrage1.frameDuration"},
      {"a negative limit", R"({"hp": 0, "frameDuration": -5})", "lifeHpInfos[1].barrage1.frameDuration"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = std::string(R"({"$type": "BossLifeProfile", "lifeHpInfos": [)") +
                             R"({"barrage1": {"hp": 500, "frameDuration": 1800}}, {"barrage1": )" + c.slot2 + "}]}";
    eng::LogCapture log(eng::LogLevel::Error);
    auto profile =
        eng::Resources::LoadFromBytes<BossLifeProfile>("test/life_" + std::to_string(n++), ".json", Bytes(json));
    if (*c.path) {
      EXPECT_EQ(profile, nullptr);
      EXPECT_TRUE(log.Contains(c.path)) << (log.Lines().empty() ? "" : log.Lines().front());
      EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    } else {
      ASSERT_NE(profile, nullptr);
      EXPECT_EQ(profile->lifeHpInfos.size(), 2u);
    }
  }
}

TEST(BossTimeLimits, AnAttackTemplateWithALimitBelowOneIsRefusedWithItsPath) {
  PlayRig rig;
  // The template's JSON names the component by this type name, so the registration comes before
  // the first load.
  ENG_REGISTER_COMPONENT(TemplateAttack);
  auto load = [](int limit) {
    const std::string json = R"({"$type": "ObjectTemplate", "root": {"name": "life", "components": [)"
                             R"({"type": "TemplateAttack", "fields": {"totalHP": 800, "totalDurationFrame": )" +
                             std::to_string(limit) + "}}]}}";
    return eng::Resources::LoadFromBytes<eng::ObjectTemplate>("test/attack_" + std::to_string(limit), ".json",
                                                              Bytes(json));
  };
  for (int bad : {0, -1}) {
    SCOPED_TRACE(bad);
    eng::LogCapture log(eng::LogLevel::Error);
    EXPECT_EQ(load(bad), nullptr);
    EXPECT_TRUE(log.Contains("totalDurationFrame")) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_TRUE(log.Contains("a time limit below 1 step"));
  }
  // One step is the smallest limit accepted. The values are read back from an instance.
  auto tpl = load(1);
  ASSERT_NE(tpl, nullptr);
  eng::GameObject* go = tpl->Instantiate();
  auto* attack = go->GetComponent<TemplateAttack>();
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->totalDurationFrame, 1);
  EXPECT_EQ(attack->totalHP, 800);
}

}  // namespace
}  // namespace qv
