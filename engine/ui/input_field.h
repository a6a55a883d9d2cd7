#pragma once
// A single-line text input field over the platform's text input, and the
// phone keyboard behind a small interface (on desktop it never shows and has
// no height).
//
// Selecting the field starts editing; typed text goes in at the caret, within
// the character limit. Return (or keypad Enter) ends the edit keeping the
// text, Escape ends it restoring the text from before the edit; either way,
// and on deselection, onEndEdit reports the final text. While editing the
// field takes the update-selected event, so the input module sends no
// navigation, submit or cancel, and keys pressed in the frame that selected
// the field are not typed into it, nor the repeats of a key held since before
// the edit began (until it is let go).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/ui/selectable.h"

namespace eng {

class RawImage;
class Text;

class ScreenKeyboard {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void Open(const std::string& text) = 0;
    virtual void Close() = 0;
    virtual bool IsVisible() const = 0;
    // Screen pixels the keyboard covers from the bottom edge.
    virtual float Height() const = 0;
  };
  // Null puts the desktop behaviour back (never visible, height 0).
  static void SetBackend(std::unique_ptr<Backend> backend);
  static bool IsSupported();
  static void Open(const std::string& text);
  static void Close();
  static bool IsVisible();
  static float GetHeight();
};

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public ISubmitHandler,
                   public IPointerClickHandler {
 public:
  // The label that shows the text, and what shows while it is empty.
  void SetTextComponent(Text* t);
  Text* GetTextComponent() const { return textComponent_.Get(); }
  void SetPlaceholder(Graphic* g);

  const std::string& GetText() const { return text_; }
  // Cut to the character limit; raises onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);

  // Code points; 0 = no limit.
  int GetCharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  // Caret index in code points, 0..length.
  int GetCaretPosition() const { return caret_; }
  void SetCaretPosition(int index);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on
  float caretWidth = 3.0f;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};

  // Template fields: the Selectable's, textComponent, placeholder, text,
  // characterLimit.
  static void Describe(FieldList<InputField>& f);

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  void Awake() override;

 private:
  void Apply(std::u32string text, bool notify);
  void RefreshLabel();
  void PlaceCaret();
  void Insert(std::string_view utf8);

  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<RawImage> caretImage_;
  std::string text_;
  std::u32string chars_;
  std::string original_;
  int characterLimit_ = 0;
  std::optional<std::string> aText_;
  int caret_ = 0;
  bool focused_ = false;
  bool canceled_ = false;
  std::uint64_t activatedFrame_ = ~0ull;
  std::vector<KeyCode> heldAtActivation_;
  double blinkStart_ = 0;
};

}  // namespace eng
