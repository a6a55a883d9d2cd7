/*
 * Drives small per-frame animations of position, alpha, rotation, scale and texture offset. The
 * timed ones share one path: Update waits out a delay where there is one, Tick advances a
 * normalised time, FadeShape turns it into a 0 to 1 value through the loop and then the curve, and
 * Apply writes the result to the target. Sprite groups, spinning, pulsing and scrolling keep their
 * own state and step it in Update. Many components remember a starting value, such as an alpha or
 * a scale, and work from it, so that value has to be captured before the first write.
 */
#include "effects/anim_components.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/common_util.h"
#include "engine/game_object.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace qv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Scaled time follows the game's time scale; unscaled time lets an animation run on while the
// scale is zero.
float Dt(bool unscaled) { return unscaled ? eng::Time::UnscaledDeltaTime() : eng::Time::DeltaTime(); }

float Lerp(float a, float b, float k) { return a + (b - a) * k; }

// Set or multiply; other values leave the alpha as it is.
bool FadeAlpha(AlphaApplyType type, float base, float from, float to, float k, float& out) {
  const float v = Lerp(from, to, k);
  if (type == AlphaApplyType::Set) {
    out = v;
    return true;
  }
  // Scales the alpha the target had at the start: with a base of 0.8 and a fade from 1 to 0,
  // halfway gives 0.4.
  if (type == AlphaApplyType::Multiply) {
    out = base * v;
    return true;
  }
  return false;
}

void CollectSprites(eng::GameObject* go, std::vector<eng::SpriteRenderer*>& out) {
  go->GetComponentsInChildren<eng::SpriteRenderer>(out, true);
}

}  // namespace

// ---- normalised time ----

float FadeShape::Advance(float t, float dt, float time) { return t + dt / std::max(time, 0.0001f); }

float FadeShape::PingPang(float t) {
  // A triangle wave with a period of 2: 0.25 gives 0.25, 1 gives 1, 1.5 gives 0.5 and 2 gives 0
  // again. Using floor keeps the wave right for negative times too: -0.5 becomes 1.5 and gives
  // 0.5.
  const float u = t - 2.0f * std::floor(t / 2.0f);
  if (u < 0.0f) return 0.0f;
  return 1.0f - std::fabs(std::clamp(u, 0.0f, 2.0f) - 1.0f);
}

// At exactly t = 1, Once gives 1 and holds it, while Loop has already wrapped to 0. A value
// outside the enum returns t unclamped.
float FadeShape::Loop(float t, FadeLoopType loop) {
  switch (loop) {
    case FadeLoopType::Once: return Clamp01(t);
    case FadeLoopType::Loop: return Clamp01(t - std::floor(t));
    case FadeLoopType::PingPang: return PingPang(t);
  }
  return t;
}

// Cos eases in and out over the whole range: 0.25 gives about 0.15 and 0.5 gives 0.5. Cos2 rises
// twice as fast, about 0.29 at 0.25, reaches 1 at 0.5 and is held there by the clamp. CustomCurve
// without a curve acts as Linear.
float FadeShape::Curve(float x, FadeCurveType curve, const eng::AnimationCurve* custom) {
  switch (curve) {
    case FadeCurveType::Linear: return Clamp01(x);
    case FadeCurveType::Cos: return Clamp01(1.0f - Clamp01((std::cos(kPi * x) + 1.0f) / 2.0f));
    case FadeCurveType::Cos2: return Clamp01(1.0f - std::cos(kPi * x));
    case FadeCurveType::CustomCurve: return Clamp01(custom ? custom->Evaluate(x) : x);
  }
  return Clamp01(x);
}

float FadeShape::Evaluate(float t, FadeLoopType loop, FadeCurveType curve, const eng::AnimationCurve* custom) {
  // The loop comes first so that the curve sees a position within one cycle and repeats its shape
  // in each.
  return Curve(Loop(t, loop), curve, custom);
}

float NormalizedAnimation::Shaped() const {
  return FadeShape::Evaluate(t_, loopType, curveType, hasCurve ? &animCurve : nullptr);
}

