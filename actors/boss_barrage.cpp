/*
 * Runs one boss attack: it counts frames, takes damage, sets up emitters from the compiled profile
 * and tells the boss when it is over. The boss calls InitBarrage, then StartBarrage, then
 * UpdateBarrage step by step. An attack passes two separate marks: EndBarrage sets isEnded when
 * the hit points or the time run out, and isFinished follows later, which lets the boss go on.
 * Spell cards wrap the same calls with title, bonus and capture, and AttackScriptRunner turns the
 * frame count into moves, poses and the barrage.
 */
#include "actors/boss_barrage.h"

#include <algorithm>
#include <cmath>

#include "barrage/barrage_compiler.h"
#include "barrage/barrage_template.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "effects/spell_card_anims.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/game_events.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {
BossPresentation* Show() { return BossPresentation::installed; }
}  // namespace

void BossBarrageCtrlBase::Describe(eng::FieldList<BossBarrageCtrlBase>& f) {
  f.Add("barrageFollowBoss", &BossBarrageCtrlBase::barrageFollowBoss)
      .Add("totalHP", &BossBarrageCtrlBase::totalHP)
      .AddProperty(
          "totalDurationFrame", [](const BossBarrageCtrlBase& a) { return TimeLimitSteps{a.totalDurationFrame}; },
          [](BossBarrageCtrlBase& a, TimeLimitSteps v) { a.totalDurationFrame = v.steps; });
}

// Leaves currentHP alone: InitBarrage has filled it, so InitBarrage must come first.
void BossBarrageCtrlBase::StartBarrage() {
  frameCounter = 0;
  isFinished = false;
  isEnded = false;
  isDefeated = false;
}

void BossBarrageCtrlBase::CreateDefaultBarrage() {
  CreateBarrage(GetBarrageProfile());
  // The boss takes damage only from here until EndBarrage, so the steps before the barrage appears
  // cost it nothing.
  if (boss) boss->SetDamageable(true);
}

