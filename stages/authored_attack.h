#pragma once
// Attacks as the life-holder templates author them: the barrage profile by
// path, whether it follows the boss and where, hit points and time limit;
// spell cards also their background and start animations.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "actors/boss_barrage.h"
#include "barrage/barrage_profile.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"

namespace qv {

// Where the stage bosses fight from: the home point and the rectangle their
// hops stay in, x from -50 to 50 and y from 100 to 150.
constexpr eng::Vec2 kBossHome{0.0f, 112.0f};
constexpr eng::Vec4 kBossHomeRect{-50.0f, 100.0f, 100.0f, 50.0f};

// One character's barrage of a per-character card, as authored.
struct AuthoredBarrageInfo {
  eng::ResourceRef<BarrageProfile> barrage;
  bool followBoss = false;
  eng::Ref<eng::Transform> barragePosObj;
  static void Describe(eng::FieldList<AuthoredBarrageInfo>& f) {
    f.Add("barrage", &AuthoredBarrageInfo::barrage)
        .Add("followBoss", &AuthoredBarrageInfo::followBoss)
        .Add("barragePosObj", &AuthoredBarrageInfo::barragePosObj);
  }
};

template <class Base>
class AuthoredAttack : public Base {
 public:
  eng::ResourceRef<BarrageProfile> profilePath;
  std::vector<AuthoredBarrageInfo> barragePaths;  // per-character cards only
  eng::ResourceRef<eng::ObjectTemplate> scBgPath;
  std::vector<eng::ResourceRef<eng::ObjectTemplate>> scStartAnimPaths;

  void InitBarrage() override {
    if (!this->barrageProfile && !profilePath.Empty()) this->barrageProfile = profilePath.Get();
    if constexpr (std::is_base_of_v<BossSpellCard_Multi, Base>) {
      if (this->barragesArray.empty())
        for (const AuthoredBarrageInfo& a : barragePaths)
          this->barragesArray.push_back({a.barrage.Empty() ? nullptr : a.barrage.Get(), a.followBoss, a.barragePosObj});
    }
    if constexpr (std::is_base_of_v<BossSpellCard, Base>) {
      // Loaded with the fight, not at the card's start, so it never stalls a step.
      if (!this->scBgObjTemplate && !scBgPath.Empty()) this->scBgObjTemplate = scBgPath.Get();
      if (this->scStartAnimObjTemplates.empty())
        for (const auto& ref : scStartAnimPaths)
          if (auto tpl = ref.Get()) this->scStartAnimObjTemplates.push_back(tpl);
    }
    Base::InitBarrage();
  }

  template <class T>
  static void DescribeAttack(eng::FieldList<T>& f) {
    f.Add("barrageProfile", &AuthoredAttack::profilePath)
        .Add("barrageFollowBoss", &BossBarrageCtrlBase::barrageFollowBoss)
        .Add("barragePosObj", &BossBarrageCtrlBase::barragePosObj)
        .Add("totalHP", &BossBarrageCtrlBase::totalHP)
        .Add("totalDurationFrame", &BossBarrageCtrlBase::totalDurationFrame);
    if constexpr (std::is_base_of_v<BossSpellCard, Base>)
      f.Add("scBgObjTemplate", &AuthoredAttack::scBgPath)
          .Add("scStartAnimObjTemplates", &AuthoredAttack::scStartAnimPaths);
    if constexpr (std::is_base_of_v<BossSpellCard_Multi, Base>) f.Add("barragesArray", &AuthoredAttack::barragePaths);
  }
};

}  // namespace qv