void NormalizedAnimation::Tick(float dt) {
  if (!playing_) return;
  t_ = FadeShape::Advance(t_, dt, time);
  // Applied before the stop test, so the last frame of a Once animation still writes the end
  // state: t_ may overshoot 1, but the loop step clamps it.
  Apply(Shaped());
  if (loopType == FadeLoopType::Once && t_ >= 1.0f) playing_ = false;
}

// Returns true for as long as the frame belongs to the delay, including the frame that ends it.
// The first Tick therefore comes one frame later, and time left over from the delay is dropped.
bool NormalizedAnimation::WaitingOutDelay(float dt, float startDelay, bool beginAtEnd) {
  if (!waiting_) return false;
  delay_ += dt;
  if (delay_ >= startDelay) {
    waiting_ = false;
    if (beginAtEnd) Begin();
    playing_ = true;
  }
  return true;
}

namespace {
// Takes the concrete type so that the inherited fields go into that type's own field list.
template <class T>
void DescribeNormalized(eng::FieldList<T>& f) {
  f.Add("time", &T::time)
      .Add("startNormalizedTime", &T::startNormalizedTime)
      .Add("playOnAwake", &T::playOnAwake)
      .Add("loopType", &T::loopType)
      .Add("curveType", &T::curveType);
}
}  // namespace

// ---- move ----

void MovePositionAnimation::Describe(eng::FieldList<MovePositionAnimation>& f) {
  DescribeNormalized(f);
  f.Add("positionType", &MovePositionAnimation::positionType)
      .Add("startPos", &MovePositionAnimation::startPos)
      .Add("endPos", &MovePositionAnimation::endPos)
      .Add("startDelay", &MovePositionAnimation::startDelay);
}

// Begin runs at once even when there is a delay, which is why Update passes false for beginAtEnd:
// the end of the delay only has to set playing_.
void MovePositionAnimation::Play() {
  Begin();
  delay_ = 0.0f;
  waiting_ = startDelay > 0.0f;
  playing_ = !waiting_;
}

void MovePositionAnimation::Update() {
  const float dt = Dt(false);
  if (!WaitingOutDelay(dt, startDelay, false)) Tick(dt);
}

// Ignores the shaped value passed in and works from t_ again. Cos and Cos2 therefore move linearly
// here, and only CustomCurve bends the motion.
void MovePositionAnimation::Apply(float) {
  // The move skips the curve for loop values it does not know.
  const float loop =
      (loopType == FadeLoopType::Once || loopType == FadeLoopType::Loop || loopType == FadeLoopType::PingPang)
          ? FadeShape::Loop(t_, loopType)
          : t_;
  float k = loop;
  if (loopType == FadeLoopType::Once || loopType == FadeLoopType::Loop || loopType == FadeLoopType::PingPang)
    k = curveType == FadeCurveType::CustomCurve ? FadeShape::Curve(loop, curveType, hasCurve ? &animCurve : nullptr)
                                                : Clamp01(loop);
  // Keeps the object between the two ends even if a custom curve overshoots or an unknown loop
  // type passes t_ through. From x = 0 to x = 10, a k of 0.25 gives 2.5.
  k = Clamp01(k);
  const eng::Vec3 p = startPos + (endPos - startPos) * k;
  if (positionType == PositionType::WorldPosition)
    GetTransform()->SetPosition(p);
  else
    GetTransform()->SetLocalPosition(p);
}

// ---- sprite fade ----

void SpriteColorFadeAnimation::Describe(eng::FieldList<SpriteColorFadeAnimation>& f) {
  DescribeNormalized(f);
  f.Add("startAlpha", &SpriteColorFadeAnimation::startAlpha)
      .Add("endAlpha", &SpriteColorFadeAnimation::endAlpha)
      .Add("startDelay", &SpriteColorFadeAnimation::startDelay)
      .Add("applyStartStateWhenStartDelay", &SpriteColorFadeAnimation::applyStartStateWhenStartDelay)
      .Add("applyType", &SpriteColorFadeAnimation::applyType);
}

