/*
 * Assembles the touch panel as a tree of rects: a full-screen pad, a joystick, and a holder for
 * four of the five buttons. Small helpers create each rect, paint it and attach its component, and
 * the finished parts are then wired into the panel and the layout component by pointer. An
 * activation batch stays open throughout, so the wiring is complete before the components wake.
 * The result is returned inactive, and showing it is up to the caller.
 */
#include "menus/touch_controls_builder.h"

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/panel_virtual_button.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

// Positions count from the parent's middle with y upward, as the offsets below rely on.
RectTransform* Place(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent->GetTransform(), false);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// A sprite of the touch sheet, or a flat tint when the art is missing.
void Paint(GameObject* go, const std::shared_ptr<eng::SpriteSheet>& sheet, const char* sprite, eng::Color flat) {
  auto* image = go->AddComponent<eng::Image>();
  // No sheet and no sprite of that name both leave this null, so either way the control still gets
  // a visible flat face.
  std::shared_ptr<eng::Sprite> s = sheet ? sheet->Find(sprite) : nullptr;
  if (s) {
    image->SetSprite(std::move(s));
  } else {
    image->SetColor(flat);
  }
}

VirtualButton* Button(const char* name, GameObject* parent, Vec2 pos, float size,
                      const std::shared_ptr<eng::SpriteSheet>& sheet, const char* sprite, bool toggle) {
  RectTransform* rt = Place(name, parent, pos, {size, size});
  Paint(rt->GetGameObject(), sheet, sprite, {0.8f, 0.8f, 0.9f, 0.6f});
  auto* b = rt->GetGameObject()->AddComponent<VirtualButton>();
  b->useAsToggle = toggle;
  return b;
}

}  // namespace

Panel_VirtualButton* BuildTouchControls(GameObject* touchLayer) {
  using L = UIRootLayout;
  // Fields are set before any Awake runs.
  eng::ActivationBatch batch;
  const auto sheet = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/touch");
  RectTransform* root = MakeUIRect("Panel_VirtualButton", touchLayer);
  GameObject* panelGo = root->GetGameObject();

  // The pad reads fingers anywhere on the screen.
  RectTransform* range = Place("touchPad", panelGo, {0, 0}, L::kReference);
  auto* pad = range->GetGameObject()->AddComponent<VirtualTouchPad>();
  pad->touchRange = range;

  // The idle alternative: a floating stick in the lower half.
  RectTransform* joyRange =
      Place("joystick", panelGo, {0, -L::kReference.y * 0.25f}, {L::kReference.x, L::kReference.y * 0.5f});
  auto* joy = joyRange->GetGameObject()->AddComponent<VirtualJoystick>();
  RectTransform* joyPad = Place("handlePad", joyRange->GetGameObject(), {0, 0}, {300, 300});
  // The 0.3 alpha applies only without art; a found sprite gets no tint from Paint.
  Paint(joyPad->GetGameObject(), sheet, "joy_range", {1, 1, 1, 0.3f});
  // A child of the pad, so its position is relative to the pad and it moves along with it.
  RectTransform* knob = Place("handle", joyPad->GetGameObject(), {0, 0}, {120, 120});
  Paint(knob->GetGameObject(), sheet, "joy_handle", {1, 1, 1, 0.6f});
  joy->touchRange = joyRange;
  joy->handlePad = joyPad;
  joy->handle = knob;

  // The button group in the bottom band.
  const float bandY = -L::kReference.y * 0.5f + L::kTouchBandHeight * 0.5f;
  // The band's centre lies half a band above the bottom edge: with a reference height of 1000 and
  // a band of 200, bandY would be -500 + 100 = -400.
  RectTransform* holder = Place("btnHolder", panelGo, {0, bandY}, {L::kReference.x, L::kTouchBandHeight});
  GameObject* h = holder->GetGameObject();
  auto* panel = panelGo->AddComponent<Panel_VirtualButton>();
  panel->btn_X = Button("btn_X", h, {-400, 0}, 200, sheet, "btn_x", false);
  panel->btn_ESC = Button("btn_ESC", h, {-170, -40}, 140, sheet, "btn_esc", false);
  panel->btn_Shift = Button("btn_Shift", h, {170, 0}, 200, sheet, "btn_shift", true);
  panel->btn_Z = Button("btn_Z", h, {400, 0}, 200, sheet, "btn_z", true);
  // Hangs on the panel, not on the holder, so moving the holder does not carry it along. Its
  // centre is 100 in from the right and top edges; at size 140 that leaves a margin of 30.
  panel->btn_ESC2 = Button("btn_ESC2", panelGo, {L::kReference.x * 0.5f - 100, L::kReference.y * 0.5f - 100}, 140,
                           sheet, "btn_esc", false);
  panel->touchPad = pad;
  panel->joystick = joy;

  // Added after the buttons because it needs both Escape objects.
  auto* layout = h->AddComponent<VirtualButtonRoot>();
  layout->btnHolder = holder;
  layout->minAspect = TouchControlsLayout::kMinAspect;
  layout->minAspect_BtnESC = TouchControlsLayout::kMinAspectEsc;
  layout->btn_ESC = panel->btn_ESC->GetGameObject();
  layout->btn_ESC2 = panel->btn_ESC2->GetGameObject();
  // The batch closes only at the return, so the panel is already inactive by then.
  panelGo->SetActive(false);
  return panel;
}

}  // namespace qv
