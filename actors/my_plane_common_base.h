#pragma once
// The base of the four characters' planes: the shot cadences, bombing with
// its death-bomb check, and the buff hooks bound to the buff controller.

#include <cstdint>

#include "actors/character_shooting.h"
#include "actors/my_spell_ctrl.h"
#include "stg/my_plane_object.h"

namespace qv {

class MyPlaneGraze;

class MyPlaneCommonBase : public MyPlaneObject {
 public:
  // The bomb launchers, one per focus state.
  SpellCtrlnfo spellCtrlInfo;
  // The graze ring; without one the plane grazes nothing.
  eng::Ref<MyPlaneGraze> grazeObj;

  static void Describe(eng::FieldList<MyPlaneCommonBase>& f);

  // The focus key as read this step; 0 = normal layout, 1 = focus layout.
  bool isFocused = false;
  float focusBlend = 0.0f;
  // Volleys fired since spawn: the main shot's and the options'.
  std::int32_t mainVolleys = 0;
  std::int32_t optionVolleys = 0;

  const CharacterShotTable& ShotTable() const { return CharacterShooting::Table(GetCharacter()); }

  virtual void UpdateSubPlanes(bool readFocus);
  // The character's cadences; runs in steps with the shot held and the plane able to act.
  virtual void Shoot();
  // The launcher of the focus state casts, unless it refuses or cannot.
  virtual bool TryCastSpell(bool focused, bool fromPreDead);

  void OnStageStart() override;
  void UpdateShootAndBomb();
  void FireMainShot();
  bool CanBomb() const;
  void CastBomb(bool fromPreDead);

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void UpdateCollider() override;
  void CheckGraze(ObjList<BulletObject>& enemyBullets) override;

  // One option volley; the options fire it.
  virtual void FireOptions() {}
  // Taskel holds both fire while her beam runs.
  virtual bool ShootingHeld() const { return false; }

  void UpdateBuffStep() override;
  bool IsGreenBuffRunning() const override;
  void AbsorbBuffHit() override;
  void ClearBuffWithoutBonus() override;
  void EndBuffWithBonus() override;

  void MarkBombInSpellCard();
  void MarkMissInSpellCard();
  void AfterDeath(const eng::Vec3& position) override;
};

class MyPlane_Velda : public MyPlaneCommonBase {
 public:
  static void Describe(eng::FieldList<MyPlane_Velda>& f) { f.Base<MyPlaneCommonBase>(); }
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
};

class MyPlane_Taskel : public MyPlaneCommonBase {
 public:
  static void Describe(eng::FieldList<MyPlane_Taskel>& f) { f.Base<MyPlaneCommonBase>(); }
  bool isBeamFiring = false;
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Taskel; }
  void SetBeamMode(bool on);

 protected:
  bool ShootingHeld() const override { return isBeamFiring; }
};

class MyPlane_Pirell : public MyPlaneCommonBase {
 public:
  static void Describe(eng::FieldList<MyPlane_Pirell>& f) { f.Base<MyPlaneCommonBase>(); }
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Pirell; }
};

class MyPlane_Wenla : public MyPlaneCommonBase {
 public:
  static void Describe(eng::FieldList<MyPlane_Wenla>& f) { f.Base<MyPlaneCommonBase>(); }
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Wenla; }
  // A hit while her border runs ends the border instead of the plane.
  void OnHit() override;
  void OnStageClear() override;

 private:
  MySpellCtrl_Wenla* RunningBorder() const;
};

}  // namespace qv
