#include "barrage/bullet_object_cs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "barrage/bullet_factory.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/event_walk.h"
#include "effects/bullet_effects.h"
#include "effects/effect_factory.h"
#include "effects/sprite_frame_animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/rt_number.h"
#include "stg/sorting_order_counter.h"
#include "stg/stage_registry.h"
#include "stg/stg_collider.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

eng::Vec2 Dir(float a) { return StgMath::AngleToDirection(a); }

RTSubject SubjectOf(const BaseObject& obj) {
  const eng::Vec3 p = obj.GetTransform()->GetPosition();
  if (const BaseObject* parent = obj.GetParent()) {
    const eng::Vec3 q = parent->GetTransform()->GetPosition();
    return RTSubject::WithParent({p.x, p.y}, {q.x, q.y});
  }
  return RTSubject::At({p.x, p.y});
}

}  // namespace

BulletObject_CS::BulletObject_CS() = default;

void BulletObject_CS::OnInitialized() { frameAnim_ = GetComponent<SpriteFrameAnimation>(); }

SpriteFrameAnimation* BulletObject_CS::GetFrameAnimation() const { return frameAnim_.Get(); }

void BulletObject_CS::Setup(std::int32_t index, std::shared_ptr<BulletRuntimeData> d, BulletType type, BulletStyle s,
                            ColorStyle c, eng::Vec2 position, float direction,
                            std::shared_ptr<const EmitterTemplate> binds, bool follow, std::int32_t frame) {
  Land();
  emitterIndex = index;
  data = std::move(d);
  bulletType = type;
  style = firedStyle = s;
  colorStyle = firedColorStyle = c;
  speedDirection = direction;
  bindSource_ = binds && binds->binds ? std::move(binds) : nullptr;
  followOwner = follow;
  emitterFrame = frame;
  if (data) sortingLayerType = data->sortingLayerType;
  GetTransform()->SetPosition({position.x, position.y, 0.0f});
  if (data) ApplyData(*data);
  RotateTo(SetUpHeading());
  SetScale(sizeScaleW, sizeScaleH);
}

void BulletObject_CS::ApplyData(const BulletRuntimeData& d) {
  Land();
  ReadRecord(d, SubjectOf(*this));
  followSrcObjOnSpawningEffect = d.followSrcObjOnSpawningEffect;
}

void BulletObject_CS::SetScale(float x, float y) { GetTransform()->SetLocalScale({x, y, 1.0f}); }

void BulletObject_CS::SetScaleX(float x) {
  eng::Vec3 s = GetTransform()->GetLocalScale();
  s.x = x;
  GetTransform()->SetLocalScale(s);
}

void BulletObject_CS::SetScaleY(float y) {
  eng::Vec3 s = GetTransform()->GetLocalScale();
  s.y = y;
  GetTransform()->SetLocalScale(s);
}

// Compared bit for bit, so -0 and +0 (whose sines differ in sign) stay apart.
eng::Vec2 BulletObject_CS::HeadingOf(float angle) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(angle);
  if (bits != headingBits_) {
    heading_ = Dir(angle);
    headingBits_ = bits;
  }
  return heading_;
}

eng::Quat BulletObject_CS::RotationOf(float facing) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(facing);
  if (bits != facingBits_) {
    facingRotation_ = eng::Transform::EulerToQuat(StgMath::AngleToEuler(facing));
    facingBits_ = bits;
  }
  return facingRotation_;
}

namespace {
bool SameQuatBits(const eng::Quat& a, const eng::Quat& b) { return std::memcmp(&a, &b, sizeof(eng::Quat)) == 0; }
const eng::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
bool Steady(const eng::Transform* parent) { return !parent || SameQuatBits(parent->GetRotation(), kNoRotation); }
}  // namespace

