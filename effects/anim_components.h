#pragma once
// Small components that animate templates and scene objects without code:
// moves, alpha fades (sprite, UI graphic, canvas group, sprite groups),
// spinning, scale pulses, texture scrolling and hiding after a time. They run
// on rendered frames in scaled time unless they offer ignoreTimeScale.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/ui/animation_curve.h"

namespace eng {
class CanvasGroup;
class Graphic;
class RendererComponent;
class SpriteRenderer;
class Texture;
}  // namespace eng

namespace qv {

enum class PositionType : std::int32_t { LocalPosition = 0, WorldPosition = 1 };
enum class FadeLoopType : std::int32_t { Once = 0, Loop = 1, PingPang = 2 };
enum class FadeCurveType : std::int32_t { Linear = 0, Cos = 1, Cos2 = 2, CustomCurve = 999 };
enum class AlphaApplyType : std::int32_t { Set = 0, Multiply = 1 };
enum class ScrollLoopType : std::int32_t { Forward = 0, PingPang = 1 };

// The shared shape of normalised time.
struct FadeShape {
  // t += dt / max(time, 0.0001).
  static float Advance(float t, float dt, float time);
  static float Loop(float t, FadeLoopType loop);
  static float PingPang(float t);
  // The curve, then clamped to 0..1.
  static float Curve(float x, FadeCurveType curve, const eng::AnimationCurve* custom);
  static float Evaluate(float t, FadeLoopType loop, FadeCurveType curve, const eng::AnimationCurve* custom);
};

// Shared by the fades and the move: a normalised time that advances while
// playing and stops at 1 when it plays once.
class NormalizedAnimation : public eng::Behaviour {
 public:
  float time = 1.0f;
  float startNormalizedTime = 0.0f;
  bool playOnAwake = false;
  FadeLoopType loopType = FadeLoopType::Once;
  FadeCurveType curveType = FadeCurveType::Linear;
  eng::AnimationCurve animCurve;
  bool hasCurve = false;

  float NormalizedTime() const { return t_; }
  bool IsPlaying() const { return playing_; }
  float Shaped() const;

 protected:
  // One frame of play: advance, apply, stop at the end of a single pass.
  void Tick(float dt);
  virtual void Apply(float k) = 0;
  void Begin() {
    t_ = startNormalizedTime;
    Apply(Shaped());
  }
  // While a start delay runs: counts it, and at its end starts playing (from
  // the start again when asked); the frame it ends does not advance. False
  // once no delay is running.
  bool WaitingOutDelay(float dt, float startDelay, bool beginAtEnd);
  float t_ = 0.0f;
  bool playing_ = false;
  bool waiting_ = false;
  float delay_ = 0.0f;
};

class MovePositionAnimation : public NormalizedAnimation {
 public:
  PositionType positionType = PositionType::LocalPosition;
  eng::Vec3 startPos{0.0f};
  eng::Vec3 endPos{0.0f};
  float startDelay = 0.0f;

  void Play();
  static void Describe(eng::FieldList<MovePositionAnimation>& f);

 protected:
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void Update() override;
  void Apply(float k) override;
};

class SpriteColorFadeAnimation : public NormalizedAnimation {
 public:
  float startAlpha = 0.0f;
  float endAlpha = 1.0f;
  float startDelay = 0.0f;
  bool applyStartStateWhenStartDelay = true;
  AlphaApplyType applyType = AlphaApplyType::Set;

  SpriteColorFadeAnimation() { time = 1.0f; }
  void Play();
  static void Describe(eng::FieldList<SpriteColorFadeAnimation>& f);

 protected:
  void Awake() override;
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void Update() override;
  void Apply(float k) override;

 private:
  eng::Ref<eng::SpriteRenderer> renderer_;
  float base_ = 1.0f;
};

// What the canvas group and UI graphic fades share: the two alphas, set or
// multiplied over the alpha the target had when created, no final clamp.
class UIAlphaFadeAnimation : public NormalizedAnimation {
 public:
  float startAlpha = 0.0f;
  float endAlpha = 1.0f;
  AlphaApplyType applyType = AlphaApplyType::Set;

  void Play() {
    Begin();
    playing_ = true;
  }

 protected:
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void Update() override { Tick(DeltaTime()); }
  void Apply(float k) override;
  virtual float DeltaTime() const;
  virtual bool HasTarget() const = 0;
  virtual void WriteAlpha(float a) = 0;
  float base_ = 1.0f;
};

class UICanvasGroupFadeAnimation : public UIAlphaFadeAnimation {
 public:
  bool ignoreTimeScale = false;
  static void Describe(eng::FieldList<UICanvasGroupFadeAnimation>& f);

 protected:
  void Awake() override;
  float DeltaTime() const override;
  bool HasTarget() const override;
  void WriteAlpha(float a) override;

