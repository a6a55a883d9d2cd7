/*
 * Each preset checks its target, reads the values it must end on or restore, puts the target in
 * its starting pose at once, and then places tweens at fixed times in one sequence linked to the
 * target. The helpers in the unnamed namespaces build the parts: fades, the parabola flight, the
 * even-speed path, the closing shrink and the slides. Values are read before the pose is set,
 * because reading them later would capture the starting pose. Tween and completion lambdas hold
 * references that can be tested, since the target may be gone when they run.
 */
#include "windows/ui_tween_presets.h"

#include <array>
#include <cmath>
#include <memory>

#include "core/common_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "windows/ui_manager.h"

namespace qv {

namespace {

using eng::Ease;
using eng::Sequence;
using eng::Tween;
using eng::Vec2;
using eng::Vec3;

// Callers return an empty sequence on false, so the callback does not run for a missing target.
bool Check(const void* target, const char* preset) {
  if (target) return true;
  eng::Log::Warn("UITweenPresets : {0}() : no target", preset);
  return false;
}

Sequence Start(eng::Transform* target, UITweenPresets::Callback callback) {
  Sequence seq = eng::Tweens::NewSequence();
  seq.SetLink(target);
  if (callback) seq.OnComplete(std::move(callback));
  return seq;
}

Tween Scale(eng::Transform* t, Vec3 end, float duration, Ease ease) {
  return eng::DoScale(t, end, duration).SetEase(ease);
}

Tween FadeGraphic(eng::Graphic* g, float end, float duration, Ease ease) {
  // The lambdas run long after this call returns, so they hold a reference instead of the raw
  // pointer.
  eng::Ref<eng::Graphic> ref(g);
  return eng::Tweens::Fade([ref] { return CommonUtil::GetAlpha(ref.Get()); },
                           [ref](float a) { CommonUtil::SetAlpha(ref.Get(), a); }, end, duration)
      .SetEase(ease)
      .SetLink(ref);
}

Tween FadeGroup(eng::CanvasGroup* group, float end, float duration, Ease ease) {
  eng::Ref<eng::CanvasGroup> ref(group);
  return eng::Tweens::Fade([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                           [ref](float a) {
                             if (ref) ref->SetAlpha(a);
                           },
                           end, duration)
      .SetEase(ease)
      .SetLink(ref);
}

// The image the fly presets fade; one line when the target has none.
eng::Image* ImageOf(eng::Transform* t, const char* preset) {
  eng::Image* image = t->GetGameObject()->GetComponent<eng::Image>();
  if (!image)
    eng::Log::Warn("UITweenPresets : {0}() : '{1}' has no image to fade", preset, t->GetGameObject()->GetName());
  return image;
}

// Scale to 0.8 of s and the image to alpha 0.6, together.
void Settle(Sequence& seq, float at, eng::Transform* t, Vec3 s, float duration, const char* preset) {
  // The scale goes in first because Join lines the fade up with the tween added before it. The
  // caller passes s, the resting scale, since the current one may already be halved; a resting
  // scale of 1 ends at 0.8. Neither scale nor alpha is put back afterwards.
  seq.Insert(at, eng::DoScale(t, s * 0.8f, duration));
  if (eng::Image* image = ImageOf(t, preset)) seq.Join(FadeGraphic(image, 0.6f, duration, eng::kDefaultEase));
}

// From the anchored position at the call to end: straight when the end is
// within a unit horizontally, else a parabola leaving horizontally.
Tween Flight(eng::RectTransform* rect, Vec2 end, float duration, Ease ease) {
  eng::Ref<eng::RectTransform> ref(rect);
  const Vec2 p = rect->GetAnchoredPosition();
  const float dx = end.x - p.x;
  // Close to vertical, dx * dx would be tiny or zero and the division for k below would fail, so
  // the flight goes straight.
  if (dx > -1.0f && dx < 1.0f)
    return eng::Tweens::To<Vec2>([ref] { return ref ? ref->GetAnchoredPosition() : Vec2(0); },
                                 [ref](Vec2 v) {
                                   if (ref) ref->SetAnchoredPosition(v);
                                 },
                                 end, duration)
        .SetEase(ease)
        .SetLink(ref);
  // Chosen so that the curve meets end.y at dx: from (0, 0) to (10, 50) k is 0.5, so y is 8 at x 4
  // and 50 at x 10.
  const float k = (end.y - p.y) / (dx * dx);
  // The tweened value is the horizontal distance covered, so the ease shapes x and the height
  // follows from it. A negative dx works the same way, as the height uses its square.
  return eng::Tweens::Float(0.0f, dx, duration,
                            [ref, p, k](float a) {
                              if (ref) ref->SetAnchoredPosition({p.x + a, p.y + k * a * a});
                            })
      .SetEase(ease)
      .SetLink(ref);
}

// A local path through the points at an even speed.
Tween Path(eng::Transform* t, std::array<Vec3, 5> points, float duration, Ease ease) {
  std::array<float, 5> at{};
  // Running length up to each point, with at[0] staying 0; the last entry is the length of the
  // whole path.
  for (std::size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + glm::length(points[i] - points[i - 1]);
  eng::Ref<eng::Transform> ref(t);
  return eng::Tweens::Float(0.0f, 1.0f, duration,
                            [ref, points, at](float u) {
                              if (!ref) return;
                              const float total = at.back();
                              // All points coincide, so there is no segment to measure along.
                              if (total <= 0.0f) return ref->SetLocalPosition(points.back());
                              // Eases such as OutBack pass beyond 1, and the clamp keeps the point
                              // on the path.
                              const float d = std::clamp(u, 0.0f, 1.0f) * total;
                              // Finds the segment that holds distance d. With running lengths 0,
                              // 10, 30, 40, 60 and u at 0.25, d is 15, i stops at 2 and f is (15 -
                              // 10) / 20 = 0.25, a quarter of the way from the second point to the
                              // third.
                              std::size_t i = 1;
                              while (i + 1 < points.size() && at[i] < d) ++i;
                              const float span = at[i] - at[i - 1];
                              // Two equal neighbouring points give a zero span; f of 1 then avoids
                              // dividing by it.
                              const float f = span > 0.0f ? (d - at[i - 1]) / span : 1.0f;
                              ref->SetLocalPosition(points[i - 1] + (points[i] - points[i - 1]) * f);
                            })
      .SetEase(ease)
      .SetLink(ref);
}

Vec2 CanvasSize() {
  UIManager* m = UIManager::GetInstance();
  // With a size of zero a slide runs from 0 to 0: the target stays in place, but the callback
  // still comes after the usual time.
  return m ? m->GetCanvasSize() : Vec2(0);
}

// From `from` to `to` along x (axis 0) or y (axis 1); with back, the axis
// returns to 0 after the callback.
Sequence Slide(eng::Transform* target, int axis, float from, float to, bool back, UITweenPresets::Callback callback,
               const char* preset) {
  if (!Check(target, preset)) return {};
  // The start position is set now, not when the tween begins, so the target does not show at its
  // old place first. The other axis is left alone.
  if (axis == 0)
    CommonUtil::SetLocalPosX(target, from);
  else
    CommonUtil::SetLocalPosY(target, from);
  Sequence seq = eng::Tweens::NewSequence();
  seq.SetLink(target);
  seq.Append(axis == 0 ? eng::DoLocalMoveX(target, to, 0.3f) : eng::DoLocalMoveY(target, to, 0.3f));
  eng::Ref<eng::Transform> ref(target);
  seq.OnComplete([ref, axis, back, callback] {
    // The callback runs while the target is still at the far end, so it can hide the target before
    // the axis jumps back to 0. It may also destroy the target, hence the test of ref after it.
    if (callback) callback();
    if (back && ref) {
      if (axis == 0)
        CommonUtil::SetLocalPosX(ref.Get(), 0.0f);
      else
        CommonUtil::SetLocalPosY(ref.Get(), 0.0f);
    }
  });
  return seq;
}

}  // namespace

Sequence UITweenPresets::PopIn(eng::Transform* target, eng::Graphic* graphic, float graphicAlpha, Callback callback) {
  if (!Check(target, "PopIn")) return {};
  Sequence seq = Start(target, std::move(callback));
  // The tween ends at scale 1, whatever scale the target had before.
  target->SetLocalScale(Vec3(0.7f));
  seq.Insert(0.0f, Scale(target, Vec3(1.0f), 0.25f, Ease::OutBack));
  // A canvas group on the target always fades to 1, while graphicAlpha applies to the separate
  // graphic alone. Both fades take 0.21 s and finish shortly before the scale does.
  if (auto* group = target->GetGameObject()->GetComponent<eng::CanvasGroup>()) {
    group->SetAlpha(0.0f);
    seq.Insert(0.0f, FadeGroup(group, 1.0f, 0.21f, Ease::OutCubic));
  }
  if (graphic) {
    CommonUtil::SetAlpha(graphic, 0.0f);
    seq.Insert(0.0f, FadeGraphic(graphic, graphicAlpha, 0.21f, Ease::OutCubic));
  }
  seq.SetUpdate(true);
  return seq;
}

Sequence UITweenPresets::PopOut(eng::Transform* target, eng::Graphic* graphic, Callback callback) {
  if (!Check(target, "PopOut")) return {};
  eng::Ref<eng::Transform> ref(target);
  Sequence seq = Start(target, [ref, callback] {
    // The scale is back at 1 before the callback runs, but the faded alphas stay at 0; PopIn sets
    // them again.
    if (ref) ref->SetLocalScale(Vec3(1.0f));
    if (callback) callback();
  });
  seq.Insert(0.0f, Scale(target, Vec3(0.85f), 0.25f, Ease::InBack));
  // Starting at 0.08 s and lasting 0.17 s, the fades end together with the 0.25 s scale.
  if (auto* group = target->GetGameObject()->GetComponent<eng::CanvasGroup>())
    seq.Insert(0.08f, FadeGroup(group, 0.0f, 0.17f, Ease::InCubic));
  if (graphic) seq.Insert(0.08f, FadeGraphic(graphic, 0.0f, 0.17f, Ease::InCubic));
  seq.SetUpdate(true);
  return seq;
}

Sequence UITweenPresets::BounceIn(eng::Transform* target, eng::Graphic* graphic, Callback callback) {
  if (!Check(target, "BounceIn")) return {};
  target->GetGameObject()->SetActive(true);
  // Must be read before the scale is overwritten below, as the second step returns to it.
  const Vec3 s = target->GetLocalScale();
  Sequence seq = Start(target, std::move(callback));
  target->SetLocalScale({0.5f, 0.5f, 1.0f});
  // For a resting scale of 1 the target goes from 0.5 to 1.1 in 0.3 s, then back to 1 in 0.2 s.
  seq.Append(Scale(target, {s.x + 0.1f, s.y + 0.1f, s.z}, 0.3f, Ease::Linear));
  seq.Append(Scale(target, s, 0.2f, Ease::Linear));
  if (graphic) {
    // The graphic's present alpha is the fade's end value, so it is read before being set to 0.
    const float a = CommonUtil::GetAlpha(graphic);
    CommonUtil::SetAlpha(graphic, 0.0f);
    seq.Insert(0.0f, FadeGraphic(graphic, a, 0.3f, Ease::Linear));
  }
  // The single steps are linear because the ease is set on the sequence as a whole.
  seq.SetEase(Ease::InOutSine).SetUpdate(true);
  return seq;
}

Sequence UITweenPresets::BounceOut(eng::Transform* target, eng::Graphic* graphic, Callback callback) {
  if (!Check(target, "BounceOut")) return {};
  const Vec3 s = target->GetLocalScale();
  const float a = CommonUtil::GetAlpha(graphic);
  eng::Ref<eng::Transform> ref(target);
  eng::Ref<eng::Graphic> g(graphic);
  Sequence seq = Start(target, [ref, g, s, a, callback] {
    if (ref) {
      // Hiding comes first, so the jump back to full scale and alpha is not seen. Restoring both
      // matters for the next BounceIn, which takes the values it finds as its end values.
      ref->GetGameObject()->SetActive(false);
      ref->SetLocalScale(s);
    }
    if (g) CommonUtil::SetAlpha(g.Get(), a);
    if (callback) callback();
  });
  seq.Append(Scale(target, {s.x + 0.1f, s.y + 0.1f, s.z}, 0.2f, Ease::Linear));
  seq.Append(Scale(target, {0.0f, 0.0f, 1.0f}, 0.3f, Ease::Linear));
  // Ends at 0.08 + 0.42 = 0.5 s, together with the two scale steps.
  if (graphic) seq.Insert(0.08f, FadeGraphic(graphic, 0.0f, 0.42f, Ease::Linear));
  seq.SetEase(Ease::InOutSine).SetUpdate(true);
  return seq;
}

Sequence UITweenPresets::SlideInFromRight(eng::Transform* target, Callback callback) {
  // On a canvas 1920 wide the target starts at x 1920 and moves to 0; the left and bottom variants
  // use the negated size.
  return Slide(target, 0, CanvasSize().x, 0.0f, false, std::move(callback), "SlideInFromRight");
}
Sequence UITweenPresets::SlideOutToRight(eng::Transform* target, Callback callback) {
  // The slides out pass true for back, so the target's axis is at 0 again once the callback has
  // run.
  return Slide(target, 0, 0.0f, CanvasSize().x, true, std::move(callback), "SlideOutToRight");
}
Sequence UITweenPresets::SlideInFromLeft(eng::Transform* target, Callback callback) {
  return Slide(target, 0, -CanvasSize().x, 0.0f, false, std::move(callback), "SlideInFromLeft");
}
Sequence UITweenPresets::SlideOutToLeft(eng::Transform* target, Callback callback) {
  return Slide(target, 0, 0.0f, -CanvasSize().x, true, std::move(callback), "SlideOutToLeft");
}
Sequence UITweenPresets::SlideInFromBottom(eng::Transform* target, Callback callback) {
  return Slide(target, 1, -CanvasSize().y, 0.0f, false, std::move(callback), "SlideInFromBottom");
}
Sequence UITweenPresets::SlideOutToBottom(eng::Transform* target, Callback callback) {
  return Slide(target, 1, 0.0f, -CanvasSize().y, true, std::move(callback), "SlideOutToBottom");
}

Sequence UITweenPresets::FlyToAnchoredPosEx(eng::RectTransform* rect, Vec2 end, Ease ease, float delay, float duration,
                                            Callback callback) {
  if (!Check(rect, "FlyToAnchoredPosEx")) return {};
  const Vec3 s = rect->GetLocalScale();
  Sequence seq = Start(rect, std::move(callback));
  rect->SetLocalScale(s * 0.5f);
  seq.Insert(0.0f, eng::DoScale(rect, s, 0.2f));
  // Grow, flight and shrink follow one another: with delay 0 and duration 0.8 the flight runs from
  // 0.2 to 1.0 s and the shrink ends at 1.1 s. The delay falls between the growth and the flight.
  seq.Insert(delay + 0.2f, Flight(rect, end, duration, ease));
  Settle(seq, delay + 0.2f + duration, rect, s, 0.1f, "FlyToAnchoredPosEx");
  return seq;
}

Sequence UITweenPresets::FlyToAnchoredPosAndSize(eng::RectTransform* rect, Vec2 end, Vec2 endSize, Ease ease,
                                                 float duration, Callback callback) {
  if (!Check(rect, "FlyToAnchoredPosAndSize")) return {};
  const Vec3 s = rect->GetLocalScale();
  Sequence seq = Start(rect, std::move(callback));
  eng::Ref<eng::RectTransform> ref(rect);
  // Size and position change over the same time. There is no growth at the start, so the sequence
  // lasts the duration plus 0.1 s for the shrink.
  seq.Insert(0.0f, eng::Tweens::To<Vec2>([ref] { return ref ? ref->GetSizeDelta() : Vec2(0); },
                                         [ref](Vec2 v) {
                                           if (ref) ref->SetSizeDelta(v);
                                         },
                                         endSize, duration)
                       .SetLink(ref));
  seq.Insert(0.0f, Flight(rect, end, duration, ease));
  Settle(seq, duration, rect, s, 0.1f, "FlyToAnchoredPosAndSize");
  return seq;
}

// The middle points lie on a circle around (end.x, p.y) whose radius is the horizontal distance,
// each lowered by a further 10. From (0, 0) to (100, -200) the first is about (5, -41) and the
// third about (41, -111). The plain form starts on the left of end.x, so it suits an end to the
// right of p; the mirrored form suits an end to the left. The middle points keep p.z.
std::array<Vec3, 5> UITweenPresets::ArcPoints(Vec3 p, Vec3 end, bool mirrored) {
  const float g = std::fabs(end.x - p.x);
  std::array<Vec3, 5> points{p, p, p, p, end};
  for (int i = 1; i <= 3; ++i) {
    const float f = static_cast<float>(i) / 5.0f;
    // For i of 1 to 3 this gives 198, 216 and 234 degrees, or 342, 324 and 306 when mirrored.
    const float degrees = mirrored ? f * -90.0f + 360.0f : f * 90.0f + 180.0f;
    const float theta = degrees / 360.0f * 2.0f * 3.14f;
    points[static_cast<std::size_t>(i)] = {end.x + g * std::cos(theta),
                                           p.y + g * std::sin(theta) - 10.0f * static_cast<float>(i), p.z};
  }
  return points;
}

namespace {

Sequence Arc(eng::Transform* target, Vec3 end, Ease ease, UITweenPresets::Callback callback, bool mirrored,
             const char* preset) {
  if (!Check(target, preset)) return {};
  const Vec3 s = target->GetLocalScale();
  Sequence seq = Start(target, std::move(callback));
  target->SetLocalScale(s * 0.5f);
  seq.Insert(0.0f, eng::DoScale(target, s, 0.2f));
  // The points are worked out now from the present local position, so end must be in the same
  // parent's space.
  seq.Insert(0.2f, Path(target, UITweenPresets::ArcPoints(target->GetLocalPosition(), end, mirrored), 0.8f, ease));
  // Overlaps the flight: the path runs from 0.2 to 1.0 s, the shrink and fade from 0.5 to 0.8 s.
  Settle(seq, 0.5f, target, s, 0.3f, preset);
  return seq;
}

}  // namespace

Sequence UITweenPresets::FlyAlongArc(eng::Transform* target, Vec3 end, Ease ease, Callback callback) {
  return Arc(target, end, ease, std::move(callback), false, "FlyAlongArc");
}

Sequence UITweenPresets::FlyAlongArcMirrored(eng::Transform* target, Vec3 end, Ease ease, Callback callback) {
  return Arc(target, end, ease, std::move(callback), true, "FlyAlongArcMirrored");
}

Sequence UITweenPresets::PunchScale(eng::Transform* target, float factor, Callback callback) {
  if (!Check(target, "PunchScale")) return {};
  // The scale at the call is what the punch returns to, so the target should be at rest. With s of
  // 1 and a factor of 1.2 it goes to 1.2 and back in 0.4 s.
  const Vec3 s = target->GetLocalScale();
  Sequence seq = Start(target, std::move(callback));
  seq.Append(eng::DoScale(target, s * factor, 0.2f));
  seq.Append(eng::DoScale(target, s, 0.2f));
  return seq;
}

}  // namespace qv