// Under a parent that does not turn (a holder), a facing always gives the
// same local rotation: once it is set, keeping the facing costs nothing.
// The turn is out of line, so a bullet that keeps its facing pays for no
// call frame.
void BulletObject_CS::RotateTo(float facing) {
  const eng::Transform* t = GetTransform();
  if (rotatedKept_ && std::bit_cast<std::uint32_t>(facing) == rotatedBits_ &&
      SameQuatBits(t->GetLocalRotation(), rotatedLocal_) && Steady(t->GetParent())) [[likely]]
    return;
  TurnTo(facing);
}

[[gnu::noinline]] void BulletObject_CS::TurnTo(float facing) {
  eng::Transform* t = GetTransform();
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(facing);
  const bool steadyParent = Steady(t->GetParent());
  t->SetRotation(RotationOf(facing));
  rotatedKept_ = steadyParent;
  rotatedBits_ = bits;
  rotatedLocal_ = t->GetLocalRotation();
}

float BulletObject_CS::GetMoveDirection() const {
  Settle();
  return followOwner ? moveDirection : RecordMoveDirection();
}

void BulletObject_CS::ApplyColor() { SetColor(RecordColor()); }

void BulletObject_CS::ApplyBlend(bool newOrder) {
  const bool fg = sortingLayerType == SortingLayerType::Fg;
  SetAdditive(useAddtiveEffect);
  if (useAddtiveEffect)
    SetSortingLayer(fg ? "bullet_highlight2" : "bullet_highlight");
  else
    SetSortingLayer(fg ? "bullet_normal2" : "bullet_normal");
  if (newOrder) SetSortingOrder(SortingOrderCounter::NextOrderFor(this));
}

void BulletObject_CS::OnSpawn() {
  BulletObject::OnSpawn();
  bulletFrame = 0;
  spawnDelay = 0;
  isShown = true;
  destroyRequested = false;
  ApplyColor();
  ApplyBlend(true);
  if (useSpawnEffect && style != BulletStyle::Blank) {
    EffectFactory* effects = GameContext::effectFactory;
    std::shared_ptr<const eng::ObjectTemplate> tpl;
    if (data && !data->spawnEffectTemplate.empty())
      tpl = eng::Resources::Load<eng::ObjectTemplate>(data->spawnEffectTemplate);
    if (BulletSpawnEffect* flash = effects ? effects->SpawnBulletSpawnEffect(style, colorStyle, tpl) : nullptr) {
      flash->SetAdditive(spawnEffectUseAddtive);
      if (followSrcObjOnSpawningEffect) {
        flash->GetTransform()->SetParent(GetTransform(), false);
        flash->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        flash->parent = this;
        AddChild(flash);
      } else {
        flash->GetTransform()->SetPosition(GetTransform()->GetPosition());
      }
      flash->Spawn();
      spawnDelay = flash->GetDuration();
    }
  }
  if (spawnDelay <= 0) {
    spawnDelay = 0;
    isSpawning = false;
    isShown = true;
    SetVisible(true);
    StartBoundEmitters();
  } else {
    isShown = false;
    isSpawning = true;
    SetVisible(false);
  }
  if (followOwner || followSrcObjOnSpawningEffect) CaptureOwnerOffset(true);
}

void BulletObject_CS::OnUpdate() {
  plainStep_ = false;
  if (frameTime <= spawnDelay) {
    if (followOwner || followSrcObjOnSpawningEffect) {
      const FollowResult r = FollowTransform({0.0f, 0.0f}, 0.0f);
      GetTransform()->SetPosition(r.position);
      CaptureOwnerOffset(false);
    }
    return;
  }
  if (spawnDelay > 0 && frameTime == spawnDelay + 1) {
    isSpawning = false;
    isShown = true;
    SetVisible(true);
    StartBoundEmitters();
  }
  ++bulletFrame;
  ++emitterFrame;
  if (bulletFrame > lifeTime) {
    Despawn();
    Recycle();
    return;
  }
  if (!groupFrameOffsets.empty() || !tweens.empty()) {
    UpdateEvents(bulletFrame);
    if (!IsSpawned()) return;
  }
  if (destroyRequested) {
    destroyRequested = false;
    if (style != BulletStyle::Blank && IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) PlayEraseEffect();
    Despawn();
    Recycle();
    return;
  }
  UpdateMotion();
  if (destroyOnOutside && bulletFrame > destroyOnOutsideProtectTime &&
      !IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) {
    Despawn();
    Recycle();
  }
}

