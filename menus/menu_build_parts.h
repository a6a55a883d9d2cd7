#pragma once
// The small pieces the code-built menu screens are made of: a rectangle
// object, a flat-coloured image, a one-line label that runs past its column
// instead of wrapping into the next row, and the fade of a screen's canvas
// group.

#include "engine/game_object.h"
#include "engine/math_types.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_root_builder.h"

namespace qv::menu_parts {

// The code-built screens' palette: night blue, pale blue captions, white
// text, amber accents.
inline const eng::Color kNight{0.03f, 0.04f, 0.10f, 1.0f};
inline const eng::Color kPale{0.72f, 0.80f, 1.0f, 1.0f};
inline const eng::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Color kAmber{1.0f, 0.80f, 0.32f, 1.0f};
inline const eng::Color kButtonBg{0.16f, 0.2f, 0.42f, 1.0f};

inline eng::GameObject* Rect(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
  return MakeUIRect(name, parent, pos, size)->GetGameObject();
}

inline eng::Image* Flat(eng::GameObject* go, const eng::Color& c, bool catchesPointer = false) {
  auto* img = go->AddComponent<eng::Image>();
  img->SetColor(c);
  img->raycastTarget = catchesPointer;
  return img;
}

inline eng::Text* Label(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size, float fontSize,
                        eng::TextAnchor align, const eng::Color& color = eng::Color::White()) {
  eng::Text* t = MakeUIText(name, parent, pos, size, "", fontSize, align, color);
  t->SetHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
  return t;
}

// The group's alpha from what it has to `to` over `seconds` of scaled time,
// with the default easing; a group that is gone is left alone.
inline eng::Tween FadeGroup(eng::CanvasGroup* group, float to, float seconds) {
  eng::Ref<eng::CanvasGroup> ref(group);
  return eng::Tweens::Fade([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                           [ref](float a) {
                             if (ref) ref->SetAlpha(a);
                           },
                           to, seconds);
}

}  // namespace qv::menu_parts
