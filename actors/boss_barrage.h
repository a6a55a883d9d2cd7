#pragma once
// Boss attacks: hit points, a time limit in steps, a barrage played through
// the emitters, and a frame-counted script. Spell cards add the named card,
// its running bonus, the capture with its event, and survival cards.
// AttackScript is the table the standard script steps read, so an attack is
// one short table.

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/boss_common_base.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/damage_info.h"
#include "stg/game_types.h"

namespace qv {

struct BarrageProfile;

// An attack's authored time limit in steps. A limit below 1 refuses the
// template it is in: the attack could never time out.
struct TimeLimitSteps {
  std::int32_t steps = 1;
};

}  // namespace qv

template <>
struct eng::FieldCodec<qv::TimeLimitSteps> {
  static void Read(const Json& j, qv::TimeLimitSteps& out, FieldReader& r) {
    const std::int64_t v = detail::ReadInt64(j, r, INT32_MIN, INT32_MAX);
    if (v < 1) r.Fail("a time limit below 1 step");
    out.steps = static_cast<std::int32_t>(v);
  }
  static Json Write(const qv::TimeLimitSteps& v) { return Json(v.steps); }
};

namespace qv {

class BossBarrageCtrlBase : public eng::Behaviour {
 public:
  // The authored fields: attack classes describe themselves with this base.
  static void Describe(eng::FieldList<BossBarrageCtrlBase>& f);

  std::shared_ptr<const BarrageProfile> barrageProfile;
  bool barrageFollowBoss = false;
  // Where following emitters are placed; the attack's own origin when unset.
  eng::Ref<eng::Transform> barragePosObj;
  std::int32_t totalHP = 1000;
  std::int32_t totalDurationFrame = 1800;

  std::int32_t frameCounter = 0;
  bool isFinished = false;
  bool isEnded = false;
  std::int32_t endFrame = 0;
  bool isDefeated = false;
  BossCommonBase* boss = nullptr;
  float currentHP = 0.0f;
  GameRank rank = GameRank::Easy;

  virtual bool IsSpellCard() const = 0;
  virtual void InitBarrage() { currentHP = float(totalHP); }
  virtual void StartBarrage();
  virtual void UpdateBarrage() { ++frameCounter; }
  virtual std::shared_ptr<const BarrageProfile> GetBarrageProfile() const { return barrageProfile; }
  virtual bool IsBarrageFollowBoss() const { return barrageFollowBoss; }
  // The anchor of root emitter `index` (in the profile's order).
  virtual eng::Transform* GetBarragePosition(std::size_t index) const { return barragePosObj.Get(); }
  virtual void EndBarrage(bool clearBullets);
  virtual void TakeDamage(const DamageInfo& info);
  virtual void OnHPDepleted() { EndBarrage(true); }

  float GetCurrentHP() const { return currentHP; }
  void SetHPAndDuration(std::int32_t hp, std::int32_t frames) {
    totalHP = hp;
    totalDurationFrame = frames;
  }
  void SetRank(GameRank r) { rank = r; }
  void SetBoss(BossCommonBase* b) { boss = b; }
  void CreateDefaultBarrage();
  void CreateBarrage(const std::shared_ptr<const BarrageProfile>& profile);
  void SetFinished() { isFinished = true; }
  bool IsFinished() const { return isFinished; }
  bool IsEnded() const { return isEnded; }
  std::int32_t GetRemainingFrames() const { return totalDurationFrame - frameCounter; }

 protected:
  void SubtractHP(float amount);
};

class BossNotSpellCard : public BossBarrageCtrlBase {
 public:
  bool IsSpellCard() const override { return false; }
  void EndBarrage(bool clearBullets) override;
};

class BossSpellCard : public BossBarrageCtrlBase {
 public:
  std::string spellCardTitle;
  std::int32_t baseBonus = 0;
  bool isSurvival = false;
  bool failureShown = false;

  bool IsSpellCard() const override { return true; }
  void InitBarrage() override;
  void StartBarrage() override;
  void UpdateBarrage() override;
  void EndBarrage(bool clearBullets) override;
  void TakeDamage(const DamageInfo& info) override;
  virtual std::string GetSpellCardKey() const = 0;

  std::int32_t GetCurrentBonus() const;
  static bool IsCaptureFailed();
  void UpdateBonusDisplay();
  void AwardCaptureBonus();

  // The card's background and start animations, made at its start and
  // destroyed at its end; both optional.
  std::shared_ptr<const eng::ObjectTemplate> scBgObjTemplate;
  std::vector<std::shared_ptr<const eng::ObjectTemplate>> scStartAnimObjTemplates;
  eng::Ref<eng::GameObject> bgAnimInstance;
  std::vector<eng::Ref<eng::GameObject>> startAnimInstances;
  void PlayStartAnimations();
  void StopStartAnimations();