void BulletObject_CS::UpdateMotion() {
  const std::uint32_t speedBits = std::bit_cast<std::uint32_t>(moveSpeed);
  eng::Vec2 v = AccelerateAndLimit(HeadingOf(speedDirection));
  if (useTrailEfffect && std::fabs(moveSpeed) > 0.02f && style != BulletStyle::Blank) EmitGhostTrail(useAddtiveEffect);
  if (followOwner) {
    const FollowResult r = FollowTransform(v, moveSpeed);
    moveDirection = r.moveDir + (moveSpeed < 0.0f ? 180.0f : 0.0f);
    const float facing = FacingAfterMove(r.facing);
    GetTransform()->SetPosition(r.position);
    RotateTo(facing);
    facingAngle = facing;
    CaptureOwnerOffset(false);
    return;
  }
  v = FreeStep(v);
  const float facing = FacingAfterMove(forwardDir);
  GetTransform()->Translate({v.x, v.y, 0.0f});
  RotateTo(facing);
  facingAngle = facing;
  // A flight can take the next step if nothing here changes but what it
  // steps itself: no clamp of an unaccelerated speed (it changes the speed
  // once), no trail, and a facing set under a steady parent (events and
  // changes: see PlanEvents).
  plainStep_ = (acceleration != 0.0f || std::bit_cast<std::uint32_t>(moveSpeed) == speedBits) && !useTrailEfffect &&
               rotatedKept_;
}

