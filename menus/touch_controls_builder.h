#pragma once
// Builds the on-screen touch controls into the UI root's touch layer: the
// pad over the whole screen (the buttons are kept out by its filter), the
// Z and Shift toggles at the bottom right, X and Escape at the bottom left,
// and the second Escape at the top right for narrow screens. The panel starts
// hidden; the game flow shows it at a run start on the touch scheme.

namespace eng {
class GameObject;
}

namespace qv {

class Panel_VirtualButton;

struct TouchControlsLayout {
  // Narrower than this (width / height), the buttons move to the left middle.
  static constexpr float kMinAspect = 0.4f;
  // Narrower than this, Escape moves from the bottom band to the top right.
  static constexpr float kMinAspectEsc = 0.5f;
};

Panel_VirtualButton* BuildTouchControls(eng::GameObject* touchLayer);

}  // namespace qv
