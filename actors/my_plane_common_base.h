#pragma once
// The base of the four characters' planes: the shot cadences, bombing with
// its death-bomb check, and the buff hooks bound to the buff controller.

#include <cstdint>
#include <string_view>
#include <vector>

#include "actors/character_shooting.h"
#include "actors/my_spell_ctrl.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/my_plane_object.h"

namespace qv {

class MyPlaneGraze;
class MySubPlaneBase;
class MySubPlaneHolder;
class MySubPlanePosInfo;
class MySubPlane_Velda_Brontel;
class MySubPlane_Velda_Slow;

// A muzzle of the main shot: where it fires from and in which direction.
struct ShootPosInfo {
  eng::Ref<eng::GameObject> transform;
  float speedDir = -90.0f;
  static void Describe(eng::FieldList<ShootPosInfo>& f);
};

class MyPlaneCommonBase : public MyPlaneObject {
 public:
  static constexpr std::int32_t kMissPowerLoss = 16;
  static constexpr float kPowerFanStep = 11.4f;
  static constexpr float kPowerFanMaxWidth = 80.0f;
  static constexpr float kPowerItemSpeed = 5.0f;

  // The bomb launchers, one per focus state.
  SpellCtrlnfo spellCtrlInfo;
  // The graze ring; without one the plane grazes nothing.
  eng::Ref<MyPlaneGraze> grazeObj;

  // ---- template fields ----
  eng::ResourceRef<eng::ObjectTemplate> mainBulletTemplate;
  eng::ResourceRef<eng::ObjectTemplate> subPlaneTemplate;
  std::vector<ShootPosInfo> mainShootPosInfo;
  // Layouts for 1, 2, 3 and 4 options, in that order.
  std::vector<eng::Ref<MySubPlanePosInfo>> subPlanePosList;
  eng::Ref<MySubPlaneHolder> subPlaneHolder;

  // The options, in creation order; never fewer than once made.
  std::vector<eng::Ref<MySubPlaneBase>> subPlanes;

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

  virtual void RebuildSubPlanes(bool keepPositions);

  static void Describe(eng::FieldList<MyPlaneCommonBase>& f);

  void OnStageStart() override;
  void UpdateShootAndBomb();
  void FireMainShot();
  // One option volley: option i at the character's angle for i.
  virtual void FireOptions();
  bool CanBomb() const;
  // A growing circle from the point that erases what can be erased, each
  // bullet leaving a bullet-score item when asked.
  static void StartBulletClear(const eng::Vec3& centre, bool dropItems);
  // Takes power away and fans half a power item per point lost upward.
  static void LosePowerAndDrop(std::int32_t amount, const eng::Vec3& position);
  void CastBomb(bool fromPreDead);
  void ApplySubPlanePositions(bool applySpawn);
  // The layout for 1 to 4 options; null otherwise or when it is not authored.
  MySubPlanePosInfo* GetSubPlanePosInfo(std::int32_t count) const;
  // The live options in order (absent ones left out).
  std::vector<MySubPlaneBase*> LiveSubPlanes() const;
  std::int32_t LiveSubPlaneCount() const;

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void UpdateCollider() override;
  void CheckGraze(ObjList<BulletObject>& enemyBullets) override;

  void OnPowerLevelChanged() override { RebuildSubPlanes(true); }
  // A new option under the holder, or null (logged once per template).
  MySubPlaneBase* CreateSubPlane();
  // One error line per plane template and fault.
  void LogFaultOnce(std::string_view fault) const;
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
  // The focused needle shooters 1 to 3.
  std::vector<eng::Ref<MySubPlane_Velda_Slow>> slowSubPlanes;
  // The companion that rises into her while she focuses; may be absent.
  eng::Ref<MySubPlane_Velda_Brontel> subPlane_Brontel;

  static void Describe(eng::FieldList<MyPlane_Velda>& f);
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
  void UpdateSubPlanes(bool readFocus) override;
  void SetMoveAnimState(MoveAnimState state) override;

 protected:
  void FireOptions() override;
};

class MyPlane_Taskel : public MyPlaneCommonBase {
 public:
  static void Describe(eng::FieldList<MyPlane_Taskel>& f) { f.Base<MyPlaneCommonBase>(); }
  bool isBeamFiring = false;
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Taskel; }
  void SetBeamMode(bool on);
  // The options' own angles follow the count and the focus every step.
  void UpdateSubPlanes(bool readFocus) override;

 protected:
  bool ShootingHeld() const override { return isBeamFiring; }
  void FireOptions() override;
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
