#pragma once
// A component with an enabled flag and the per-frame life cycle.

#include "engine/component.h"
#include "engine/routine.h"

namespace eng {

class Behaviour : public Component {
 public:
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs the routine's first step now; later steps run in the routine pass.
  // The routine stops when this component is destroyed or its object is
  // deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  Behaviour() { kind_ = ObjectKind::Behaviour; }

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class Routines;
  bool enabled_ = true;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool ownsRoutines_ = false;     // a routine was started with this owner
  std::uint8_t callbacks_ = 0;    // the frame and broadcast callbacks its class overrides
  std::int32_t frameSlot_ = -1;   // slot in the world's per-frame list
  std::int32_t broadcastSlot_ = -1;
};

}  // namespace eng