namespace {

// The motion's part of a flown step, on either second line: the changer's
// step on the speed or the direction, then the acceleration, the clamp and
// the axis factors, as the running change and UpdateMotion take it. False,
// with nothing written, when the step must be the bullet's.
template <class Line>
bool StepMotion(Flight& f, Line& s, const std::int32_t* offsets, float& vx, float& vy) {
  constexpr bool kFree = std::is_same_v<Line, FlightMotion>;
  const std::uint8_t mode = f.mode;
  float speed = s.speed, dir = 0.0f;
  if constexpr (kFree) dir = s.dir;
  std::int32_t rampFrame = s.rampFrame;
  float curve = s.curve;
  bool ends = false;
  if (mode & Flight::kRamp) {
    rampFrame = s.rampFrame + 1;
    curve = static_cast<float>(rampFrame) / static_cast<float>(s.rampTime);
    float& value = (mode & Flight::kTurns) ? dir : speed;
    value = value + s.totalDelta * (curve - s.curve);
    // Its last step: the changer's state is not read again, and which
    // changer the pool hands out next shows in no value.
    ends = rampFrame >= s.rampTime;
  }
  const bool accelerates = mode & Flight::kAccelerates;
  // Turning or accelerating, the heading of this step's direction was
  // taken after the last one (see FlightMotion).
  const eng::Vec2 heading{s.hx, s.hy};
  eng::Vec2 pull{0.0f, 0.0f}, scale{1.0f, 1.0f};
  if constexpr (kFree) pull = {s.ax, s.ay}, scale = {s.sx, s.sy};
  const std::uint32_t unclamped = std::bit_cast<std::uint32_t>(speed);
  eng::Vec2 v = BulletRecordState::Accelerate(speed, dir, s.maxSpeed, accelerates, pull, heading);
  if (mode & Flight::kScaled) v = {v.x * scale.x, v.y * scale.y};
  // A facing that follows the move: driven when it may turn; otherwise the
  // move must keep its way (a speed that goes through zero turns it round).
  float facing = 0.0f;
  if (f.turned)
    facing = (mode & Flight::kScaled) ? StgMath::DirectionToAngle(v) : dir + (speed < 0.0f ? 180.0f : 0.0f);
  else if ((speed < 0.0f) != (s.speed < 0.0f))
    return false;
  if (!f.Stays(v.x, v.y)) return false;
  if constexpr (!kFree) std::copy_n(offsets, std::size(s.offsets), s.offsets);
  s.speed = speed;
  s.rampFrame = rampFrame;
  s.curve = curve;
  if constexpr (kFree) s.dir = dir, s.facing = facing;
  if (ends) {
    // A direction that no longer changes keeps its heading; unaccelerated
    // and unclamped, each later step makes this one's move.
    std::uint8_t after = (mode & ~(Flight::kRamp | Flight::kTurns)) | Flight::kEnded;
    if (!accelerates) {
      s.hx = heading.x, s.hy = heading.y;
      if (std::bit_cast<std::uint32_t>(speed) == unclamped) after &= std::uint8_t(~Flight::kSteps);
    }
    f.mode = after;
  }
  vx = v.x;
  vy = v.y;
  return true;
}

// A flown step's events and motion, as UpdateEvents, the running change and
// UpdateMotion would take it: any condition that may hold (a variable's
// always may) leaves the step to the bullet, so nothing is ever applied here.
bool FlyEvents(Flight& f, float& vx, float& vy) {
  if (!(f.mode & Flight::kGrouped))
    return (f.mode & Flight::kSteps) ? StepMotion(f, f.motion, nullptr, vx, vy) : f.Stays(vx, vy);
  FlightEvents& e = f.events;
  const std::int32_t frame = e.lastFrame - f.left + 1;
  std::int32_t offsets[3] = {e.offsets[0], e.offsets[1], e.offsets[2]};
  const auto& groups = static_cast<const BulletRuntimeData*>(e.record)->eventGroups;
  const std::size_t n = std::min<std::size_t>(groups.size(), e.groups);
  const EventWalk::BulletSubject subject{{f.x, f.y, f.z}, frame + e.emitterDelta, e.speed, nullptr};
  std::uint32_t held = e.held;
  for (std::size_t i = 0; i < n; ++i) {
    const BulletEventGroupTemplate& g = groups[i];
    const std::int32_t offset = offsets[i] =
        AdvanceGroupFrameOffset(e.offsets[i], frame, g.loopInterval, g.loopIntervalIncreasement);
    if (!g.enable) {
      held >>= std::min<std::size_t>(g.events.size(), 31);
      continue;
    }
    for (const BulletEventTemplate& ev : g.events) {
      const bool changesNothing = held & 1u;
      held >>= 1;
      if (!ev.enable || changesNothing) continue;
      if (EvaluateConditions(
              ev.conditions, [](const BulletEventConditionTemplate& c) { return c.type == BulletConditionType::Null; },
              [&](const BulletEventConditionTemplate& c) {
                return c.type == BulletConditionType::Variable ||
                       EventWalk::CheckBulletCondition(c, frame, offset, subject);
              }))
        return false;
    }
  }
  if (f.mode & Flight::kSteps) return StepMotion(f, e, offsets, vx, vy);
  if (!f.Stays(vx, vy)) return false;
  std::copy_n(offsets, std::size(e.offsets), e.offsets);
  return true;
}

[[maybe_unused]] const bool eventsFly = (flightEventStep = &FlyEvents, true);

}  // namespace

