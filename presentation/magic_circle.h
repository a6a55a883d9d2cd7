#pragma once
// Boss visuals on rendered frames in scaled time (they freeze while the game
// is paused): the magic circle that grows, spins and breathes under a boss
// once its fight begins, the spell card circle and the fire behind the boss.
// BossVisuals finds them on a boss for the boss hooks.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"

namespace eng {
class Animator;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace qv {

class BaseObject;

class MagicCircleBase : public eng::Behaviour {
 public:
  enum class State : std::int32_t { None = 0, Begin = 1, Update = 2 };
  virtual void Show() {}
  State GetState() const { return state_; }
  // One rendered frame (scaled seconds).
  virtual void Step(float dt) {}

 protected:
  void Update() override;
  State state_ = State::None;
};

class MagicCircle : public MagicCircleBase {
 public:
  eng::Ref<eng::Transform> root;
  eng::Ref<eng::Transform> scaleRoot;
  eng::Ref<eng::SpriteRenderer> spRenderer;
  float beginScaleDuration = 1.0f;
  float spRotateSpeed = 0.0f;
  float rootRotate_TransitionSpeed = 0.0f;
  float rootRotate_speed = 0.0f;
  float rootRotate_dist = 1.0f;
  float rootRotate_radius = 0.0f;

  void Show() override;
  void Step(float dt) override;
  float Growth() const { return growth_; }
  float TiltWeight() const { return weight_; }
  static void Describe(eng::FieldList<MagicCircle>& f);

 private:
  void Spin(float dt);
  float growth_ = 0.0f;
  float weight_ = 0.0f;
  float phase_ = 0.0f;
  float spin_ = 0.0f;
  float direction_ = 0.0f;
};

class MagicCircle_Qvn : public MagicCircleBase {
 public:
  static constexpr float kMaxScale = 1.477f;
  static constexpr float kMinAlpha = 0.098f;
  static constexpr float kMaxAlpha = 0.686f;
  static constexpr float kSpinSpeed = -68.75f;

  eng::Ref<eng::SpriteRenderer> spRenderer;

  void Show() override;
  void Step(float dt) override;
  float Scale() const { return scale_; }
  float Alpha() const { return alpha_; }
  float Spin() const { return spin_; }
  static void Describe(eng::FieldList<MagicCircle_Qvn>& f);

 private:
  void Apply();
  float spin_ = 0.0f;
  float scale_ = 0.0f;
  float alpha_ = kMaxAlpha;
  float phase_ = 0.0f;
  float growth_ = 0.0f;
};

class SCCircle : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> anim;
  void Show();
  void Hide();
  static void Describe(eng::FieldList<SCCircle>& f);
};

class BackFire : public eng::Behaviour {
 public:
  eng::Ref<eng::ParticleSystem> ps;
  void Play();
  void Stop();
  static void Describe(eng::FieldList<BackFire>& f);
};

// The boss hooks' side: each looks the component up below the boss (inactive
// ones too) and does nothing when the template has none.
struct BossVisuals {
  static void ShowMagicCircle(BaseObject* boss);
  static void SetSpellCircle(BaseObject* boss, bool shown);
  static void SetBackFire(BaseObject* boss, bool playing);
};

void RegisterMagicCircleTypes();

}  // namespace qv