 protected:
  void OnDestroy() override;
};

// A spell card with a barrage of its own for each player character, chosen
// at its init by the character flying.
class BossSpellCard_Multi : public BossSpellCard {
 public:
  struct BarrageInfo {
    std::shared_ptr<const BarrageProfile> barrage;
    bool followBoss = false;
    eng::Ref<eng::Transform> barragePosObj;
  };
  // Indexed by PlayerCharacter.
  std::vector<BarrageInfo> barragesArray;
  std::int32_t characterIndex = 0;

  void InitBarrage() override;
  std::shared_ptr<const BarrageProfile> GetBarrageProfile() const override {
    const BarrageInfo* s = SelectedInfo();
    return s ? s->barrage : nullptr;
  }
  bool IsBarrageFollowBoss() const override {
    const BarrageInfo* s = SelectedInfo();
    return s && s->followBoss;
  }
  eng::Transform* GetBarragePosition(std::size_t) const override {
    const BarrageInfo* s = SelectedInfo();
    return s ? s->barragePosObj.Get() : nullptr;
  }
  // Takes the flying character's entry; a character outside the four keeps
  // the index chosen before, and an index without an entry selects nothing.
  void SelectBarrageForCharacter();
  const BarrageInfo* SelectedInfo() const {
    return selected_ && *selected_ < barragesArray.size() ? &barragesArray[*selected_] : nullptr;
  }

 private:
  std::optional<std::size_t> selected_;
};

// The standard steps of an attack's script, by the attack's own frames.
struct AttackScript {
  struct Move {
    eng::Vec2 point;
    std::int32_t frames = 0;
  };
  struct RingMove {
    std::int32_t every = 1;  // on frames f where f - phase is a multiple of it
    std::int32_t after = 0;  // and above it
    float speed = 1.0f;
    eng::Vec4 rect{0, 0, 0, 0};
    float min = 0.0f, max = 0.0f;
    std::int32_t phase = 0;
  };
  struct Pose {
    std::int32_t frame = 0;
    BossAnimState state = BossAnimState::Idle;
    std::int32_t every = 0;  // again every so many frames after `frame`; 0: once
  };
  std::optional<Move> startMove;
  std::optional<std::int32_t> flipResetAt;
  std::int32_t hoverPeriod = 0;  // 0: no hover
  std::int32_t hoverAfter = 0;
  std::optional<std::int32_t> barrageAt;
  std::optional<RingMove> ringMove;
  std::vector<Pose> poses;
  std::optional<std::int32_t> endExtraAt;  // an extra action frame for the class
  bool timeout = true;
  std::int32_t finishDelay = 0;
  // Damage taken is scaled by it (some cards harden or soften).
  float damageScale = 1.0f;
};

// Runs the table on its attack: start move after the start, the per-frame
// steps while the attack runs, the finish once it has ended.
class AttackScriptRunner {
 public:
  static void OnStart(BossBarrageCtrlBase& attack, const AttackScript& script);
  static void OnUpdate(BossBarrageCtrlBase& attack, const AttackScript& script);
  static DamageInfo Scale(const DamageInfo& info, const AttackScript& script) {
    return {info.normalDamage * script.damageScale, info.spellDamage * script.damageScale, info.damageCount};
  }
};

// A plain attack played from its table.
class ScriptedNotSpellCard : public BossNotSpellCard {
 public:
  AttackScript script;
  void StartBarrage() override {
    BossNotSpellCard::StartBarrage();
    AttackScriptRunner::OnStart(*this, script);
  }
  void UpdateBarrage() override {
    BossNotSpellCard::UpdateBarrage();
    AttackScriptRunner::OnUpdate(*this, script);
  }
  void TakeDamage(const DamageInfo& info) override {
    BossNotSpellCard::TakeDamage(AttackScriptRunner::Scale(info, script));
  }
};

// A spell card played from its table. A per-character card's key is its
// stem with the character's index after it.
template <class Card>
class ScriptedCard : public Card {
 public:
  AttackScript script;
  std::string key;
  std::int32_t bonus = 0;
  bool survival = false;
  void InitBarrage() override {
    this->baseBonus = bonus;
    this->isSurvival = survival;
    Card::InitBarrage();
  }
  std::string GetSpellCardKey() const override {
    if constexpr (std::is_base_of_v<BossSpellCard_Multi, Card>)
      return key + std::to_string(this->characterIndex);
    else
      return key;
  }
  void StartBarrage() override {
    Card::StartBarrage();
    AttackScriptRunner::OnStart(*this, script);
  }
  void UpdateBarrage() override {
    Card::UpdateBarrage();
    AttackScriptRunner::OnUpdate(*this, script);
  }
  void TakeDamage(const DamageInfo& info) override { Card::TakeDamage(AttackScriptRunner::Scale(info, script)); }
};
using ScriptedSpellCard = ScriptedCard<BossSpellCard>;
using ScriptedMultiCard = ScriptedCard<BossSpellCard_Multi>;

}  // namespace qv
