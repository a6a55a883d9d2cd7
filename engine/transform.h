#pragma once
// Position, rotation and scale, local and world, in a parent-child hierarchy.
// Euler angles are degrees applied z, then x, then y, as the game data assumes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/object_list.h"

namespace eng {

class Transform : public Component {
 public:
  Transform() = default;

  Vec3 GetLocalPosition() const {
    if (current_ & kDriven) [[unlikely]]
      Pull();
    return localPosition_;
  }
  void SetLocalPosition(const Vec3& p);
  Quat GetLocalRotation() const {
    if (current_ & kDrivenTurn) [[unlikely]]
      Pull();
    return localRotation_;
  }
  void SetLocalRotation(const Quat& q);
  Vec3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 GetLocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  Vec3 GetPosition() const {
    if ((current_ & (kWorldPosition | kDriven)) == kWorldPosition) return Vec3(world_[3]);
    if ((current_ & (kPlainPosition | kDriven)) == kPlainPosition) return localPosition_ + Vec3(0.0f);
    return WorldPosition();
  }
  // World position equals local position (+0): no parent, or one exactly
  // at the identity, and finite values. Then no matrix is needed for it.
  bool PlainPlacement() const {
    return (current_ & (kPlainPosition | kDriven)) == kPlainPosition || FindPlainPlacement();
  }
  void SetPosition(const Vec3& p);
  Quat GetRotation() const {
    return (current_ & (kRotation | kDrivenTurn)) == kRotation ? worldRotation_ : WorldRotation();
  }
  void SetRotation(const Quat& q);
  // The local rotation that gives world rotation q under the parent now.
  Quat LocalRotationFor(const Quat& q) const;
  Vec3 GetEulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  // World scale ignoring shear, like the usual "lossy scale".
  Vec3 GetLossyScale() const;

  const Mat4& GetLocalToWorldMatrix() const;
  Mat4 GetWorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  void Translate(const Vec3& worldDelta);

  Transform* GetParent() const { return parent_; }
  // Re-parent; with worldPositionStays the world placement is kept, otherwise
  // the local values are kept. A null parent makes the object a scene root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetChildCount() const { return static_cast<int>(children_.Count()); }
  Transform* GetChild(int index) const;
  // Finds a descendant by name or by a "a/b/c" path below this transform.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* GetRoot();
  bool IsChildOf(const Transform* other) const;

  // Told whenever the world placement may have changed; one per transform.
  // A batched sprite renderer keeps its quad current this way.
  class Listener {
   public:
    // movedOnly: the local position alone changed (it is already set).
    // The transform comes along so a listener need not look it up.
    virtual void OnTransformChanged(const Transform& changed, bool movedOnly) = 0;

   protected:
    ~Listener() = default;
  };
  Listener* GetListener() const { return listener_; }
  void SetListener(Listener* listener) { listener_ = listener; }

  // A driver holds the local position (and, when it turns, the local
  // rotation) for a while, in storage of its own: the game moves its many
  // bullets from arrays. Reads ask the driver; the first change of any kind
  // ends the drive, and the driver hears of it once the transform has taken
  // its position back, before the change is made.
  class Driver {
   public:
    // The local position now; held is the one the transform last took.
    virtual Vec3 DrivenLocalPosition(const Vec3& held) const = 0;
    // The same for the rotation, asked only of a drive that turns.
    virtual Quat DrivenLocalRotation(const Quat& held) const { return held; }
    virtual void DriveEnded(Transform& t) = 0;

   protected:
    ~Driver() = default;
  };
  // Refused (false) for a transform with children: their placement would
  // follow a position the transform does not hold.
  // With turns, the rotation is driven too.
  bool StartDrive(Driver* driver, bool turns = false);
  // Takes the position back and forgets the driver, who is not told.
  void StopDrive();
  // The same as a change would: the driver is told. For state the driver
  // relies on that lives elsewhere (the renderer's batch).
  void InterruptDrive() { EndDriveForChange(); }
  bool IsDriven() const { return (current_ & kDriven) != 0; }

  static Quat EulerToQuat(const Vec3& degrees);
  static Vec3 QuatToEuler(const Quat& q);

 protected:
  // Called after this transform's parent changed (RectTransform relayouts).
  virtual void OnParentChanged() {}

 private:
  friend class World;
  friend class GameObject;
  // tell: the listener hears of it even if nothing was current.
  void MarkDirty(bool tell = false);
  // Every change starts here: a driven transform takes its position back.
  void EndDriveForChange() {
    if (current_ & kDriven) [[unlikely]]
      ReleaseDrive();
  }
  void ReleaseDrive();
  void Pull() const;
  // After a new local position: rotation and scale stay current.
  void MarkMoved();
  void TellChildrenMoved();
  void ParentMoved();
  const Mat4& InverseMatrix() const;
  Quat WorldRotation() const;
  void SetLocalPositionThrough(const Mat4& inverse, const Vec3& p);
  // SetLocalPosition's body, inlined into the moves; keep: placement bits
  // the move leaves true.
  void MoveLocal(const Vec3& p, std::uint8_t keep = 0);
  void DetachFromParentList();
  void AttachToParent(Transform* parent, int index);

  // Derived world values, each made on first use after a change. A child's
  // value is current only while its parent's is, so clearing stops at a
  // transform that has none.
  enum : std::uint8_t { kWorld = 1, kInverse = 2, kRotation = 4, kLossyScale = 8, kAll = 15 };
  // And more bits: the world position alone sits in column 3 of world_ (the
  // rest of it is stale), the world matrix is exactly the identity, its
  // inverse equals the identity (zeros of either sign), and the world
  // position equals the local one (see PlainPlacement).
  enum : std::uint8_t { kWorldPosition = 16, kIdentityWorld = 32, kIdentityInverse = 64, kPlainPosition = 128 };
  // What a new local position makes stale: rotation and scale stay current.
  // And one state: a driver holds the position, so none of the above is kept.
  static constexpr std::uint16_t kDriven = 256;
  // A driven rotation too: rotation reads ask the driver.
  static constexpr std::uint16_t kDrivenTurn = 512;
  static constexpr std::uint8_t kPlacement =
      kWorld | kInverse | kWorldPosition | kIdentityWorld | kIdentityInverse | kPlainPosition;
  // The inverse is made and equals the identity.
  static constexpr std::uint8_t kUnitInverse = std::uint8_t(kInverse) | kIdentityInverse;

  bool FindPlainPlacement() const;
  Vec3 WorldPosition() const;

  // What a step of a moving object reads first, on the first lines. The
  // position and rotation are mutable because reads of a driven transform
  // refresh them.
  mutable Vec3 localPosition_{0.0f};
  mutable Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable std::uint16_t current_ = 0;
  Transform* parent_ = nullptr;
  ObjectList<Transform> children_;
  // Every change reaches it through MarkDirty, SetLocalPosition or
  // ParentMoved; a change that skips them must call it too.
  Listener* listener_ = nullptr;
  Driver* driver_ = nullptr;
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 lossyScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
};

}  // namespace eng