void SpriteColorFadeAnimation::Awake() {
  renderer_ = GetComponent<eng::SpriteRenderer>();
  // Read once, before this component fades anything. Multiply scales this value, so reading it
  // again after a fade would shrink the result each time.
  if (eng::SpriteRenderer* r = renderer_.Get()) base_ = r->GetColor().a;
}

void SpriteColorFadeAnimation::Play() {
  delay_ = 0.0f;
  if (startDelay > 0.0f) {
    // Optional, to show the start state during the wait. Without it the sprite keeps its current
    // look until the delay ends, when WaitingOutDelay calls Begin in either case.
    if (applyStartStateWhenStartDelay) Begin();
    waiting_ = true;
    playing_ = false;
    return;
  }
  Begin();
  waiting_ = false;
  playing_ = true;
}

void SpriteColorFadeAnimation::Update() {
  const float dt = Dt(false);
  if (!WaitingOutDelay(dt, startDelay, true)) Tick(dt);
}

void SpriteColorFadeAnimation::Apply(float k) {
  eng::SpriteRenderer* r = renderer_.Get();
  float a = 0.0f;
  if (!r || !FadeAlpha(applyType, base_, startAlpha, endAlpha, k, a)) return;
  // The colour is read afresh each time, so a tint set elsewhere survives and only the alpha
  // changes.
  eng::Color c = r->GetColor();
  c.a = Clamp01(a);
  r->SetColor(c);
}

// ---- canvas group and graphic fades ----

float UIAlphaFadeAnimation::DeltaTime() const { return Dt(false); }

void UIAlphaFadeAnimation::Apply(float k) {
  float a = 0.0f;
  // HasTarget must come first, because the WriteAlpha overrides use their target without a null
  // check. An apply type that is neither Set nor Multiply writes nothing.
  if (HasTarget() && FadeAlpha(applyType, base_, startAlpha, endAlpha, k, a)) WriteAlpha(a);
}

void UICanvasGroupFadeAnimation::Describe(eng::FieldList<UICanvasGroupFadeAnimation>& f) {
  DescribeNormalized(f);
  f.Add("startAlpha", &UICanvasGroupFadeAnimation::startAlpha)
      .Add("endAlpha", &UICanvasGroupFadeAnimation::endAlpha)
      .Add("ignoreTimeScale", &UICanvasGroupFadeAnimation::ignoreTimeScale)
      .Add("applyType", &UICanvasGroupFadeAnimation::applyType);
}

void UICanvasGroupFadeAnimation::Awake() {
  group_ = GetComponent<eng::CanvasGroup>();
  if (eng::CanvasGroup* g = group_.Get()) base_ = g->alpha;
}

// Replaces the base class's scaled time, so this fade can run while the game's time scale is zero.
float UICanvasGroupFadeAnimation::DeltaTime() const { return Dt(ignoreTimeScale); }

bool UICanvasGroupFadeAnimation::HasTarget() const { return group_.Get() != nullptr; }

void UICanvasGroupFadeAnimation::WriteAlpha(float a) { group_->alpha = a; }

void UIGraphicColorFadeAnimation::Describe(eng::FieldList<UIGraphicColorFadeAnimation>& f) {
  DescribeNormalized(f);
  f.Add("startAlpha", &UIGraphicColorFadeAnimation::startAlpha)
      .Add("endAlpha", &UIGraphicColorFadeAnimation::endAlpha)
      .Add("applyType", &UIGraphicColorFadeAnimation::applyType);
}

void UIGraphicColorFadeAnimation::Awake() {
  graphic_ = GetComponent<eng::Graphic>();
  if (eng::Graphic* g = graphic_.Get()) base_ = g->GetColor().a;
}

bool UIGraphicColorFadeAnimation::HasTarget() const { return graphic_.Get() != nullptr; }

void UIGraphicColorFadeAnimation::WriteAlpha(float a) {
  eng::Color c = graphic_->GetColor();
  c.a = a;
  graphic_->SetColor(c);
}

// ---- sprite groups ----

