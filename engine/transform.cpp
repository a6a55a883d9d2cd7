#include "engine/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace eng {
namespace {

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
bool IsIdentity(const Mat4& m) {
  static const Mat4 identity(1.0f);
  return std::memcmp(&m, &identity, sizeof(Mat4)) == 0;
}
// The identity in value, zeros of either sign: the inverse of an identity
// world may carry negative zeros.
bool EqualsIdentity(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!(m[c][r] == (c == r ? 1.0f : 0.0f))) return false;
  return true;
}
// Finite and no -0: what passes through an identity inverse unchanged.
// Read as bits, in one go.
bool Ordinary(const Vec3& v) {
  std::uint32_t b[3];
  std::memcpy(b, &v, sizeof b);
  bool ok = true;
  for (std::uint32_t bits : b) ok &= ((bits & 0x7F800000u) != 0x7F800000u) & (bits != 0x80000000u);
  return ok;
}

float NormalizeDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

}  // namespace

Quat Transform::EulerToQuat(const Vec3& d) {
  Quat qy = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 Transform::QuatToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float r12 = m[2][1];
  float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(r12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {NormalizeDegrees(x / kDeg), NormalizeDegrees(y / kDeg), NormalizeDegrees(z / kDeg)};
}

// A drive kept the listener current until it ended: tell it of the change
// whatever the bits say.
void Transform::MarkDirty(bool tell) {
  if (current_ & kDriven) {
    ReleaseDrive();
    tell = true;
  }
  if (current_ == 0 && !tell) return;
  current_ = 0;
  for (Transform* c : children_.Slots())
    if (c) c->MarkDirty();
  if (listener_) listener_->OnTransformChanged(*this, false);
}

// A moved transform keeps its rotation and scale; a child's placement bits
// are set only while its parent's world matrix is, so clearing stops early.
[[gnu::always_inline]] inline void Transform::MarkMoved() {
  if (!(current_ & kPlacement)) return;
  current_ &= std::uint16_t(~kPlacement);
  if (children_.Count() > 0) TellChildrenMoved();
}

// Out of line, so a move without children keeps a short frame.
[[gnu::noinline]] void Transform::TellChildrenMoved() {
  for (Transform* c : children_.Slots())
    if (c) c->ParentMoved();
}

// A transform whose placement bits are clear has told its listener already.
void Transform::ParentMoved() {
  if (current_ & kDriven) {
    ReleaseDrive();
    if (listener_) listener_->OnTransformChanged(*this, false);
    return;
  }
  if (!(current_ & kPlacement)) return;
  MarkMoved();
  if (listener_) listener_->OnTransformChanged(*this, false);
}

namespace {
// Bit for bit: setting the same value again (a bullet keeping its facing)
// leaves every derived value current; -0 and +0 still count as a change.
template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % 4 == 0);
  // Component by component through registers: a copy to the stack costs
  // more than the test on the moves that take it every step.
  bool same = true;
  for (int i = 0; i < T::length(); ++i)
    same &= std::bit_cast<std::uint32_t>(a[i]) == std::bit_cast<std::uint32_t>(b[i]);
  return same;
}
}  // namespace

// Inlined into the moves: bullets take it every step. The kept bits are
// set before the listener hears of the move, so it finds them.
[[gnu::always_inline]] inline void Transform::MoveLocal(const Vec3& p, std::uint8_t keep) {
  EndDriveForChange();
  if (SameBits(localPosition_, p)) return;
  localPosition_ = p;
  MarkMoved();
  current_ |= keep;
  if (listener_) listener_->OnTransformChanged(*this, true);
}
void Transform::SetLocalPosition(const Vec3& p) { MoveLocal(p); }
void Transform::SetLocalRotation(const Quat& q) {
  if (SameBits(GetLocalRotation(), q)) return;
  const bool driven = IsDriven();
  EndDriveForChange();
  localRotation_ = q;
  MarkDirty(driven);
}
void Transform::SetLocalScale(const Vec3& s) {
  if (SameBits(localScale_, s)) return;
  const bool driven = IsDriven();
  EndDriveForChange();
  localScale_ = s;
  MarkDirty(driven);
}
Vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(GetLocalRotation()); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const Mat4& Transform::GetLocalToWorldMatrix() const {
  if ((current_ & (kWorld | kDriven)) != kWorld) {
    if (current_ & kDriven) Pull();
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->GetLocalToWorldMatrix() * local : local;
    current_ = std::uint16_t((current_ & ~kIdentityWorld) | kWorld | kWorldPosition |
                             (IsIdentity(world_) ? kIdentityWorld : 0));
  }
  return world_;
}