// Whether the result, applied now, would leave every value as it is: an
// immediate set, to a fixed value (no draw), of a value flying leaves alone
// and the bullet already holds, bit for bit (and its colour drawn as its
// record says, for a colour). A bool switch is set whatever its timing.
bool BulletObject_CS::HoldsResultOf(const BulletEventResultTemplate& r) const {
  using T = BulletResultType;
  const bool on = r.floatValue.m_Value > 0.5f;
  switch (r.type) {
    case T::SpawnEffect: return useSpawnEffect == on;
    case T::DestroyEffect: return useDestroyEffect == on;
    case T::IgnoreHit: return ignoreHit == on;
    case T::IgnoreErase: return ignoreErase == on;
    case T::EraseDropsPoint: return dropScoreOnErase == on;
    default: break;
  }
  if (r.changeMode != ChangeMode::Linear || r.changeTime != 1 || r.actionType != EventActionType::Set ||
      r.floatValue.m_IsRandom)
    return false;
  const auto same = [&r](float v) {
    return std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(r.floatValue.m_Value);
  };
  const auto sameInt = [&r](std::int32_t v) { return v == StgMath::TruncToInt(r.floatValue.m_Value); };
  const auto drawn = [this] {
    const eng::SpriteRenderer* sr = GetSpriteRenderer();
    if (!sr) return true;
    const eng::Color c = RecordColor(), d = sr->GetColor();
    return std::memcmp(&c, &d, sizeof c) == 0;
  };
  switch (r.type) {
    case T::Acceleration: return same(acceleration);
    case T::MaxSpeed: return same(maxMoveSpeed);
    case T::HorizontalScale: return same(horizontalScale);
    case T::VerticalScale: return same(verticalScale);
    case T::Alpha: return same(colorAlpha) && drawn();
    case T::R: return sameInt(colorR) && drawn();
    case T::G: return sameInt(colorG) && drawn();
    case T::B: return sameInt(colorB) && drawn();
    default: return false;
  }
}

// Groups fly while their conditions read only what the flight holds (at
// most three groups); changes while the one running is a linear change of
// the speed, or (without groups) of the direction, that writes nothing else;
// an acceleration without groups. With groups, the heading must not scale.
bool BulletObject_CS::PlanEvents(Flight& f) const {
  const bool accelerates = acceleration != 0.0f;
  const bool grouped = !groupFrameOffsets.empty();
  if (!grouped && tweens.empty() && !accelerates) return true;
  std::uint8_t mode = 0;
  if (accelerates) mode |= Flight::kAccelerates;
  if (!tweens.empty()) {
    const ValueChanger* c = tweens.size() == 1 ? tweens[0] : nullptr;
    if (!c || c->changeMode != ChangeMode::Linear || c->calculateMode != CalculateMode::Addtive || c->changeTime <= 0)
      return false;
    if (typeid(*c) == typeid(AngleValueChanger) && c->plainTarget == &speedDirection)
      mode |= Flight::kTurns;
    else if (typeid(*c) != typeid(FloatValueChanger) || c->plainTarget != &moveSpeed)
      return false;
    mode |= Flight::kRamp;
  }
  if (mode) mode |= Flight::kSteps | (ScalesAxes() ? Flight::kScaled : 0);
  // The groups' line has no room for a turning heading.
  if (grouped && (mode & (Flight::kAccelerates | Flight::kTurns | Flight::kScaled))) return false;
  const auto fill = [&](auto& s) {
    s.speed = moveSpeed;
    s.maxSpeed = maxMoveSpeed;
    // The heading kept for the last direction asked, which a ramp of the
    // speed keeps.
    s.hx = heading_.x, s.hy = heading_.y;
    if (mode & Flight::kRamp) {
      const ValueChanger* c = tweens[0];
      s.rampFrame = c->frame;
      s.rampTime = c->changeTime;
      s.curve = c->curve;
      s.totalDelta = (mode & Flight::kTurns) ? static_cast<const AngleValueChanger*>(c)->totalDelta
                                             : static_cast<const FloatValueChanger*>(c)->totalDelta;
    }
  };
  if (!grouped) {
    FlightMotion& m = f.motion = FlightMotion{};
    fill(m);
    m.dir = speedDirection;
    if (accelerates) {
      const eng::Vec2 pull = StgMath::AngleToDirection(accDir) * acceleration;
      m.ax = pull.x, m.ay = pull.y;
    }
    if (mode & (Flight::kTurns | Flight::kAccelerates)) {
      const eng::Vec2 h = StgMath::AngleToDirection(m.NextDirection(mode & Flight::kTurns));
      m.hx = h.x, m.hy = h.y;
    }
    m.sx = horizontalScale, m.sy = verticalScale;
    m.facing = facingAngle;
  } else {
    FlightEvents& e = f.events;
    if (groupFrameOffsets.size() > std::size(e.offsets) || !data) return false;
    mode |= Flight::kGrouped;
    fill(e);
    e.record = data.get();
    e.groups = static_cast<std::uint8_t>(groupFrameOffsets.size());
    std::copy(groupFrameOffsets.begin(), groupFrameOffsets.end(), e.offsets);
    e.lastFrame = lifeTime;
    e.emitterDelta = emitterFrame - bulletFrame;
    e.held = 0;
    std::size_t k = 0;
    const std::size_t n = std::min(data->eventGroups.size(), groupFrameOffsets.size());
    for (std::size_t i = 0; i < n; ++i)
      for (const BulletEventTemplate& ev : data->eventGroups[i].events) {
        if (k < 16 && HoldsResultOf(ev.result)) e.held |= static_cast<std::uint16_t>(1u << k);
        ++k;
      }
  }
  f.mode = mode;
  // A facing that follows a move which may change its way is driven; a
  // speed change along scaled axes changes it by the rounding.
  f.turned = forwardDirSameToMoveDir && !forwardDirAlwaysUseSetting &&
             (accelerates || ((mode & Flight::kRamp) && (mode & (Flight::kTurns | Flight::kScaled))));
  return true;
}

