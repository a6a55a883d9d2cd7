/*
 * Casts the characters' bombs. For Velda, Taskel and Pirell, Cast takes a shot from the
 * player-bullet factory, checks that it is the bomb class it wants, spawns it and then makes the
 * plane invincible, so a failed take changes nothing on the plane. Wenla's launcher spawns no
 * bomb; its border is state held in the launcher from Cast to EndBorder. UpdateSpell follows up on
 * Cast step by step: it ends Taskel's slow-down and fades Wenla's plane. BindPlane has to run
 * first, because effects on the plane are skipped while none is set.
 */
#include "actors/my_spell_ctrl.h"

#include "actors/my_plane_common_base.h"
#include "actors/my_plane_graze.h"
#include "barrage/bullet_factory.h"
#include "barrage/stage_flow_tasks.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

// ---- the common launcher ----

bool MySpellCtrl::CanCast() const { return !GameContext::bombActive; }

eng::Vec2 MySpellCtrl::Position() const {
  const eng::Vec3 p = GetGameObject()->GetTransform()->GetPosition();
  return {p.x, p.y};
}

// A shot that turns out not to be a bomb goes straight back to the factory, so a wrong template
// leaves no stray shot in play.
MySpellBase* MySpellCtrl::TakeAny(const eng::ResourceRef<eng::ObjectTemplate>& tpl) {
  BulletFactory* factory = GameContext::bulletFactory;
  auto t = tpl.Get();
  if (!factory || !t) return nullptr;
  MyBulletObjectBase* shot = factory->SpawnPlayerBullet(t);
  if (!shot) return nullptr;
  if (auto* bomb = dynamic_cast<MySpellBase*>(shot)) return bomb;
  factory->ReleasePlayerBullet(shot);
  return nullptr;
}

// The body stays in this .cpp, so launchers that call it must be defined here too. who and bomb
// serve just for the log line.
template <class B>
B* MySpellCtrl::TakeBomb(const eng::ResourceRef<eng::ObjectTemplate>& tpl, const char* who, const char* bomb) {
  MySpellBase* any = TakeAny(tpl);
  // A null from TakeAny stays null through the cast and skips Recycle; a bomb of another class is
  // recycled before the failure is reported.
  if (auto* b = dynamic_cast<B*>(any)) return b;
  if (any) any->Recycle();
  ReportMissing(who, bomb);
  return nullptr;
}

void MySpellCtrl::ReportMissing(const char* who, const char* bomb) {
  if (reported_) return;
  reported_ = true;
  eng::Log::Error("{0}: Cast(): no {1} from its spellTemplate; nothing is cast", who, bomb);
}

void MySpellCtrl::MakeInvincible(std::int32_t frames, bool blink) const {
  if (MyPlaneObject* p = plane.Get()) p->SetInvincible(frames, blink);
}

// ---- Velda ----

void MySpellCtrl_Velda_Quenrath::Describe(eng::FieldList<MySpellCtrl_Velda_Quenrath>& f) {
  f.Add("spellTemplate", &MySpellCtrl_Velda_Quenrath::spellTemplate);
}

bool MySpellCtrl_Velda_Quenrath::Cast(bool) {
  auto* bomb = TakeBomb<MySpell_Velda_Quenrath>(spellTemplate, "MySpellCtrl_Velda_Quenrath", "MySpell_Velda_Quenrath");
  if (!bomb) return false;
  bomb->Spawn();
  MakeInvincible(320, true);
  return true;
}

void MySpellCtrl_Velda_YingYangYu::Describe(eng::FieldList<MySpellCtrl_Velda_YingYangYu>& f) {
  f.Add("spellTemplate", &MySpellCtrl_Velda_YingYangYu::spellTemplate);
}

bool MySpellCtrl_Velda_YingYangYu::Cast(bool) {
  auto* orb =
      TakeBomb<MySpell_Velda_YingYangYu>(spellTemplate, "MySpellCtrl_Velda_YingYangYu", "MySpell_Velda_YingYangYu");
  if (!orb) return false;
  orb->Launch(Position(), -90.0f, PlayerStatus::specialCardFlag);
  orb->Spawn();
  MakeInvincible(320, true);
  return true;
}

// ---- Taskel ----

void MySpellCtrl_Taskel::Describe(eng::FieldList<MySpellCtrl_Taskel>& f) {
  f.Add("spellTemplate", &MySpellCtrl_Taskel::spellTemplate);
}

bool MySpellCtrl_Taskel::Cast(bool) {
  auto* beam = TakeBomb<MySpell_Taskel_Kelvorax>(spellTemplate, "MySpellCtrl_Taskel", "MySpell_Taskel_Kelvorax");
  if (!beam) return false;
  beam->Spawn();
  MakeInvincible(450, true);
  if (auto* taskel = dynamic_cast<MyPlane_Taskel*>(plane.Get())) {
    taskel->isBeamFiring = true;
    taskel->focusedSpeed = 0.8f;
    taskel->normalSpeed = 1.6f;
  }
  isRunning = true;
  return true;
}