void SpriteFadeGroup::Init() {
  // Collects once only. A second pass after a fade would take the faded alphas for the original
  // ones; sprites added later are not part of the group.
  if (collected_) return;
  collected_ = true;
  std::vector<eng::SpriteRenderer*> found;
  CollectSprites(GetGameObject(), found);
  for (eng::SpriteRenderer* r : found) infos_.push_back({r, r->GetColor().a});
}

void SpriteFadeGroup::FadeIn(float seconds, std::function<void()> done) {
  BeginFade(State::FadeIn, 0.0f, seconds, std::move(done));
}

void SpriteFadeGroup::FadeOut(float seconds, std::function<void()> done) {
  BeginFade(State::FadeOut, 1.0f, seconds, std::move(done));
}

// A new fade starts from its own end, 0 for in and 1 for out, even when another is halfway, and
// the callback of the replaced fade is dropped without being called.
void SpriteFadeGroup::BeginFade(State state, float level, float seconds, std::function<void()> done) {
  Init();
  level_ = level;
  // Level per second: half a second gives a speed of 2. The lower bound avoids dividing by zero
  // when seconds is 0 or less.
  speed_ = 1.0f / std::max(seconds, 0.0001f);
  state_ = state;
  done_ = std::move(done);
  // Written at once, so the sprites do not show the old level until the next Update.
  ApplyLevel();
}

void SpriteFadeGroup::ApplyLevel() {
  for (Info& i : infos_) CommonUtil::SetSpriteAlpha(i.renderer.Get(), i.alpha * level_);
}

void SpriteFadeGroup::Update() { Step(Dt(false)); }