// Only this class's own step is known to repeat; and the on-screen test,
// once it applies, must read the position alone.
bool BulletObject_CS::PlanFlight(Flight& f) {
  if (!plainStep_ || typeid(*this) != typeid(BulletObject_CS) || destroyRequested || lifeTime < bulletFrame ||
      !PlanEvents(f))
    return false;
  f.evented = !groupFrameOffsets.empty() || !tweens.empty() || acceleration != 0.0f;
  // The move the step made: unaccelerated and unclamped, the speed along the
  // kept heading, through the axis factors.
  const eng::Vec2 v = AxisScaled(heading_ * moveSpeed);
  f.vx = v.x, f.vy = v.y;
  f.left = lifeTime - bulletFrame;
  if (destroyOnOutside) {
    // Every later step must test (their frames are past the protection).
    if (bulletFrame < destroyOnOutsideProtectTime) return false;
    eng::Vec2 half{0.0f, 0.0f}, edge;
    if (const STGBoundingBox* box = GetBoundingBox()) {
      if (!box->ScreenEdges(ShapePose::FromTransform(*GetTransform()), screenSizeOffsetW, screenSizeOffsetH, half,
                            edge))
        return false;
    } else {
      edge = StgMath::WidenedHalfSize(screenSizeOffsetW, screenSizeOffsetH);
    }
    f.halfX = half.x, f.halfY = half.y, f.edgeX = edge.x, f.edgeY = edge.y;
  }
  return true;
}

void BulletObject_CS::FlightSettled(std::int32_t steps) {
  bulletFrame += steps;
  emitterFrame += steps;
  Flight& f = (*flights)[std::size_t(objIndex)];
  if (!f.evented) return;
  if (f.mode & Flight::kGrouped) std::copy_n(f.events.offsets, f.events.groups, groupFrameOffsets.begin());
  if (!(f.mode & (Flight::kSteps | Flight::kEnded))) return;
  const auto settle = [&](const auto& s) {
    // The motion as the last step left it.
    moveSpeed = s.speed;
    if constexpr (std::is_same_v<std::decay_t<decltype(s)>, FlightMotion>) speedDirection = s.dir;
    moveDirection = ScalesAxes() ? StgMath::DirectionToAngle({f.vx, f.vy}) : RecordMoveDirection();
    facingAngle = FacingAfterMove(forwardDir);
    if (f.mode & Flight::kRamp) {
      // The changer as its own last step left it: the curve before that
      // step is the same quotient one frame back.
      ValueChanger* c = tweens[0];
      const float before = static_cast<float>(s.rampFrame - 1) / static_cast<float>(s.rampTime);
      c->frame = s.rampFrame;
      c->curveDelta = s.curve - before;
      c->remainingFraction = before < 1.0f ? (s.curve - before) / (1.0f - before) : 0.0f;
      c->curve = s.curve;
    }
  };
  if (f.mode & Flight::kGrouped)
    settle(f.events);
  else
    settle(f.motion);
  if (f.mode & Flight::kEnded) {
    // Out of the list, as its last step would have taken it.
    tweens[0]->Recycle();
    tweens.clear();
    f.mode &= std::uint8_t(~Flight::kEnded);
  }
}

