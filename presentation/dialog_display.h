#pragma once
// The dialog before and after boss fights: portraits of the speakers (the
// one speaking in front and lit, the others greyed and set back) and a box
// that types the line out. The controller runs on the stage clock: the play
// panel ticks it once per stage step, it types a character every second step
// and reads the latched keys (the replayed ones during playback), so a replay
// shows the same dialog on the same steps. Portraits and name cards animate
// on scaled rendered frames; they never feed back into the steps.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/profiles.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "presentation/panel_play.h"
#include "presentation/typed_text.h"

namespace qv {

class DialogFace : public eng::Behaviour {
 public:
  static constexpr float kApproachSpeed = 15.0f;

  eng::Ref<eng::Image> faceImage;
  eng::Vec3 pos_active{0.0f};
  eng::Vec3 pos_inactive{0.0f};
  bool isActive = false;

  static void Describe(eng::FieldList<DialogFace>& f) {
    f.Add("faceImage", &DialogFace::faceImage)
        .Add("pos_active", &DialogFace::pos_active)
        .Add("pos_inactive", &DialogFace::pos_inactive)
        .Add("isActive", &DialogFace::isActive);
  }

  // With snap the face jumps to its target place and tint; an active face
  // is then fully opaque at once.
  void SetActive(bool active, bool snap);
  void SetSprite(std::shared_ptr<eng::Sprite> sprite, eng::Vec2 offset);
  void SetAlpha(float alpha);
  float GetAlpha() const;
  // Lit once it has spoken and speaks now, greyed once it has spoken and
  // waits; a face that never spoke stays lit (and invisible).
  float GetTint() const;
  bool HasSpoken() const { return hasSpoken_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ApplyTint();
  bool hasSpoken_ = false;
};

class DialogNameCard : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> img_name;
  eng::Ref<eng::GameObject> eff_show;
  float showDuration = 5.0f;

  static void Describe(eng::FieldList<DialogNameCard>& f) {
    f.Add("img_name", &DialogNameCard::img_name)
        .Add("eff_show", &DialogNameCard::eff_show)
        .Add("showDuration", &DialogNameCard::showDuration);
  }

  void Show();
  void Hide();
  void SetAlpha(float alpha);
  float GetAlpha() const;
  bool IsShowing() const { return showing_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool showing_ = false;
  float elapsed_ = 0.0f;
};

class DialogCharacter : public eng::Behaviour {
 public:
  eng::Ref<DialogFace> face;
  eng::Ref<DialogNameCard> nameCard;
  // Faces by sprite name; every sprite of the sheet when set.
  eng::ResourceRef<eng::SpriteSheet> faceSheet;
  std::vector<std::shared_ptr<eng::Sprite>> faceSprites;

  static void Describe(eng::FieldList<DialogCharacter>& f) {
    f.Add("face", &DialogCharacter::face)
        .Add("nameCard", &DialogCharacter::nameCard)
        .Add("faceSheet", &DialogCharacter::faceSheet);
  }

  // An unknown face name leaves the face as it was.
  void SetFace(const std::string& faceName, eng::Vec2 offset);
  void SetNameCardVisible(bool visible);
  void SetFaceActive(bool active, bool snap);

 protected:
  void Awake() override;
};

class DialogBox : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> lb_content;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  static void Describe(eng::FieldList<DialogBox>& f) {
    f.Add("lb_content", &DialogBox::lb_content).Add("canvasGroup", &DialogBox::canvasGroup);
  }

  // One dialog step: while typing, every second call shows one more unit.
  void Tick();
  void SetText(const std::string& text);
  void CompleteText();
  void RefreshText();
  void Show();
  void Hide();
  bool IsShowing() const;
  bool IsTyping() const { return typing_; }
  const std::string& FullText() const { return typed_.Full(); }
  std::size_t TypedLength() const { return typed_.Typed(); }

 private:
  friend class DialogController;
  TypedText typed_;
  std::int32_t ticks_ = 0;
  bool typing_ = false;
};

class DialogController : public eng::Behaviour, public DialogStepTarget {
 public:
  enum class DialogState : std::int32_t { None = 0, Saying = 1, SayFinish = 2, WaitEnd = 3 };
  static constexpr std::int32_t kWaitEndSteps = 60;

  eng::Ref<eng::Transform> characterHolder;
  eng::Ref<DialogBox> dialogBox;

  static void Describe(eng::FieldList<DialogController>& f) {
    f.Add("characterHolder", &DialogController::characterHolder).Add("dialogBox", &DialogController::dialogBox);
  }

  // The one built into the UI root, or null.
  static DialogController* Published() { return published_.Get(); }
  static void SetPublished(DialogController* c) { published_ = c; }

  // Ignored while a dialog runs or when the profile has no lines.
  void StartDialog(std::shared_ptr<const DialogProfile> profile);
  void Tick();
  void OnStageStep() override { Tick(); }
  void Close();

  DialogState State() const { return state_; }
  std::int32_t LineIndex() const { return index_; }
  const DialogData* CurrentLine() const { return line_; }
  DialogCharacter* FindCharacter(const std::string& name) const;
  std::size_t CharacterCount() const { return characters_.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SpawnCharacters(const DialogProfile& profile);
  bool NextLine();
  void ShowLine();
  void HandleInput();
  static bool IsAdvancePressed();
  void AdvanceOrEnd(bool manual);
  void FireEvents(DialogEventTrigger trigger);
  void RunEvent(const std::string& speaker, const DialogEventData& e);

  static inline eng::Ref<DialogController> published_;
  std::map<std::string, eng::Ref<DialogCharacter>> characters_;
  std::shared_ptr<const DialogProfile> profile_;
  const DialogData* line_ = nullptr;
  DialogState state_ = DialogState::None;
  std::int32_t index_ = -1;
  std::int32_t finishSteps_ = 0;
  std::int32_t waitEndSteps_ = 0;
};

// A touch area of the dialog: held down it holds the on-screen Z (advance)
// or Ctrl (skip) until the finger lifts or the area goes away.
class DialogTouchInputListener : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  enum class KeyType : std::int32_t { KeyZ = 0, KeyCtrl = 1 };
  KeyType keyType = KeyType::KeyZ;

  static void Describe(eng::FieldList<DialogTouchInputListener>& f) {
    f.Add("keyType", &DialogTouchInputListener::keyType);
  }

  void OnPointerDown(eng::PointerEventData&) override;
  void OnPointerUp(eng::PointerEventData&) override;
  bool IsPressed() const { return pressed_; }

 protected:
  void OnDisable() override;

 private:
  void SetKey(bool held);
  bool pressed_ = false;
};

// Registers the dialog components for templates. Safe to repeat.
void RegisterDialogTypes();

}  // namespace qv