void SpriteFadeGroup::Step(float dt) {
  if (state_ == State::None) return;
  const bool in = state_ == State::FadeIn;
  level_ += (in ? speed_ : -speed_) * dt;
  const bool arrived = in ? level_ >= 1.0f : level_ <= 0.0f;
  if (!arrived) {
    ApplyLevel();
    return;
  }
  // Snaps to the exact end, since the last step usually overshoots it.
  level_ = in ? 1.0f : 0.0f;
  ApplyLevel();
  // Set before the callback runs. Were it set afterwards, a fade started from the callback would
  // be stopped at once.
  state_ = State::None;
  // Cleared first, so a fade started from the callback keeps its own.
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

void SpriteRenderGroup::Describe(eng::FieldList<SpriteRenderGroup>& f) {
  f.Add("alphaModifier", &SpriteRenderGroup::alphaModifier)
      .Add("alphaApplyMode", &SpriteRenderGroup::alphaApplyMode)
      .Add("applyOnEdit", &SpriteRenderGroup::applyOnEdit);
}

void SpriteRenderGroup::Awake() {
  std::vector<eng::SpriteRenderer*> found;
  CollectSprites(GetGameObject(), found);
  for (eng::SpriteRenderer* r : found) infos_.emplace_back(r, r->GetColor().a);
}

// Multiply works from the alpha stored in Awake, not the current one, so repeated calls do not
// build up: 0.8 with a modifier of 0.5 stays at 0.4. Sprites destroyed since then are skipped.
void SpriteRenderGroup::ApplyNow() {
  for (auto& [ref, alpha] : infos_) {
    eng::SpriteRenderer* r = ref.Get();
    if (!r) continue;
    eng::Color c = r->GetColor();
    if (alphaApplyMode == AlphaApplyType::Set)
      c.a = alphaModifier;
    else if (alphaApplyMode == AlphaApplyType::Multiply)
      c.a = alpha * alphaModifier;
    r->SetColor(c);
  }
}

// ---- spin and pulse ----

void Rotator::Describe(eng::FieldList<Rotator>& f) {
  f.Add("rotateSpeed", &Rotator::rotateSpeed)
      .Add("resetOnEnable", &Rotator::resetOnEnable)
      .Add("ignoreTimeScale", &Rotator::ignoreTimeScale);
}

float Rotator::GetAngle() const { return GetTransform()->GetLocalEulerAngles().z; }

void Rotator::SetAngle(float degrees) {
  // Reads all three angles first so that x and y keep their values.
  eng::Vec3 e = GetTransform()->GetLocalEulerAngles();
  e.z = degrees;
  GetTransform()->SetLocalEulerAngles(e);
}

void Rotator::Start() {
  startEuler_ = GetTransform()->GetLocalEulerAngles();
  started_ = true;
}

void Rotator::OnEnable() {
  // Until Start has stored the rotation there is nothing to restore, so started_ keeps an early
  // enable from writing the unset startEuler_.
  if (started_ && resetOnEnable) GetTransform()->SetLocalEulerAngles(startEuler_);
}

void Rotator::Update() {
  const float angle = glm::radians(rotateSpeed * Dt(ignoreTimeScale));
  eng::Transform* t = GetTransform();
  // Turns about the negative z axis, so a positive speed lowers the z angle: 90 degrees per second
  // over half a second turns it by -45. Multiplying on the right applies the turn in the object's
  // own axes.
  t->SetLocalRotation(t->GetLocalRotation() * glm::angleAxis(angle, eng::Vec3(0.0f, 0.0f, -1.0f)));
}

void ScaleTweener::Describe(eng::FieldList<ScaleTweener>& f) {
  f.Add("scaleSpeed", &ScaleTweener::scaleSpeed)
      .Add("scaleFactor", &ScaleTweener::scaleFactor)
      .Add("resetOnEnable", &ScaleTweener::resetOnEnable)
      .Add("ignoreTimeScale", &ScaleTweener::ignoreTimeScale);
}

void ScaleTweener::Capture() {
  // Guards the base scale: captured again after a pulse, it would take in the current swing and
  // the size would drift.
  if (captured_) return;
  base_ = GetTransform()->GetLocalScale();
  captured_ = true;
}

void ScaleTweener::SetPhase(float radians) {
  Capture();
  phase_ = radians;
  ApplyScale();
}

void ScaleTweener::OnEnable() {
  if (!captured_ || !resetOnEnable) return;
  GetTransform()->SetLocalScale(base_);
  phase_ = 0.0f;
}

// Computed from the base scale each time, so errors do not add up. With a scaleFactor of 0.2 the
// size swings between 0.8 and 1.2 times the base.
void ScaleTweener::ApplyScale() { GetTransform()->SetLocalScale(base_ * (1.0f + scaleFactor * std::sin(phase_))); }

void ScaleTweener::Update() {
  Capture();
  // Wrapping at a full turn leaves the sine unchanged and keeps the phase small, so it does not
  // lose float precision over a long run.
  phase_ = std::fmod(phase_ + Dt(ignoreTimeScale) * scaleSpeed, 2.0f * kPi);
  ApplyScale();
}

// ---- texture scrolling ----

namespace {
// The offset is stored on the material, not on the component, so another renderer holding the same
// material scrolls with it.
eng::Material* MaterialOf(eng::RendererComponent* r) { return r ? r->GetSharedMaterial() : nullptr; }
}  // namespace

void UVScrollAnimation::Describe(eng::FieldList<UVScrollAnimation>& f) {
  f.Add("speedX", &UVScrollAnimation::speedX).Add("speedY", &UVScrollAnimation::speedY);
}

void UVScrollAnimation::Awake() {
  renderer_ = GetComponent<eng::RendererComponent>();
  if (eng::Material* m = MaterialOf(renderer_.Get())) start_ = m->MainTextureOffset();
}

void UVScrollAnimation::OnEnable() {
  // Undoes the scrolling of an earlier run, because the offset stays on the material while the
  // component is disabled.
  if (eng::Material* m = MaterialOf(renderer_.Get())) m->SetMainTextureOffset(start_);
}

eng::Vec2 UVScrollAnimation::Offset() const {
  eng::Material* m = MaterialOf(renderer_.Get());
  return m ? m->MainTextureOffset() : eng::Vec2(0.0f);
}

void UVScrollAnimation::Update() {
  eng::Material* m = MaterialOf(renderer_.Get());
  if (!m) return;
  m->SetMainTextureOffset(m->MainTextureOffset() + eng::Vec2(speedX, speedY) * Dt(false));
}

// Forward adds to the offset it is given and leaves phase alone. PingPang ignores that offset and
// computes the value from phase: at speed 0.5 it reaches endValue after two seconds and is back
// after four. Other loop types leave the axis where it is.
float UVScrollAnimation2::StepAxis(const ScrollInfo& info, float offset, float& phase, float dt) {
  if (info.loopType == ScrollLoopType::Forward) return offset + info.speed * dt;
  if (info.loopType != ScrollLoopType::PingPang) return offset;
  phase += info.speed * dt;
  // No curve is passed on below, so CustomCurve is turned into Linear explicitly.
  const FadeCurveType curve = info.curveType == FadeCurveType::CustomCurve ? FadeCurveType::Linear : info.curveType;
  return Lerp(info.startValue, info.endValue, Clamp01(FadeShape::Curve(FadeShape::PingPang(phase), curve, nullptr)));
}

void UVScrollAnimation2::Awake() {
  renderer_ = GetComponent<eng::RendererComponent>();
  if (eng::Material* m = MaterialOf(renderer_.Get())) start_ = m->MainTextureOffset();
}

void UVScrollAnimation2::OnEnable() {
  if (eng::Material* m = MaterialOf(renderer_.Get())) m->SetMainTextureOffset(start_);
}

eng::Vec2 UVScrollAnimation2::Offset() const {
  eng::Material* m = MaterialOf(renderer_.Get());
  return m ? m->MainTextureOffset() : eng::Vec2(0.0f);
}

void UVScrollAnimation2::Update() {
  eng::Material* m = MaterialOf(renderer_.Get());
  if (!m) return;
  const float dt = Dt(false);
  // Both axes start from one read and are written together, so an axis that does not scroll keeps
  // its current offset.
  eng::Vec2 o = m->MainTextureOffset();
  o.x = StepAxis(scrollInfo_X, o.x, phaseX_, dt);
  o.y = StepAxis(scrollInfo_Y, o.y, phaseY_, dt);
  m->SetMainTextureOffset(o);
}

// ---- hide after a time ----

void AutoHideComponent::Describe(eng::FieldList<AutoHideComponent>& f) {
  f.Add("autoHideTime", &AutoHideComponent::autoHideTime)
      .Add("showOneFrameAtLeast", &AutoHideComponent::showOneFrameAtLeast);
}

void AutoHideComponent::Update() {
  // The first Update neither counts time nor hides, so even an autoHideTime of 0 leaves the object
  // shown until the second one.
  if (showOneFrameAtLeast && firstFrame_) {
    firstFrame_ = false;
    return;
  }
  timer_ += Dt(false);
  if (timer_ >= autoHideTime) GetGameObject()->SetActive(false);
}

// ---- texture references ----

void TextureReferenceComponent::Describe(eng::FieldList<TextureReferenceComponent>& f) {
  f.Add("textureList", &TextureReferenceComponent::textureRefs_);
}

// References that give no texture are left out, so textureList can be shorter than textureRefs_
// and its indices need not match.
void TextureReferenceComponent::Awake() {
  textureList.clear();
  for (const auto& ref : textureRefs_)
    if (auto t = ref.Get()) textureList.push_back(std::move(t));
}

void RegisterAnimComponentTypes() {
  ENG_REGISTER_COMPONENT(MovePositionAnimation);
  ENG_REGISTER_COMPONENT(SpriteColorFadeAnimation);
  ENG_REGISTER_COMPONENT(UICanvasGroupFadeAnimation);
  ENG_REGISTER_COMPONENT(UIGraphicColorFadeAnimation);
  ENG_REGISTER_COMPONENT(SpriteFadeGroup);
  ENG_REGISTER_COMPONENT(SpriteRenderGroup);
  ENG_REGISTER_COMPONENT(Rotator);
  ENG_REGISTER_COMPONENT(ScaleTweener);
  ENG_REGISTER_COMPONENT(UVScrollAnimation);
  ENG_REGISTER_COMPONENT(AutoHideComponent);
  ENG_REGISTER_COMPONENT(TextureReferenceComponent);
  ENG_REGISTER_COMPONENT(UVScrollAnimation2);
}

}  // namespace qv
