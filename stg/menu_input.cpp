/*
 * Fills the shared static menu state that the MenuInput getters read. Latch picks one source per
 * call: keyboard state comes from the platform's named axes and buttons, while on-screen state is
 * compared with what the previous latch stored. That comparison makes the call rate matter, since
 * a second latch in the same frame would see the button already held and clear its isDown.
 */
#include "stg/menu_input.h"

#include "engine/input.h"

namespace qv {

namespace {

void LatchNamedAxis(AxisButtonStateInfo& axis, const char* name) {
  // The platform already knows the edges of its named axes.
  axis.hasButton = eng::Input::GetButton(name);
  axis.isDown = eng::Input::GetButtonDown(name);
  axis.isUp = eng::Input::GetButtonUp(name);
  axis.axisValue = eng::Input::GetAxisRaw(name);
}

void LatchNamedButton(ButtonStateInfo& button, const char* name) {
  button.hasButton = eng::Input::GetButton(name);
  button.isDown = eng::Input::GetButtonDown(name);
  button.isUp = eng::Input::GetButtonUp(name);
}

// Edges come from the two direction buttons, not from the combined hold. Rolling from negative to
// positive in one frame keeps hasButton true yet sets both isDown and isUp, so a menu still gets
// its step.
void LatchVirtualAxis(AxisButtonStateInfo& axis, VirtualAxis which) {
  auto [negative, positive] = VirtualButtonState::GetAxisButtons(which);
  axis.negativeDirButton.Latch(negative);
  axis.positiveDirButton.Latch(positive);
  axis.hasButton = negative || positive;
  axis.isDown = axis.negativeDirButton.isDown || axis.positiveDirButton.isDown;
  axis.isUp = axis.negativeDirButton.isUp || axis.positiveDirButton.isUp;
  axis.axisValue = VirtualButtonState::GetAxis(which);
}

}  // namespace

void MenuInput::Latch() {
  switch (InputSettings::inputSource) {
    case InputSourceType::VirtualButton: UpdateFromVirtualButtons(); break;
    case InputSourceType::Keyboard: UpdateFromKeyboard(); break;
    default: break;
  }
}

void MenuInput::UpdateFromKeyboard() {
  LatchNamedAxis(horizontal, "Horizontal");
  LatchNamedAxis(vertical, "Vertical");
  LatchNamedButton(cancel, "Cancel");
  LatchNamedButton(submit, "Submit");
  keyZ.Latch(eng::Input::GetKey(eng::KeyCode::Z));
  keyX.Latch(eng::Input::GetKey(eng::KeyCode::X));
}

void MenuInput::UpdateFromVirtualButtons() {
  LatchVirtualAxis(horizontal, VirtualAxis::Horizontal);
  LatchVirtualAxis(vertical, VirtualAxis::Vertical);
  cancel.Latch(VirtualButtonState::IsButtonHeld(VirtualAxis::Cancel));
  keyZ.Latch(VirtualButtonState::keyZ);
  keyX.Latch(VirtualButtonState::keyX);
}

}  // namespace qv
