#pragma once
// The ending: picture pages, each with lines typed into a text box, advanced
// by Z, with the ending's own music. Lives in the "ED" scene, added to the
// play scene, and publishes itself while it lives. It runs on rendered
// frames and scaled time, not on the stage step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/component_singleton.h"
#include "data/profiles.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "presentation/bgm_player_ctrl.h"
#include "presentation/typed_text.h"

namespace eng {
class Scene;
}

namespace qv {

class EDTextBox : public eng::Behaviour {
 public:
  enum class TextLayout : std::int32_t { NameAndContent = 0, ContentOnly = 1 };
  // One unit typed per this much scaled time, at most one a frame.
  static constexpr float kUnitSeconds = 0.032f;

  eng::Ref<eng::Text> lb_name;
  eng::Ref<eng::Text> lb_content;
  eng::Ref<eng::Text> lb_contentOnly;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  static void Describe(eng::FieldList<EDTextBox>& f) {
    f.Add("lb_name", &EDTextBox::lb_name)
        .Add("lb_content", &EDTextBox::lb_content)
        .Add("lb_contentOnly", &EDTextBox::lb_contentOnly)
        .Add("canvasGroup", &EDTextBox::canvasGroup);
  }

  void Tick(float dt);
  // A named line reads "name：" above 「text」; a line without a name is the
  // text alone.
  void SetText(const std::string& name, const std::string& text);
  void CompleteText();
  void RefreshText();
  void ApplyLayout();
  void Show();
  void Hide();
  bool IsShowing() const;
  bool IsTyping() const { return typing_; }
  TextLayout Layout() const { return layout_; }
  const TypedText& Typed() const { return typed_; }

 private:
  TypedText typed_;
  float elapsed_ = 0.0f;
  bool typing_ = false;
  TextLayout layout_ = TextLayout::NameAndContent;
};

class EDController : public ComponentSingleton<EDController> {
 public:
  enum class EDState : std::int32_t { None = 0, Texting = 1, TextFinish = 2, WaitEnd = 3 };
  // The last page stays this many frames after its last Z.
  static constexpr int kWaitEndFrames = 60;
  static constexpr int kMusicFadeFrames = 60;

  eng::Ref<eng::GameObject> root;
  eng::Ref<eng::RawImage> bgImg;
  eng::Ref<EDTextBox> textBox;
  eng::Ref<BGMPlayerCtrl> bgmCtrl;

  static void Describe(eng::FieldList<EDController>& f) {
    f.Add("root", &EDController::root)
        .Add("bgImg", &EDController::bgImg)
        .Add("textBox", &EDController::textBox)
        .Add("bgmCtrl", &EDController::bgmCtrl);
  }

  // Ignored while an ending runs or for a profile without pages.
  // `finished` runs once, after Close.
  void PlayED(std::shared_ptr<const EDProfile> profile, std::function<void()> finished);
  void Close();
  EDState State() const { return state_; }
  int PageIndex() const { return pageIndex_; }
  int LineIndex() const { return lineIndex_; }

 protected:
  void Update() override;

 private:
  bool NextContent();
  void ShowContent();
  void HandleInput();
  void AdvanceOrEnd(bool manual);

  std::shared_ptr<const EDProfile> profile_;
  const EDData* page_ = nullptr;
  EDState state_ = EDState::None;
  int pageIndex_ = -1;
  int lineIndex_ = -1;
  int finishFrames_ = 0;
  // Nothing sets it: lines never advance by themselves.
  int autoAdvanceFrames_ = 0;
  int waitFrames_ = 0;
  std::function<void()> finished_;
};

// The "ED" scene: the ending's canvas above the play scene, its picture, text
// box, a tap area that presses Z on the touch scheme, and its music player.
void BuildEndingScene(eng::Scene& scene);

// Registers the ending components for templates. Safe to repeat.
void RegisterEndingTypes();

}  // namespace qv