void MySpellCtrl_Taskel::UpdateSpell() {
  // The end is read from the shared bombActive flag, not counted from the 450 frames of
  // invincibility. The flag must be up by the first step after Cast, or the slow-down ends at
  // once. isRunning makes the reset happen once per cast.
  if (!isRunning || GameContext::bombActive) return;
  isRunning = false;
  if (auto* taskel = dynamic_cast<MyPlane_Taskel*>(plane.Get())) {
    taskel->isBeamFiring = false;
    // Fixed speeds, not values saved by Cast, so they have to agree with the plane's usual ones.
    taskel->focusedSpeed = 2.0f;
    taskel->normalSpeed = 5.0f;
  }
}

// ---- Pirell ----

void MySpellCtrl_Pirell::Describe(eng::FieldList<MySpellCtrl_Pirell>& f) {
  f.Add("spellTemplate", &MySpellCtrl_Pirell::spellTemplate);
}

bool MySpellCtrl_Pirell::Cast(bool) {
  auto* bomb = TakeBomb<MySpell_Pirell>(spellTemplate, "MySpellCtrl_Pirell", "MySpell_Pirell");
  if (!bomb) return false;
  bomb->SetPosition(Position());
  bomb->Spawn();
  MakeInvincible(320, true);
  return true;
}

// ---- Wenla ----

void MySpellCtrl_Wenla::Describe(eng::FieldList<MySpellCtrl_Wenla>& f) {
  f.Add("borderSpRenderer", &MySpellCtrl_Wenla::borderSpRenderer);
}

void MySpellCtrl_Wenla::ShowBorder(bool shown) const {
  if (eng::SpriteRenderer* r = borderSpRenderer.Get()) r->GetGameObject()->SetActive(shown);
}

void MySpellCtrl_Wenla::ClearBulletsAround() const {
  BulletClearCircleTask::Run(Position(), kClearRadius, 0.0f, kClearFrames, true, false);
}

bool MySpellCtrl_Wenla::Cast(bool) {
  SoundEffects::QueueSE("se_focusrot");
  ShowBorder(true);
  const MyPlaneObject* p = plane.Get();
  // The fade starts from the alpha the plane has now, so it does not jump.
  planeAlpha = p ? p->GetSecondaryAlpha() : 1.0f;
  borderActive = true;
  ClearBulletsAround();
  MakeInvincible(300, false);
  return true;
}

void MySpellCtrl_Wenla::UpdateSpell() {
  if (!borderActive || planeAlpha <= 0.0f) return;
  // From 1.0, 25 steps of 10/255 leave 5/255; the 26th goes below zero, which hides the plane and
  // stops the fade.
  planeAlpha -= kFadeStep;
  MyPlaneObject* p = plane.Get();
  if (!p) return;
  p->SetSecondaryAlpha(planeAlpha);
  if (planeAlpha <= 0.0f) p->SetVisible(false);
}

void MySpellCtrl_Wenla::EndBorder() {
  // A call without a border up does nothing: no sound, no clearing, no extra invincibility.
  if (!borderActive) return;
  SoundEffects::QueueSE("ice005");
  ShowBorder(false);
  if (MyPlaneObject* p = plane.Get()) {
    p->SetSecondaryAlpha(1.0f);
    p->SetVisible(true);
  }
  // Lets CanCast allow the next border and stops UpdateSpell from fading the plane just restored.
  borderActive = false;
  ClearBulletsAround();
  MakeInvincible(60, true);
}

// ---- the pair ----

void SpellCtrlnfo::Describe(eng::FieldList<SpellCtrlnfo>& f) {
  f.Add("spell_fast", &SpellCtrlnfo::spell_fast).Add("spell_slow", &SpellCtrlnfo::spell_slow);
}

void SpellCtrlnfo::BindPlane(MyPlaneObject* plane) const {
  if (MySpellCtrl* c = spell_fast.Get()) c->SetPlane(plane);
  if (MySpellCtrl* c = spell_slow.Get()) c->SetPlane(plane);
}

void SpellCtrlnfo::UpdateSpells() const {
  MySpellCtrl* fast = spell_fast.Get();
  MySpellCtrl* slow = spell_slow.Get();
  if (fast) fast->UpdateSpell();
  // Without the comparison, a border launcher standing in both slots would fade twice per step and
  // hide the plane after 13 steps instead of 26.
  if (slow && slow != fast) slow->UpdateSpell();
}

void RegisterBombTypes() {
  ENG_REGISTER_COMPONENT(MySpellCtrl_Velda_Quenrath);
  ENG_REGISTER_COMPONENT(MySpellCtrl_Velda_YingYangYu);
  ENG_REGISTER_COMPONENT(MySpellCtrl_Taskel);
  ENG_REGISTER_COMPONENT(MySpellCtrl_Pirell);
  ENG_REGISTER_COMPONENT(MySpellCtrl_Wenla);
  ENG_REGISTER_COMPONENT(MySpell_Taskel_Kelvorax);
  ENG_REGISTER_COMPONENT(MySpell_Velda_Quenrath);
  ENG_REGISTER_COMPONENT(MySpell_Velda_YingYangYu);
  ENG_REGISTER_COMPONENT(MySpell_Pirell);
  ENG_REGISTER_COMPONENT(MyPlaneGraze);
}

}  // namespace qv
