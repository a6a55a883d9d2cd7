#pragma once
// The bomb launchers on the plane templates. Each character has one, Velda
// one per focus state; the plane picks the one for its focus key. A launcher
// that cannot make its bomb (no template, or one without the bomb class)
// casts nothing: no bomb is spent and the plane gets no invincibility.

#include <cstdint>

#include "actors/my_spell.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/template.h"

namespace eng {
class SpriteRenderer;
}

namespace qv {

class MyPlaneObject;

class MySpellCtrl : public eng::Behaviour {
 public:
  eng::Ref<MyPlaneObject> plane;

  void SetPlane(MyPlaneObject* p) { plane = p; }
  // Once per plane step while the plane is alive or in its death-bomb window.
  virtual void UpdateSpell() {}
  virtual bool CanCast() const;
  // False when nothing was cast.
  virtual bool Cast(bool fromPreDead) = 0;

 protected:
  eng::Vec2 Position() const;
  // A bomb of class B from the template, out of the player-shot pool; null
  // (one log line per launcher) when the template cannot give one.
  template <class B>
  B* TakeBomb(const eng::ResourceRef<eng::ObjectTemplate>& tpl, const char* who, const char* bomb);
  void MakeInvincible(std::int32_t frames, bool blink) const;

 private:
  MySpellBase* TakeAny(const eng::ResourceRef<eng::ObjectTemplate>& tpl);
  void ReportMissing(const char* who, const char* bomb);
  bool reported_ = false;
};

class MySpellCtrl_Velda_Quenrath : public MySpellCtrl {
 public:
  eng::ResourceRef<eng::ObjectTemplate> spellTemplate;
  static void Describe(eng::FieldList<MySpellCtrl_Velda_Quenrath>& f);
  bool Cast(bool fromPreDead) override;
};

class MySpellCtrl_Velda_YingYangYu : public MySpellCtrl {
 public:
  eng::ResourceRef<eng::ObjectTemplate> spellTemplate;
  static void Describe(eng::FieldList<MySpellCtrl_Velda_YingYangYu>& f);
  bool Cast(bool fromPreDead) override;
};

class MySpellCtrl_Taskel : public MySpellCtrl {
 public:
  eng::ResourceRef<eng::ObjectTemplate> spellTemplate;
  bool isRunning = false;
  static void Describe(eng::FieldList<MySpellCtrl_Taskel>& f);
  bool Cast(bool fromPreDead) override;
  // Gives the plane its shots and speeds back once the beam is gone.
  void UpdateSpell() override;
};

class MySpellCtrl_Pirell : public MySpellCtrl {
 public:
  eng::ResourceRef<eng::ObjectTemplate> spellTemplate;
  static void Describe(eng::FieldList<MySpellCtrl_Pirell>& f);
  bool Cast(bool fromPreDead) override;
};

// Wenla's border: no bomb object, no time limit; it ends at her next hit
// (which then costs no life) or at stage clear.
class MySpellCtrl_Wenla : public MySpellCtrl {
 public:
  static constexpr float kFadeStep = 10.0f / 255.0f;
  static constexpr float kClearRadius = 150.0f;
  static constexpr std::int32_t kClearFrames = 10;

  eng::Ref<eng::SpriteRenderer> borderSpRenderer;
  bool borderActive = false;
  float planeAlpha = 1.0f;

  static void Describe(eng::FieldList<MySpellCtrl_Wenla>& f);
  bool CanCast() const override { return !borderActive; }
  bool Cast(bool fromPreDead) override;
  void UpdateSpell() override;
  void EndBorder();

 private:
  void ClearBulletsAround() const;
  void ShowBorder(bool shown) const;
};

// The plane's two launchers: spell_slow while the focus key is held,
// spell_fast otherwise; one launcher may stand in both.
struct SpellCtrlnfo {
  eng::Ref<MySpellCtrl> spell_fast;
  eng::Ref<MySpellCtrl> spell_slow;
  static void Describe(eng::FieldList<SpellCtrlnfo>& f);

  void BindPlane(MyPlaneObject* plane) const;
  // Each launcher once, also when one stands in both.
  void UpdateSpells() const;
  MySpellCtrl* For(bool focused) const { return focused ? spell_slow.Get() : spell_fast.Get(); }
};

void RegisterBombTypes();

}  // namespace qv
