/*
 * Turns the playback state of a controller into visible changes on an object and its children.
 * playback_ tracks the state and time of each layer; ApplyPose reads them and writes sprites and
 * curve values. Enabled animators sit in a shared registry that UpdateAll walks, while a direct
 * Update call shows a pose at once. Layers are applied in rising order, so when two write the same
 * property the later one stays.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/frame_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

FrameRegistry<Animator>& Registry() {
  static FrameRegistry<Animator> animators;
  return animators;
}

// "localScale.x" -> ("localScale", 0); -1 for no or an unknown axis.
int AxisOf(std::string_view property, std::string_view& head) {
  const auto dot = property.rfind('.');
  // Only a single character after the last dot can be an axis: "color.a" gives "color" and 3,
  // while "alpha" comes back whole with -1. The npos test must come first, since npos + 2 wraps
  // around.
  if (dot == std::string_view::npos || dot + 2 != property.size()) {
    head = property;
    return -1;
  }
  // The view points into the caller's string, so it is good only as long as that string lives.
  head = property.substr(0, dot);
  switch (property[dot + 1]) {
    case 'x':
    case 'r': return 0;
    case 'y':
    case 'g': return 1;
    case 'z':
    case 'b': return 2;
    case 'a': return 3;
    default: return -1;
  }
}

}  // namespace

void Animator::Describe(FieldList<Animator>& f) {
  f.Add("controller", &Animator::controllerRef_)
      .Add("speed", &Animator::speed_)
      .Add("updateMode", &Animator::updateMode_)
      .Add("keepStateOnDisable", &Animator::keepStateOnDisable_);
}

// No registry entry may outlive its animator, or UpdateAll would reach a destroyed object.
Animator::~Animator() { Registry().Remove(registrySlot_); }

void Animator::SetSpriteRenderer(SpriteRenderer* renderer) { spriteRenderer_ = renderer; }

void Animator::Awake() {
  // A controller set before Awake takes precedence over the authored reference.
  if (!playback_.Controller() && !controllerRef_.Empty()) {
    auto c = controllerRef_.Get();
    if (!c) Log::Error("Animator: Awake(): {0}: controller \"{1}\" did not load", GetName(), controllerRef_.Path());
    playback_.SetController(std::move(c));
  }
}

void Animator::OnEnable() {
  Registry().Add(this, registrySlot_);
  if (!keepStateOnDisable_) playback_.Reset();
}

void Animator::OnDisable() { Registry().Remove(registrySlot_); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  playback_.SetController(std::move(controller));
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  playback_.Play(stateName, layer, normalizedTime);
}

void Animator::Update(float seconds) {
  if (!playback_.Controller()) return;
  playback_.Advance(seconds, speed_);
  ApplyPose();
}

void Animator::UpdateAll(float scaledDelta, float unscaledDelta) {
  // The update mode is read anew for each animator on every pass, so a change takes effect at the
  // next one.
  Registry().ForEach(
      [&](Animator& a) { a.Update(a.updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta); });
}

void Animator::ApplyPose() {
  for (int layer = 0; layer < playback_.LayerCount(); ++layer) {
    const AnimatorStateInfo info = playback_.CurrentState(layer);
    if (!info.state) continue;
    const float t = playback_.StateTime(layer);
    const AnimatorState& s = *info.state;
    if (s.clip && !s.clip->frames.empty()) {
      SpriteRenderer* sr = spriteRenderer_.Get();
      // The renderer is looked up when the reference is empty and then kept, so one given through
      // SetSpriteRenderer is used first.
      if (!sr) {
        sr = GetComponent<SpriteRenderer>();
        spriteRenderer_ = sr;
      }
      if (sr) {
        // The clip is stretched over the state when their lengths differ.
        const float clipLength = s.clip->Length();
        // A clip of 0.5 seconds in a state of 2 seconds, at t = 1, is read at 0.25, halfway
        // through both. A state of zero length would divide by zero, so it asks for the clip's end
        // instead.
        const float clipTime = s.length > 0.0f ? t * (clipLength / s.length) : clipLength;
        const int index = s.clip->FrameIndexAt(clipTime, false);
        const auto& sprite = s.clip->frames[static_cast<std::size_t>(index)];
        // Setting the sprite only on a change spares the renderer a call on frames that show the
        // same picture.
        if (sr->GetSprite() != sprite) sr->SetSprite(sprite);
      }
    }
    for (const AnimatedCurve& c : s.curves) ApplyCurve(c, t);
  }
}

void Animator::ApplyCurve(const AnimatedCurve& curve, float time) {
  Transform* self = GetTransform();
  if (!self) return;
  // An empty path means the animator's own object; other paths are searched from its transform.
  Transform* target = curve.path.empty() ? self : self->Find(curve.path);
  if (!target) {
    WarnOnce("no object \"" + curve.path + "\" for " + curve.property);
    return;
  }
  const float v = curve.curve.Evaluate(time);
  std::string_view head;
  const int axis = AxisOf(curve.property, head);
  if (axis >= 0 && axis < 3 && head == "localPosition") {
    // One curve drives one axis. Reading the current vector first keeps the other axes, so
    // separate curves for x and y add up to one position.
    Vec3 p = target->GetLocalPosition();
    p[axis] = v;
    target->SetLocalPosition(p);
  } else if (axis >= 0 && axis < 3 && head == "localScale") {
    Vec3 p = target->GetLocalScale();
    p[axis] = v;
    target->SetLocalScale(p);
  } else if (axis >= 0 && axis < 3 && head == "localEulerAngles") {
    Vec3 p = target->GetLocalEulerAngles();
    p[axis] = v;
    target->SetLocalEulerAngles(p);
  } else if (axis >= 0 && head == "color" && target->GetComponent<SpriteRenderer>()) {
    // Only the named channel is replaced, so a fade on "color.a" leaves the tint alone.
    SpriteRenderer* sr = target->GetComponent<SpriteRenderer>();
    Color c = sr->GetColor();
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    *channels[axis] = v;
    sr->SetColor(c);
  } else if (axis >= 0 && head == "color" && target->GetComponent<Graphic>()) {
    // Reached only when the object has no sprite renderer, as that branch is tested first.
    Graphic* g = target->GetComponent<Graphic>();
    Color c = g->GetColor();
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    *channels[axis] = v;
    g->SetColor(c);
  } else if (curve.property == "alpha" && target->GetComponent<CanvasGroup>()) {
    target->GetComponent<CanvasGroup>()->SetAlpha(v);
  } else if ((axis == 0 || axis == 1) && (head == "anchoredPosition" || head == "sizeDelta") &&
             dynamic_cast<RectTransform*>(target)) {
    // The dynamic_cast in the condition has already proved the type, so a static_cast is enough.
    auto* rt = static_cast<RectTransform*>(target);
    Vec2 p = head == "sizeDelta" ? rt->GetSizeDelta() : rt->GetAnchoredPosition();
    p[axis] = v;
    if (head == "sizeDelta")
      rt->SetSizeDelta(p);
    else
      rt->SetAnchoredPosition(p);
  } else if (curve.property == "active") {
    // A curve value of exactly 0.5 still counts as off.
    target->GetGameObject()->SetActive(v > 0.5f);
  } else {
    // Everything else, a colour without a sprite renderer included (UI
    // graphics), goes to the components that take it by name.
    for (Component* c : target->GetGameObject()->Components())
      if (auto* p = dynamic_cast<AnimatedProperties*>(c);
          p && !c->IsDestroying() && p->SetAnimatedProperty(curve.property, v))
        return;
    WarnOnce("nothing on \"" + curve.path + "\" takes " + curve.property);
  }
}

void Animator::WarnOnce(const std::string& what) {
  // Curves run on every update, so a broken one would fill the log; each distinct message is
  // written once in this animator's life.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Warn("Animator: {0}: {1}", GetGameObject() ? GetGameObject()->GetName() : GetName(), what);
}

}  // namespace eng