Mat4 Transform::GetWorldToLocalMatrix() const { return InverseMatrix(); }

const Mat4& Transform::InverseMatrix() const {
  if ((current_ & (kInverse | kDriven)) != kInverse) {
    inverse_ = glm::inverse(GetLocalToWorldMatrix());
    current_ =
        std::uint16_t((current_ & ~kIdentityInverse) | kInverse | (EqualsIdentity(inverse_) ? kIdentityInverse : 0));
  }
  return inverse_;
}

// Under no parent, or one whose world matrix is exactly the identity, the
// world position is the local one: every product the matrix path forms adds
// only exact zeros to it, so adding +0 (which turns -0 into +0) gives the
// same bits. Values that are not finite take the matrix path, where zeros
// times infinity spread.
// Only a flag is kept for that case: the matrix's column sits on another
// cache line, and the sum is cheaper than the trip. (A parent at the identity
// may still have an inverse with negative zeros, which SetPosition uses.)
bool Transform::FindPlainPlacement() const {
  if (current_ & kDriven) Pull();
  const bool plain = Finite(localPosition_) && Finite(localRotation_) &&
                     (!parent_ || (parent_->GetLocalToWorldMatrix(), parent_->current_ & kIdentityWorld));
  if (plain) current_ |= kPlainPosition;
  return plain;
}

Vec3 Transform::WorldPosition() const {
  if (FindPlainPlacement()) return localPosition_ + Vec3(0.0f);
  return Vec3(GetLocalToWorldMatrix()[3]);
}

// The same bits as SetPosition(GetPosition() + delta), without the trips; a
// finite move keeps the placement plain.
void Transform::Translate(const Vec3& delta) {
  EndDriveForChange();
  if (!(current_ & kPlainPosition) && !PlainPlacement()) return SetPosition(GetPosition() + delta);
  const Vec3 p = localPosition_ + Vec3(0.0f) + delta;
  // SetPosition's own test for a move it makes without a product. Rotation
  // and parent stay and p is finite: the placement is still plain.
  if ((!parent_ || (parent_->current_ & kUnitInverse) == kUnitInverse) && Ordinary(p)) [[likely]]
    return MoveLocal(p, kPlainPosition);
  SetPosition(p);
  // Rotation and parent stay: the placement is still plain while finite.
  if (Finite(localPosition_)) current_ |= kPlainPosition;
}

void Transform::SetPosition(const Vec3& p) {
  if (!parent_) return MoveLocal(p);
  // Through an inverse equal to the identity the product adds only zeros
  // to each finite coordinate: a nonzero one or a +0 comes out as it went
  // in. A -0 may come out as +0, as the zeros' signs decide: the product
  // answers those. (Most moves, a bullet under its pool's holder, end here.)
  if ((parent_->current_ & kUnitInverse) != kUnitInverse) parent_->InverseMatrix();
  if ((parent_->current_ & kIdentityInverse) && Ordinary(p)) [[likely]]
    return MoveLocal(p);
  SetLocalPositionThrough(parent_->InverseMatrix(), p);
}

// Out of line: inlined, the compiler forms the product before the identity
// test above and every plain move pays for it.
[[gnu::noinline]] void Transform::SetLocalPositionThrough(const Mat4& inverse, const Vec3& p) {
  SetLocalPosition(Vec3(inverse * Vec4(p, 1.0f)));
}

