#pragma once
// Builds the boss bars, the boss marker and the dialog display into the HUD
// panel, in front of the field and behind the in-game menus. Layout at the
// 1080x1920 reference: the field spans y 960 (top) to -300 (foot).

namespace eng {
class GameObject;
}

namespace qv {

class BossStatusBar;
class BossPositionMarker;
class DialogController;

struct FightOverlays {
  BossStatusBar* bar = nullptr;
  BossPositionMarker* marker = nullptr;
  DialogController* dialog = nullptr;
};

struct FightOverlayLayout {
  static constexpr float kFieldTop = 960.0f;
  static constexpr float kFieldFoot = -300.0f;
  // The dialog box: where its text is laid out.
  static constexpr float kBoxWidth = 1000.0f;
  static constexpr float kBoxHeight = 250.0f;
  static constexpr float kTextWidth = 920.0f;
  static constexpr float kTextHeight = 200.0f;
  static constexpr float kTextSize = 44.0f;
};

// Under `hud`, placed before its "PauseMenu" child when it has one.
FightOverlays BuildFightOverlays(eng::GameObject* hud);

}  // namespace qv
