/*
 * Keeps one edited line as UTF-32 code points, mirrors it as UTF-8 to a label and draws a blinking
 * caret over that label. Selection, submit or a left click starts an edit, per-frame key handling
 * changes it, and Return, Escape, deselection or disabling ends it. Text changes go through Apply,
 * so the code points, the UTF-8 copy, the caret and the label stay in step before listeners are
 * told. The screen keyboard backend is a single one shared by the fields, opened and closed along
 * with the edit.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/utf8.h"

namespace eng {

// ---- ScreenKeyboard ----

namespace {
// Null until SetBackend installs one, which is why the calls below test it first. Being a
// function-local static, it is built on first use, whatever the order of static initialisation.
std::unique_ptr<ScreenKeyboard::Backend>& KeyboardBackend() {
  static std::unique_ptr<ScreenKeyboard::Backend> b;
  return b;
}

void PlatformTextInput(bool on) {
  // Only a real window has an input method to start.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
}  // namespace

void ScreenKeyboard::SetBackend(std::unique_ptr<Backend> backend) { KeyboardBackend() = std::move(backend); }
bool ScreenKeyboard::IsSupported() { return KeyboardBackend() != nullptr; }
void ScreenKeyboard::Open(const std::string& text) {
  if (KeyboardBackend()) KeyboardBackend()->Open(text);
}
void ScreenKeyboard::Close() {
  if (KeyboardBackend()) KeyboardBackend()->Close();
}
bool ScreenKeyboard::IsVisible() { return KeyboardBackend() && KeyboardBackend()->IsVisible(); }
float ScreenKeyboard::GetHeight() { return KeyboardBackend() ? KeyboardBackend()->Height() : 0.0f; }

// ---- InputField ----

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  if (t) t->SetRichText(false);  // typed "<b>" stays text
  RefreshLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  RefreshLabel();
}

// A negative limit becomes 0, which means none. The present text is applied again so that a lower
// limit cuts it now, raising onValueChanged if that shortened it.
void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  Apply(chars_, true);
}

void InputField::SetText(const std::string& text) { Apply(Utf8::Decode(text), true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Apply(Utf8::Decode(text), false); }

void InputField::Apply(std::u32string text, bool notify) {
  // A single line: line breaks and other control characters never get in.
  std::erase_if(text, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  // Counts code points, not bytes: a limit of 3 turns "héllo" into "hél", which is 4 bytes in
  // text_.
  if (characterLimit_ > 0 && int(text.size()) > characterLimit_) text.resize(std::size_t(characterLimit_));
  const bool changed = text != chars_;
  chars_ = std::move(text);
  text_ = Utf8::Encode(chars_);
  // Shorter text may leave the caret past the end, and Insert and the erasing keys use it as an
  // index unchecked. This and the label refresh come before the event, so a listener reads the
  // finished state.
  caret_ = std::clamp(caret_, 0, int(chars_.size()));
  RefreshLabel();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, int(chars_.size()));
  blinkStart_ = Time::UnscaledTime();
}

void InputField::RefreshLabel() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  // Depends on the text alone, not on focus: the placeholder stays through an edit until the first
  // character arrives.
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(chars_.empty());
}

void InputField::ActivateInputField() {
  // Leaving when already focused keeps original_ intact: a click during an edit must not replace
  // the text that Escape restores.
  if (focused_ || !textComponent_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  canceled_ = false;
  original_ = text_;
  caret_ = int(chars_.size());
  activatedFrame_ = Time::FrameCount();
  heldAtActivation_.clear();
  for (int k = int(KeyCode::A); k <= int(KeyCode::Slash); ++k)
    if (Input::GetKey(KeyCode(k))) heldAtActivation_.push_back(KeyCode(k));
  blinkStart_ = Time::UnscaledTime();
  PlatformTextInput(true);
  ScreenKeyboard::Open(text_);
}

// Clearing focused_ first makes a nested or later call return at once, so Escape followed by
// deselection reports onEndEdit once. A cancelled edit may raise onValueChanged before that, when
// the restored text differs. onEndEdit comes last, after the keyboard is closed and the caret
// hidden, so a listener may start a new edit.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (canceled_) Apply(Utf8::Decode(original_), true);
  canceled_ = false;
  ScreenKeyboard::Close();
  PlatformTextInput(false);
  PlaceCaret();
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
  if (RawImage* c = caretImage_.Get()) c->SetEnabled(false);
}

void InputField::OnSubmit(BaseEventData&) {
  // Submit on a selected field that is not editing starts the edit again.
  if (!focused_) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData& e) {
  // Needed besides OnSelect: a field can stay selected after Return has ended its edit, and a
  // click then starts another.
  if (e.button == InputButton::Left) ActivateInputField();
}

void InputField::Insert(std::string_view utf8) {
  std::u32string add = Utf8::Decode(utf8);
  // Apply filters too, but the room and the caret step are counted from this string. A dropped
  // line break left in here would push the caret one place too far.
  std::erase_if(add, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  if (characterLimit_ > 0) {
    // Trims the typed part, not the existing tail. With limit 5, "abcd" and the caret at 0, typing
    // "xy" leaves room for 1 and gives "xabcd"; leaving the cut to Apply would give "xyabc" and
    // lose the "d".
    const int room = characterLimit_ - int(chars_.size());
    if (room <= 0) return;
    if (int(add.size()) > room) add.resize(std::size_t(room));
  }
  if (add.empty()) return;
  std::u32string next = chars_;
  next.insert(std::size_t(caret_), add);
  caret_ += int(add.size());
  Apply(std::move(next), true);
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  // Without an edit the event stays unused, so a field that is merely selected still lets
  // navigation and submit through.
  if (!focused_) return;
  // Editing keeps navigation, submit and cancel away from the menus.
  e.Use();
  // The key that started the edit still reads as pressed in this frame; a Return that arrived as
  // submit would end the edit straight away.
  if (Time::FrameCount() == activatedFrame_) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    canceled_ = true;
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    DeactivateInputField();
    return;
  }
  const int before = caret_;
  if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    std::u32string next = chars_;
    next.erase(std::size_t(caret_ - 1), 1);
    // Must precede Apply, which clamps the caret: at the end of "abc", clamping first would give 2
    // and the decrement 1, instead of 2.
    --caret_;
    Apply(std::move(next), true);
  }
  if (Input::GetKeyDown(KeyCode::Delete) && caret_ < int(chars_.size())) {
    std::u32string next = chars_;
    next.erase(std::size_t(caret_), 1);
    Apply(std::move(next), true);
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(caret_ - 1, 0);
  if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(caret_ + 1, int(chars_.size()));
  if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (Input::GetKeyDown(KeyCode::End)) caret_ = int(chars_.size());
  // A key held since before the edit (the shot key at a game over) repeats
  // into text on its own: nothing is typed until every such key is let go.
  std::erase_if(heldAtActivation_, [](KeyCode k) { return !Input::GetKey(k); });
  if (!Input::InputString().empty() && heldAtActivation_.empty()) Insert(Input::InputString());
  // Restarting the blink when the caret moves keeps it visible while typing or stepping through
  // the text.
  if (caret_ != before) blinkStart_ = Time::UnscaledTime();
}

void InputField::LateUpdate() { PlaceCaret(); }

void InputField::PlaceCaret() {
  Text* label = textComponent_.Get();
  bool show = focused_ && label && label->IsActiveAndEnabled();
  if (show && caretBlinkRate > 0) {
    // The caret shows for the first half of each period: at 0.85 blinks per second a period is
    // about 1.18 s, with 0.59 s lit.
    const double period = 1.0 / caretBlinkRate;
    show = std::fmod(Time::UnscaledTime() - blinkStart_, period) < period * 0.5;
  }
  RawImage* caret = caretImage_.Get();
  if (!show) {
    if (caret) caret->SetEnabled(false);
    return;
  }
  // Created the first time it has to show, as a child of the label so that it shares the label's
  // space. It takes no raycasts, so clicks on it still reach the field.
  if (!caret) {
    GameObject* go = GameObject::CreateWithTransform<RectTransform>("Caret");
    go->SetHiddenInHierarchy(true);
    go->GetTransform()->SetParent(label->GetTransform(), false);
    caret = go->AddComponent<RawImage>();
    caret->raycastTarget = false;
    caretImage_ = caret;
  }
  caret->SetEnabled(true);
  caret->SetColor(caretColor);
  const TextLayout& layout = label->Layout();
  const Rect r = label->GetRectTransform()->GetRect();
  const float size = label->Settings().fontSize;
  // Fallback for an empty label, centred on its rectangle: font size 20 gives a caret reaching 12
  // above and 12 below the centre.
  float x = r.XMin(), top = r.Center().y + size * 0.6f, bottom = r.Center().y - size * 0.6f;
  const auto& chars = layout.chars;
  if (!chars.empty()) {
    // The caret stands at the pen of the character it precedes. Past the last one it uses that
    // character's pen plus advance: pen 40 and advance 8 give x = 48.
    const int i = std::clamp(caret_, 0, int(chars.size()));
    const TextCharInfo& c = i < int(chars.size()) ? chars[std::size_t(i)] : chars.back();
    x = i < int(chars.size()) ? c.pen.x : c.pen.x + c.advance;
    if (!layout.lines.empty()) {
      const TextLineInfo& line = layout.lines[std::size_t(std::max(c.line, 0))];
      top = line.top;
      // Reaches below the baseline by 0.3 of the height above it: top 30 and baseline 20 give
      // bottom 17.
      bottom = line.baseline - (line.top - line.baseline) * 0.3f;
    }
  } else {
    // With no character to measure, the alignment tells where the first one will appear; left
    // alignments keep XMin.
    switch (label->Settings().alignment) {
      case TextAnchor::UpperCenter:
      case TextAnchor::MiddleCenter:
      case TextAnchor::LowerCenter: x = r.Center().x; break;
      case TextAnchor::UpperRight:
      case TextAnchor::MiddleRight:
      case TextAnchor::LowerRight: x = r.XMax(); break;
      default: break;
    }
  }
  auto* rt = caret->GetRectTransform();
  // Coinciding anchors make the size delta the actual size, and the bottom-centre pivot lets x and
  // bottom be used directly as the position.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.0f});
  rt->SetSizeDelta({caretWidth, top - bottom});
  // The label's rect is centred on its pivot; anchors here sit at its centre.
  rt->SetAnchoredPosition({x - r.Center().x, bottom - r.Center().y});
}

}  // namespace eng