 private:
  eng::Ref<eng::CanvasGroup> group_;
};

class UIGraphicColorFadeAnimation : public UIAlphaFadeAnimation {
 public:
  static void Describe(eng::FieldList<UIGraphicColorFadeAnimation>& f);

 protected:
  void Awake() override;
  bool HasTarget() const override;
  void WriteAlpha(float a) override;

 private:
  eng::Ref<eng::Graphic> graphic_;
};

// Every sprite below it, between 0 and the alpha it had when collected.
class SpriteFadeGroup : public eng::Behaviour {
 public:
  enum class State : std::int32_t { None = 0, FadeIn = 1, FadeOut = 2 };
  void Init();
  void FadeIn(float seconds, std::function<void()> done = {});
  void FadeOut(float seconds, std::function<void()> done = {});
  State GetState() const { return state_; }
  float Level() const { return level_; }
  // One frame of the running fade.
  void Step(float dt);

 protected:
  void Awake() override { Init(); }
  void Update() override;

 private:
  void BeginFade(State state, float level, float seconds, std::function<void()> done);
  void ApplyLevel();
  struct Info {
    eng::Ref<eng::SpriteRenderer> renderer;
    float alpha = 1.0f;
  };
  std::vector<Info> infos_;
  bool collected_ = false;
  float level_ = 1.0f;
  float speed_ = 0.0f;
  State state_ = State::None;
  std::function<void()> done_;
};

// Keeps every sprite below it at a set or multiplied alpha.
class SpriteRenderGroup : public eng::Behaviour {
 public:
  float alphaModifier = 1.0f;
  AlphaApplyType alphaApplyMode = AlphaApplyType::Multiply;
  bool applyOnEdit = false;

  static void Describe(eng::FieldList<SpriteRenderGroup>& f);
  void ApplyNow();

 protected:
  void Awake() override;
  void LateUpdate() override { ApplyNow(); }

 private:
  std::vector<std::pair<eng::Ref<eng::SpriteRenderer>, float>> infos_;
};

class Rotator : public eng::Behaviour {
 public:
  float rotateSpeed = 0.0f;
  bool resetOnEnable = false;
  bool ignoreTimeScale = false;

  float GetAngle() const;
  void SetAngle(float degrees);
  static void Describe(eng::FieldList<Rotator>& f);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Vec3 startEuler_{0.0f};
  bool started_ = false;
};

class ScaleTweener : public eng::Behaviour {
 public:
  float scaleSpeed = 0.0f;
  float scaleFactor = 0.0f;
  bool resetOnEnable = false;
  bool ignoreTimeScale = false;

  float GetPhase() const { return phase_; }
  void SetPhase(float radians);
  static void Describe(eng::FieldList<ScaleTweener>& f);

 protected:
  void Start() override { Capture(); }
  void OnEnable() override;
  void Update() override;

 private:
  void Capture();
  void ApplyScale();
  eng::Vec3 base_{1.0f};
  bool captured_ = false;
  float phase_ = 0.0f;
};

class UVScrollAnimation : public eng::Behaviour {
 public:
  float speedX = 0.0f;
  float speedY = 0.0f;
  static void Describe(eng::FieldList<UVScrollAnimation>& f);
  eng::Vec2 Offset() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Ref<eng::RendererComponent> renderer_;
  eng::Vec2 start_{0.0f};
};

struct ScrollInfo {
  float speed = 0.0f;
  ScrollLoopType loopType = ScrollLoopType::Forward;
  FadeCurveType curveType = FadeCurveType::Linear;
  float startValue = 0.0f;
  float endValue = 0.0f;
};

class UVScrollAnimation2 : public eng::Behaviour {
 public:
  ScrollInfo scrollInfo_X;
  ScrollInfo scrollInfo_Y;
  eng::Vec2 Offset() const;
  // One axis one frame: the new offset and phase.
  static float StepAxis(const ScrollInfo& info, float offset, float& phase, float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Ref<eng::RendererComponent> renderer_;
  eng::Vec2 start_{0.0f};
  float phaseX_ = 0.0f, phaseY_ = 0.0f;
};

class AutoHideComponent : public eng::Behaviour {
 public:
  float autoHideTime = 0.0f;
  bool showOneFrameAtLeast = false;
  static void Describe(eng::FieldList<AutoHideComponent>& f);

 protected:
  void OnEnable() override {
    timer_ = 0.0f;
    firstFrame_ = true;
  }
  void Update() override;

 private:
  float timer_ = 0.0f;
  bool firstFrame_ = false;
};

// Keeps the listed textures loaded with its template.
class TextureReferenceComponent : public eng::Behaviour {
 public:
  std::vector<std::shared_ptr<eng::Texture>> textureList;
  // Template field "textureList": picture paths, loaded when it wakes.
  static void Describe(eng::FieldList<TextureReferenceComponent>& f);

 protected:
  void Awake() override;

 private:
  std::vector<eng::ResourceRef<eng::Texture>> textureRefs_;
};

void RegisterAnimComponentTypes();

}  // namespace qv