bool Transform::StartDrive(Driver* driver, bool turns) {
  if (!driver || children_.Count() > 0) return false;
  EndDriveForChange();
  driver_ = driver;
  current_ = std::uint16_t((current_ & ~kPlacement) | kDriven | (turns ? kDrivenTurn : 0));
  return true;
}

void Transform::StopDrive() {
  if (!(current_ & kDriven)) return;
  Pull();
  driver_ = nullptr;
  current_ &= std::uint16_t(~(kDriven | kDrivenTurn));
}

// The placement bits are dropped at each read: the driver may have moved
// the position since (and turned the rotation, for a drive that turns).
void Transform::Pull() const {
  localPosition_ = driver_->DrivenLocalPosition(localPosition_);
  if (current_ & kDrivenTurn) {
    localRotation_ = driver_->DrivenLocalRotation(localRotation_);
    current_ &= std::uint16_t(~(kPlacement | kRotation));
    return;
  }
  current_ &= std::uint16_t(~kPlacement);
}

[[gnu::noinline]] void Transform::ReleaseDrive() {
  Driver* driver = driver_;
  StopDrive();
  driver->DriveEnded(*this);
}

Quat Transform::WorldRotation() const {
  if (current_ & kDrivenTurn) Pull();
  worldRotation_ = parent_ ? parent_->GetRotation() * localRotation_ : localRotation_;
  current_ |= kRotation;
  return worldRotation_;
}

Quat Transform::LocalRotationFor(const Quat& q) const { return parent_ ? glm::inverse(parent_->GetRotation()) * q : q; }

void Transform::SetRotation(const Quat& q) { SetLocalRotation(LocalRotationFor(q)); }

Vec3 Transform::GetEulerAngles() const { return QuatToEuler(GetRotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

Vec3 Transform::GetLossyScale() const {
  if (!(current_ & kLossyScale)) {
    lossyScale_ = parent_ ? parent_->GetLossyScale() * localScale_ : localScale_;
    current_ |= kLossyScale;
  }
  return lossyScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(GetLocalToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(GetWorldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return GetRotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(GetRotation()) * d; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_.Dense()[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_.Slots())
      if (c && c->GetGameObject()->GetName() == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    const int index = parent_->children_.IndexOf(this);
    return index < 0 ? parent_->GetChildCount() : index;
  }
  Scene* s = GetGameObject()->GetScene();
  if (!s) return 0;
  const auto& roots = s->GetRootGameObjects();
  auto it = std::find(roots.begin(), roots.end(), GetGameObject());
  return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    parent_->children_.Move(this, index);
    return;
  }
  if (Scene* s = GetGameObject()->GetScene()) {
    auto& roots = s->roots_;
    std::erase(roots, GetGameObject());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, GetGameObject());
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachFromParentList() {
  if (parent_) parent_->children_.Remove(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  EndDriveForChange();
  // A driven parent would move its new child without telling it.
  if (parent) parent->EndDriveForChange();
  GameObject* go = GetGameObject();
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform: cannot parent '{0}' under its own descendant '{1}'", go->GetName(),
               parent->GetGameObject()->GetName());
    return;
  }
  Vec3 worldPos = GetPosition();
  Quat worldRot = GetRotation();
  Vec3 worldScale = GetLossyScale();

  Scene* oldScene = go->GetScene();
  if (parent_)
    DetachFromParentList();
  else if (oldScene)
    World::RemoveRoot(oldScene, go);

  parent_ = parent;
  if (parent) {
    parent->children_.PushBack(this);
    Scene* newScene = parent->GetGameObject()->GetScene();
    if (newScene != oldScene) World::MoveToScene(go, newScene);
  } else if (oldScene) {
    World::AddRoot(oldScene, go);
  }

  if (worldPositionStays) {
    if (parent) {
      localPosition_ = Vec3(parent->GetWorldToLocalMatrix() * Vec4(worldPos, 1.0f));
      localRotation_ = glm::inverse(parent->GetRotation()) * worldRot;
      Vec3 ps = parent->GetLossyScale();
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  current_ = kAll;  // reach the whole subtree
  MarkDirty();
  World::RefreshActive(go);
  OnParentChanged();
}

}  // namespace eng
