#pragma once
// Attacks as the life-holder templates author them: the barrage profile by
// path, whether it follows the boss and where, hit points and time limit.

#include <cstdint>

#include "actors/boss_barrage.h"
#include "barrage/barrage_profile.h"
#include "engine/fields.h"
#include "engine/resources.h"

namespace qv {

template <class Base>
class AuthoredAttack : public Base {
 public:
  eng::ResourceRef<BarrageProfile> profilePath;
  void InitBarrage() override {
    if (!this->barrageProfile && !profilePath.Empty()) this->barrageProfile = profilePath.Get();
    Base::InitBarrage();
  }

  template <class T>
  static void DescribeAttack(eng::FieldList<T>& f) {
    f.Add("barrageProfile", &AuthoredAttack::profilePath)
        .Add("barrageFollowBoss", &BossBarrageCtrlBase::barrageFollowBoss)
        .Add("barragePosObj", &BossBarrageCtrlBase::barragePosObj)
        .Add("totalHP", &BossBarrageCtrlBase::totalHP)
        .Add("totalDurationFrame", &BossBarrageCtrlBase::totalDurationFrame);
  }
};

}  // namespace qv