BaseObject* BulletObject_CS::GetOwner() const {
  const BaseObject* p = GetParent();
  return p ? p->GetParent() : nullptr;
}

void BulletObject_CS::CaptureOwnerOffset(bool withSpawnFacing) {
  CaptureOwner(GetOwner(), GetTransform()->GetPosition(), withSpawnFacing);
}

BulletObject_CS::FollowResult BulletObject_CS::FollowTransform(eng::Vec2 v, float speed) const {
  const BaseObject* owner = GetOwner();
  const FollowStep step = TurnWithOwner(owner ? owner->GetFacingAngle() : ownerFacing, v, speed);
  const eng::Vec2 v2 = step.velocity;
  if (!owner) {
    const eng::Vec3 p = GetTransform()->GetPosition();
    return {{p.x + v2.x, p.y + v2.y, p.z}, step.moveDir, step.facing};
  }
  const eng::Vec3 o = owner->GetTransform()->GetPosition();
  const eng::Vec3& off = step.offset;
  return {{o.x + off.x + v2.x, o.y + off.y + v2.y, o.z + off.z}, step.moveDir, step.facing};
}

void BulletObject_CS::EmitGhostTrail(bool additive) {
  EffectFactory* effects = GameContext::effectFactory;
  GhostTrailEffect* trail = effects ? effects->SpawnTrailEffect() : nullptr;
  if (!trail) return;
  trail->SetSprite(GetSprite());
  trail->SetAdditive(additive);
  trail->SetSortingLayer(additive ? "bullet_trail_highlight" : "bullet_trail_normal");
  trail->SetSortingOrder(SortingOrderCounter::NextOrderFor(trail));
  trail->SetColor(GetColor());
  trail->SetTrailLength(15);
  eng::Transform* t = trail->GetTransform();
  t->SetLocalScale(GetTransform()->GetLocalScale());
  t->SetPosition(GetTransform()->GetPosition());
  t->SetRotation(GetTransform()->GetRotation());
  trail->Spawn();
}

void BulletObject_CS::StartBoundEmitters() {
  if (bindSource_) EmitterObject_CS::StartBound(this, *bindSource_, bindDepth, isPlayerSide);
}

void BulletObject_CS::OnDespawn() {
  BulletObject::OnDespawn();
  DespawnChildren();
  if (styleChanged) {
    if (firedStyle == BulletStyle::Custom && hasSavedSprite) SetSprite(savedSprite);
    styleChanged = false;
  }
  if (colliderOverridden) {
    if (STGCollider* c = GetCollider()) c->RestoreOriginalShape();
    colliderOverridden = false;
  }
  if (boundingBoxOverridden) {
    if (STGBoundingBox* b = GetBoundingBox()) b->RestoreOriginalShape();
    boundingBoxOverridden = false;
  }
  ReleaseRecord();
  isSpawning = false;
  isShown = false;
  endEffectScale = 1.0f;
  bindDepth = 0;
}

void BulletObject_CS::Recycle() {
  if (BulletFactory* f = GameContext::bulletFactory)
    f->ReleaseBullet(this);
  else
    DestroySelf();
}

