#pragma once
// Builds the first scene's "UI Root": the root canvas scaled for a 1080x1920
// portrait reference, the UI camera, the event system, then the panels back
// to front (title menus, HUD with its menus, save panels, touch controls,
// loading panels, the top input mask). Panels of the layers above this one
// go into their holders through the fill callback, before the panel manager
// starts and registers everything under the root.
//
// Layout at the reference: the 384x448 field fills the width (1080x1260) at
// the top, the score panel sits in a band below it, and the touch controls
// own the band at the bottom. Wider or narrower windows keep that column
// whole (the canvas scales to fit it) and centre it.

#include <functional>
#include <string>

#include "engine/math_types.h"
#include "engine/ui/text_layout.h"

namespace eng {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace qv {

class UIMgr;
class MenuButton;
class Panel_PlayUI;
class Panel_Loading;
class Panel_StartupLoading;
class Panel_DebugInfo;
class Panel_TopDisableInputMask;
class PlayUIScreenAreaMark;

struct UIRootLayout {
  static constexpr eng::Vec2 kReference{1080.0f, 1920.0f};
  static constexpr float kFieldHeight = 1260.0f;  // 448 units at 1080 / 384
  static constexpr float kScoreBandHeight = 340.0f;
  static constexpr float kTouchBandHeight = kReference.y - kFieldHeight - kScoreBandHeight;
};

struct UIRoot {
  eng::GameObject* root = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::Camera* uiCamera = nullptr;
  // The 1080x1920 column every layer is laid out in.
  eng::GameObject* titleLayer = nullptr;
  eng::GameObject* hudLayer = nullptr;
  eng::GameObject* saveLayer = nullptr;
  eng::GameObject* touchLayer = nullptr;
  eng::GameObject* loadingLayer = nullptr;
  Panel_PlayUI* hud = nullptr;
  PlayUIScreenAreaMark* fieldMark = nullptr;
  Panel_StartupLoading* startupLoading = nullptr;
  Panel_Loading* loading = nullptr;
  Panel_DebugInfo* debugInfo = nullptr;
  Panel_TopDisableInputMask* topMask = nullptr;
  UIMgr* manager = nullptr;
};

// A full-size rectangle object under the parent.
eng::RectTransform* MakeUIRect(const char* name, eng::GameObject* parent);
// A rectangle of a size at an anchored position, anchor and pivot.
eng::RectTransform* MakeUIRect(const char* name, eng::GameObject* parent, eng::Vec2 anchored, eng::Vec2 size,
                               eng::Vec2 anchor = {0.5f, 0.5f}, eng::Vec2 pivot = {0.5f, 0.5f});

// A text that takes no pointer events, its lines never cut at the bottom.
eng::Text* MakeUIText(const char* name, eng::GameObject* parent, eng::Vec2 anchored, eng::Vec2 size,
                      const std::string& text, float fontSize, eng::TextAnchor align, const eng::Color& color);

// A menu button named `name` with a text caption, inside a slot of the same
// size (the slot holds the resting place; the button slides inside it).
MenuButton* MakeMenuButton(eng::GameObject* parent, const std::string& name, const std::string& caption,
                           eng::Vec2 size);

// `fill` may add panels under the layer holders; the manager is added last.
UIRoot BuildUIRoot(const std::function<void(UIRoot&)>& fill = {});

}  // namespace qv