void BossBarrageCtrlBase::CreateBarrage(const std::shared_ptr<const BarrageProfile>& profile) {
  if (!profile) {
    eng::Log::Error("BossBarrageCtrlBase: CreateBarrage(): profile == null");
    return;
  }
  BarrageCompiler* compiler = GameContext::barrageCompiler;
  EmitterFactory* emitters = GameContext::emitterFactory;
  if (!compiler || !emitters) return;
  auto barrage = compiler->Compile(profile);
  if (!barrage) return;
  const bool follow = IsBarrageFollowBoss();
  for (std::size_t i = 0; i < barrage->rootEmitters.size(); ++i) {
    const EmitterTemplate* t = barrage->rootEmitters[i];
    // Skipped emitters still use up their index, so GetBarragePosition(i) keeps to the profile's
    // order.
    if (!t || !t->enable) continue;
    EmitterObject_CS* e = emitters->Acquire();
    if (!e) return;
    if (follow) {
      e->GetTransform()->SetParent(GetTransform(), false);
      if (eng::Transform* anchor = GetBarragePosition(i))
        e->GetTransform()->SetPosition(anchor->GetPosition());
      else
        e->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (boss) boss->AddChild(e);
    e->Setup(barrage->Share(t), t->posX, t->posY, !follow);
    e->Spawn();
  }
}

// isEnded must be set before the boss is told: OnBarrageEnded asks the life's attacks whether they
// have ended before it drops items.
void BossBarrageCtrlBase::EndBarrage(bool clearBullets) {
  isEnded = true;
  endFrame = frameCounter;
  currentHP = 0.0f;
  if (!boss) return;
  boss->ClearField(clearBullets, true, true);
  boss->SetDamageable(false);
  boss->OnBarrageEnded(isDefeated);
}

void BossBarrageCtrlBase::SubtractHP(float amount) {
  // A hit after the end must not run EndBarrage a second time.
  if (isEnded) return;
  currentHP -= amount;
  if (currentHP <= 0.0f) {
    currentHP = 0.0f;
    // Set before OnHPDepleted, since EndBarrage passes it to the boss; at a timeout it stays
    // false.
    isDefeated = true;
    OnHPDepleted();
  }
}

void BossBarrageCtrlBase::TakeDamage(const DamageInfo& info) { SubtractHP(info.normalDamage + info.spellDamage); }

void BossNotSpellCard::EndBarrage(bool clearBullets) {
  BossBarrageCtrlBase::EndBarrage(clearBullets);
  // The next spell card's start sound follows instead.
  if (!boss || !boss->IsNextBarrageSpellCard()) SoundEffects::QueueSE("se_tan00");
}

void BossSpellCard::InitBarrage() {
  BossBarrageCtrlBase::InitBarrage();
  // The title depends on the key and the rank, so both must be set before this runs.
  spellCardTitle = SpellCardTitles::Get(GetSpellCardKey(), rank);
}

void BossSpellCard_Multi::InitBarrage() {
  // First, so the key holds the index when the card's title is looked up.
  SelectBarrageForCharacter();
  BossSpellCard::InitBarrage();
}

void BossSpellCard_Multi::SelectBarrageForCharacter() {
  const auto c = static_cast<std::int32_t>(GameContext::GetCurrentPlaneType());
  if (c >= 0 && c <= 3) characterIndex = c;
  // Cleared first, so an index without an entry leaves no selection: index 2 with two entries
  // gives a null profile, and CreateBarrage logs it and makes nothing.
  selected_.reset();
  if (characterIndex >= 0 && static_cast<std::size_t>(characterIndex) < barragesArray.size())
    selected_ = static_cast<std::size_t>(characterIndex);
}

// Instances are made only where none exist, so a second call replays those already there.
void BossSpellCard::PlayStartAnimations() {
  if (!bgAnimInstance.Get() && scBgObjTemplate) bgAnimInstance = scBgObjTemplate->Instantiate();
  if (startAnimInstances.empty())
    for (const auto& tpl : scStartAnimObjTemplates)
      if (tpl) startAnimInstances.emplace_back(tpl->Instantiate());
  if (eng::GameObject* bg = bgAnimInstance.Get()) {
    if (auto* anim = bg->GetComponent<SpellCardBgAnim>())
      anim->Show();
    else
      bg->SetActive(true);
  }
  for (const auto& ref : startAnimInstances)
    if (eng::GameObject* go = ref.Get())
      if (auto* anim = go->GetComponent<SpellCardStartAnim>()) anim->Play();
}

void BossSpellCard::StopStartAnimations() {
  if (eng::GameObject* bg = bgAnimInstance.Get()) eng::Destroy(bg);
  // The references are dropped along with the objects, so OnDestroy after a normal end finds
  // nothing left, and a new start makes fresh instances.
  bgAnimInstance = {};
  for (const auto& ref : startAnimInstances)
    if (eng::GameObject* go = ref.Get()) eng::Destroy(go);
  startAnimInstances.clear();
}

void BossSpellCard::OnDestroy() { StopStartAnimations(); }

void BossSpellCard::StartBarrage() {
  BossBarrageCtrlBase::StartBarrage();
  PlayStartAnimations();
  if (BossPresentation* p = Show()) {
    if (boss) p->SetSpellCircle(boss, true);
  }
  SoundEffects::QueueSE("se_cat00");
  if (BossPresentation* p = Show()) {
    p->SetSpellCardFailed(false);
    p->SetSpellCardBonus(GetCurrentBonus());
    p->ShowSpellCard(spellCardTitle, GetSpellCardKey());
  }
  // Wipes what was recorded before the card, so IsCaptureFailed looks only at this one. The event
  // goes out last, when the card is shown and the flags are reset.
  PlayerStatus::ResetSpellCardFailFlags();
  failureShown = false;
  GameEvents::BossSpellStart.Invoke({GetSpellCardKey()});
}

void BossSpellCard::UpdateBarrage() {
  BossBarrageCtrlBase::UpdateBarrage();
  UpdateBonusDisplay();
}

void BossSpellCard::UpdateBonusDisplay() {
  // Once failed, the card stays failed: the notice is sent a single time and the bonus is no
  // longer refreshed.
  if (failureShown) return;
  BossPresentation* p = Show();
  if (IsCaptureFailed()) {
    failureShown = true;
    if (p) p->SetSpellCardFailed(true);
  } else if (p) {
    p->SetSpellCardBonus(GetCurrentBonus());
  }
}

void BossSpellCard::TakeDamage(const DamageInfo& info) {
  // Survival cards only end at their time limit; bombs do half.
  if (isSurvival) return;
  // With 10 normal and 8 spell damage the card loses 10 + 4 = 14.
  SubtractHP(info.normalDamage + 0.5f * info.spellDamage);
}

bool BossSpellCard::IsCaptureFailed() { return PlayerStatus::bombDuringSpellCard || PlayerStatus::hitDuringSpellCard; }

// A survival card's bonus depends on rank alone: rank value 2 adds 4,000,000 to the base. Other
// cards fall evenly from the full base to half of it: a base of 1,000,000 at frame 900 of 1800
// gives 0.75 * 1,000,000 = 750,000. Both are cut down to a multiple of 10.
std::int32_t BossSpellCard::GetCurrentBonus() const {
  if (isSurvival) {
    float b = float(baseBonus);
    const auto r = static_cast<std::int32_t>(rank);
    if (r >= 0 && r <= 3) b += 2000000.0f * float(r);
    if (rank == GameRank::Extra) b += 10000000.0f;
    const auto v = static_cast<std::int32_t>(b);
    return v - v % 10;
  }
  // A limit of 0 or less counts as run out: half the bonus.
  float ratio = totalDurationFrame > 0 ? float(totalDurationFrame - frameCounter) / float(totalDurationFrame) : 0.0f;
  ratio = std::clamp(ratio, 0.0f, 1.0f);
  const float value = (0.5f + 0.5f * ratio) * float(baseBonus);
  const auto v = static_cast<std::int32_t>(value);
  return v - v % 10;
}

void BossSpellCard::AwardCaptureBonus() {
  const std::int32_t bonus = GetCurrentBonus();
  // A card without a base bonus scores and shows nothing, though EndBarrage still sends the
  // capture event.
  if (bonus <= 0) return;
  PlayerStatus::AddScore(bonus);
  if (BossPresentation* p = Show()) p->ShowSpellCardBonus(bonus);
  SoundEffects::QueueSE("se_cardget");
}

void BossSpellCard::EndBarrage(bool clearBullets) {
  // Runs first, so the boss has already handled the end when the card is hidden and the bonus is
  // paid.
  BossBarrageCtrlBase::EndBarrage(clearBullets);
  StopStartAnimations();
  if (BossPresentation* p = Show()) {
    if (boss) p->SetSpellCircle(boss, false);
    p->HideSpellCard();
  }
  SoundEffects::QueueSE("se_tan00");
  if (!IsCaptureFailed()) {
    AwardCaptureBonus();
    GameEvents::BossSpellGetBonus.Invoke({GetSpellCardKey()});
  }
}

void AttackScriptRunner::OnStart(BossBarrageCtrlBase& attack, const AttackScript& script) {
  if (script.startMove && attack.boss) attack.boss->MoveToInFrames(script.startMove->point, script.startMove->frames);
}

// Called after the frame counter has gone up, so the first call sees f = 1 and a single step set
// for frame 0 does not run.
void AttackScriptRunner::OnUpdate(BossBarrageCtrlBase& attack, const AttackScript& script) {
  BossCommonBase* boss = attack.boss;
  const std::int32_t f = attack.frameCounter;
  if (!attack.IsEnded()) {
    if (boss) {
      if (script.flipResetAt && f == *script.flipResetAt) boss->SetFlipX(false);
      if (script.hoverPeriod > 0 && f > script.hoverAfter) boss->Hover(script.hoverPeriod);
    }
    if (script.barrageAt && f == *script.barrageAt) attack.CreateDefaultBarrage();
    // With every 120, after 60 and phase 30, the ring move comes at frames 150, 270 and 390; frame
    // 30 fits the multiple but is not above 60.
    if (boss) {
      if (const auto& ring = script.ringMove;
          ring && f > ring->after && ring->every > 0 && (f - ring->phase) % ring->every == 0)
        boss->RandomMoveInRectRing(ring->speed, ring->rect, ring->min, ring->max);
      // A pose with frame 60 and every 90 is set at 60, 150 and 240.
      for (const AttackScript::Pose& pose : script.poses)
        if (f == pose.frame || (pose.every > 0 && f > pose.frame && (f - pose.frame) % pose.every == 0))
          boss->SetAnimState(pose.state);
    }
    if (script.timeout && f == attack.totalDurationFrame) attack.EndBarrage(true);
  }
  // Stands outside the block above so that it also runs on the ending step: a delay of 0 finishes
  // at once, while an end at 1800 with a delay of 60 finishes at 1860. This needs UpdateBarrage to
  // go on counting after the end.
  if (attack.IsEnded() && !attack.IsFinished() && f >= attack.endFrame + script.finishDelay) attack.SetFinished();
}

}  // namespace qv