void BulletObject_CS::DropEraseItem() {
  if (dropScoreOnErase && style != BulletStyle::Blank) BulletObject::DropEraseItem();
}

void BulletObject_CS::PlayEraseEffect() {
  if (useDestroyEffect && style != BulletStyle::Blank)
    SpawnEndEffect(GetTransform()->GetPosition(), GetTransform()->GetRotation());
}

void BulletObject_CS::SpawnEndEffect(const eng::Vec3& position, const eng::Quat& rotation) {
  EffectFactory* effects = GameContext::effectFactory;
  BulletEndEffect* end = effects ? effects->SpawnBulletEndEffect(style, colorStyle, true) : nullptr;
  if (!end) return;
  end->GetTransform()->SetPosition(position);
  end->GetTransform()->SetRotation(rotation);
  end->SetSizeFactors(endEffectScale, endEffectScale);
  end->SetTint(GetColor());
  end->Spawn();
}

void BulletObject_CS::EndLife(bool despawnNow) {
  Land();
  lifeTime = 0;
  if (despawnNow) {
    Despawn();
    Recycle();
  }
}

void BulletObject_CS::SetColorValues(std::int32_t r, std::int32_t g, std::int32_t b, float alpha) {
  Land();
  colorR = r;
  colorG = g;
  colorB = b;
  colorAlpha = alpha;
  ApplyColor();
}

void BulletObject_CS::SetColorAlpha(float alpha) {
  Land();
  colorAlpha = alpha;
  ApplyColor();
}

void BulletObject_CS::SetAdditiveEffect(bool additive, bool newOrder) {
  Land();
  if (additive == useAddtiveEffect) return;
  useAddtiveEffect = additive;
  ApplyBlend(newOrder);
}

void BulletObject_CS::ChangeStyle(BulletStyle newStyle, ColorStyle newColor, const StyleList& randomStyles,
                                  const ColorList& randomColors) {
  Land();
  if (newStyle == BulletStyle::Custom || bulletType != BulletType::Normal) return;
  BulletStyle s = style;
  ColorStyle c = colorStyle;
  if (newStyle == BulletStyle::Random) {
    const bool haveStyles = randomStyles && !randomStyles->empty();
    const bool haveColors = randomColors && !randomColors->empty();
    if (!haveStyles && !haveColors) return;
    if (haveStyles) {
      const auto n = static_cast<std::int32_t>(randomStyles->size());
      s = (*randomStyles)[static_cast<std::size_t>(n >= 2 ? StgRandom::NextIntInclusive(0, n - 1) : 0)];
    }
    if (haveColors) {
      const auto n = static_cast<std::int32_t>(randomColors->size());
      c = (*randomColors)[static_cast<std::size_t>(n >= 2 ? StgRandom::NextIntInclusive(0, n - 1) : 0)];
    }
  } else {
    if (newStyle == style && newColor == colorStyle) return;
    s = newStyle;
    c = newColor;
  }
  styleChanged = true;
  if (firedStyle == BulletStyle::Custom && !hasSavedSprite) {
    savedSprite = GetSprite();
    hasSavedSprite = true;
  }
  if (BulletFactory* f = GameContext::bulletFactory) {
    f->ApplyBulletSprite(this, s, c);
    if (s != style) f->ApplyBulletShape(this, s);
  }
  style = s;
  colorStyle = c;
}

void BulletObject_CS::OverrideCollider(const STGCollider* shape) {
  Land();
  STGCollider* mine = GetCollider();
  if (!mine) return;
  if (shape)
    mine->CopyShapeFrom(*shape);
  else
    mine->SetEmpty();
  colliderOverridden = true;
}

void BulletObject_CS::OverrideBoundingBox(const STGBoundingBox* box) {
  Land();
  STGBoundingBox* mine = GetBoundingBox();
  if (!mine) return;
  if (box)
    mine->CopyShapeFrom(*box);
  else
    mine->SetEmpty();
  boundingBoxOverridden = true;
}

}  // namespace qv
