/*
 * Runs an ending as a small state machine over a cursor of page and line. PlayED stores the
 * profile, and NextContent moves the cursor and has ShowContent put the line in the text box. Each
 * Update types a little more, turns Texting into TextFinish once the box is done, and then reads
 * Z, which completes a line still being typed or moves on from a finished one. When the cursor
 * runs out, WaitEnd counts frames until Close clears the screen and runs the callback.
 * BuildEndingScene makes the objects and fills in the references all of this works through.
 */
#include "presentation/ed_controller.h"

#include <utility>

#include "core/stg_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "presentation/dialog_display.h"
#include "presentation/ui_root_builder.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"

namespace qv {

// ---- EDTextBox ----

void EDTextBox::SetText(const std::string& name, const std::string& text) {
  std::string shown = text;
  if (!name.empty()) {
    if (eng::Text* label = lb_name.Get()) label->SetText(name + "\uFF1A");
    // The brackets become part of the string before typing starts, so they are typed out like the
    // rest of the line.
    shown = "\u300C" + text + "\u300D";
    layout_ = TextLayout::NameAndContent;
  } else {
    layout_ = TextLayout::ContentOnly;
  }
  typed_.Reset(StgUtil::ToNonBreakingSpaces(shown));
  // layout_ is already set here, which matters because both this call and RefreshText pick their
  // labels by it.
  ApplyLayout();
  RefreshText();
  typing_ = true;
  elapsed_ = 0.0f;
}

void EDTextBox::Tick(float dt) {
  if (!IsActiveAndEnabled() || !typing_) return;
  if (!typed_.Done()) {
    elapsed_ += dt;
    // A long frame does not type several units at once. After a 0.1 s frame one unit is typed and
    // 0.068 s stays in elapsed_, so the next frames type one each until the debt is used up.
    if (elapsed_ >= kUnitSeconds) {
      typed_.TypeOne();
      elapsed_ -= kUnitSeconds;
      RefreshText();
    }
  }
  // Tested outside the block above, so a line with nothing left to type also stops typing on its
  // first tick.
  if (typed_.Done()) typing_ = false;
}

void EDTextBox::CompleteText() {
  if (!typing_) return;
  typing_ = false;
  typed_.TypeAll();
  RefreshText();
}

void EDTextBox::RefreshText() {
  eng::Text* label = (layout_ == TextLayout::ContentOnly ? lb_contentOnly : lb_content).Get();
  if (label) label->SetText(typed_.Shown());
}

void EDTextBox::ApplyLayout() {
  const bool named = layout_ == TextLayout::NameAndContent;
  if (eng::Text* t = lb_name.Get()) t->GetGameObject()->SetActive(named);
  if (eng::Text* t = lb_content.Get()) t->GetGameObject()->SetActive(named);
  if (eng::Text* t = lb_contentOnly.Get()) t->GetGameObject()->SetActive(!named);
}

void EDTextBox::Show() { GetGameObject()->SetActive(true); }
void EDTextBox::Hide() { GetGameObject()->SetActive(false); }
bool EDTextBox::IsShowing() const { return GetGameObject()->ActiveSelf(); }

// ---- EDController ----

void EDController::PlayED(std::shared_ptr<const EDProfile> profile, std::function<void()> finished) {
  // A rejected call drops its callback without running it, so a caller must not wait on `finished`
  // in these cases.
  if (state_ != EDState::None || !profile || profile->edDatas.empty()) return;
  if (eng::GameObject* r = root.Get()) r->SetActive(true);
  // page_ points into this profile's edDatas, so the shared pointer has to be held for as long as
  // page_ is in use.
  profile_ = std::move(profile);
  finished_ = std::move(finished);
  page_ = nullptr;
  pageIndex_ = -1;
  lineIndex_ = -1;
  if (NextContent()) {
    if (BGMPlayerCtrl* music = bgmCtrl.Get()) music->Play();
  }
}

bool EDController::NextContent() {
  if (page_) {
    if (++lineIndex_ < static_cast<int>(page_->contents.size())) {
      ShowContent();
      return true;
    }
    page_ = nullptr;
  }
  if (++pageIndex_ < static_cast<int>(profile_->edDatas.size())) {
    page_ = &profile_->edDatas[pageIndex_];
    lineIndex_ = 0;
    if (!page_->contents.empty()) {
      ShowContent();
      return true;
    }
  }
  page_ = nullptr;
  return false;
}

void EDController::ShowContent() {
  // A page without a picture leaves the previous one up. The tint has to be set to white because
  // the scene is built with a clear one, which would keep the picture invisible.
  if (eng::RawImage* img = bgImg.Get(); img && !page_->image.Empty()) {
    img->SetTexture(page_->image.Get());
    img->SetColor(eng::Color::White());
  }
  const EDContent& line = page_->contents[lineIndex_];
  if (EDTextBox* box = textBox.Get(); box && !line.text.empty()) {
    // Tick does nothing on an inactive box, so a hidden box must be shown or its line would never
    // be typed.
    if (!box->IsShowing()) box->Show();
    box->SetText(line.name, line.text);
  }
  state_ = EDState::Texting;
}

void EDController::Update() {
  // The box ticks before the switch, so a line that ends in this frame reaches TextFinish at once
  // and a Z in the same frame already advances.
  if (EDTextBox* box = textBox.Get()) box->Tick(eng::Time::DeltaTime());
  switch (state_) {
    case EDState::WaitEnd:
      if (++waitFrames_ >= kWaitEndFrames) {
        Close();
        return;
      }
      break;
    case EDState::TextFinish:
      ++finishFrames_;
      if (autoAdvanceFrames_ > 0 && finishFrames_ >= autoAdvanceFrames_) AdvanceOrEnd(false);
      break;
    case EDState::Texting:
      // A missing box counts as a finished line, so the ending can still be stepped through
      // without one.
      if (EDTextBox* box = textBox.Get(); !box || !box->IsTyping()) {
        state_ = EDState::TextFinish;
        finishFrames_ = 0;
      }
      break;
    case EDState::None: break;
  }
  HandleInput();
}

void EDController::HandleInput() {
  if (!MenuInput::keyZ.isDown) return;
  if (state_ == EDState::TextFinish) {
    AdvanceOrEnd(true);
  } else if (state_ == EDState::Texting) {
    // Only the text is completed here. The state becomes TextFinish in the next Update, so one
    // frame's Z cannot both complete a line and leave it.
    if (EDTextBox* box = textBox.Get()) box->CompleteText();
  }
}

void EDController::AdvanceOrEnd(bool manual) {
  // Running out of lines hides nothing: the last picture and text stay up during WaitEnd. The
  // sound belongs only to a Z that brought up a new line.
  if (!NextContent()) {
    state_ = EDState::WaitEnd;
    waitFrames_ = 0;
  } else if (manual) {
    SoundEffects::QueueSE("se_plst00");
  }
}

void EDController::Close() {
  if (eng::GameObject* r = root.Get()) r->SetActive(false);
  if (EDTextBox* box = textBox.Get()) box->Hide();
  if (eng::RawImage* img = bgImg.Get()) img->SetTexture(nullptr);
  profile_.reset();
  page_ = nullptr;
  if (BGMPlayerCtrl* music = bgmCtrl.Get()) music->FadeOut(kMusicFadeFrames);
  state_ = EDState::None;
  // The callback is taken out of finished_ and the state is already None before it runs, so it may
  // call PlayED again without its new callback being cleared afterwards.
  if (std::function<void()> finished = std::exchange(finished_, nullptr)) finished();
}

// ---- The scene ----

namespace {

constexpr const char* kMusicTemplate = "Prefabs/Sound/EDBGM";

eng::Text* Line(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size, float fontSize) {
  eng::Text* t = MakeUIText(name, parent, pos, size, "", fontSize, eng::TextAnchor::UpperLeft, eng::Color::White());
  t->SetVerticalOverflow(eng::VerticalWrapMode::Overflow);
  return t;
}

}  // namespace

void BuildEndingScene(eng::Scene&) {
  RegisterEndingTypes();
  RegisterDialogTypes();
  eng::ActivationBatch batch;
  using L = UIRootLayout;
  eng::GameObject* canvasGo = eng::GameObject::CreateWithTransform<eng::RectTransform>("EDCanvas");
  auto* canvas = canvasGo->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
  canvasGo->AddComponent<eng::CanvasScaler>()->referenceResolution = L::kReference;
  canvasGo->AddComponent<eng::GraphicRaycaster>();

  eng::GameObject* go = MakeUIRect("EDController", canvasGo)->GetGameObject();
  auto* ed = go->AddComponent<EDController>();
  eng::GameObject* root = MakeUIRect("root", go, {0.0f, 0.0f}, L::kReference)->GetGameObject();
  ed->root = root;
  auto* backdrop = root->AddComponent<eng::Image>();
  backdrop->SetColor(eng::Color::Black());
  // A tap anywhere presses Z, as on the dialogs.
  root->AddComponent<DialogTouchInputListener>()->keyType = DialogTouchInputListener::KeyType::KeyZ;

  auto* picture =
      MakeUIRect("bgImg", root, {0.0f, 0.0f}, L::kReference)->GetGameObject()->AddComponent<eng::RawImage>();
  // Taps pass through the picture to the black backdrop, whose object carries the touch listener.
  picture->raycastTarget = false;
  picture->SetColor(eng::Color::Clear());
  ed->bgImg = picture;

  constexpr float kBoxWidth = 1000.0f, kBoxHeight = 330.0f, kTextWidth = 920.0f;
  // Measured from the centre of the canvas: half the reference height down, then 60 up for the
  // margin and 165 for half the box, which puts the box's lower edge 60 units above the bottom.
  eng::GameObject* boxGo = MakeUIRect("EDTextBox", root, {0.0f, -L::kReference.y * 0.5f + 60.0f + kBoxHeight * 0.5f},
                                      {kBoxWidth, kBoxHeight})
                               ->GetGameObject();
  auto* box = boxGo->AddComponent<EDTextBox>();
  box->canvasGroup = boxGo->AddComponent<eng::CanvasGroup>();
  auto* boxBg = boxGo->AddComponent<eng::Image>();
  boxBg->SetColor({0.02f, 0.03f, 0.08f, 0.8f});
  boxBg->raycastTarget = false;
  // Around the box's centre the name spans y 90 to 150 and the named text -145 to 85, so they do
  // not overlap. The text-only label takes -145 to 145, since ApplyLayout never shows it together
  // with the other two.
  box->lb_name = Line("lb_name", boxGo, {0.0f, 120.0f}, {kTextWidth, 60.0f}, 40.0f);
  box->lb_content = Line("lb_content", boxGo, {0.0f, -30.0f}, {kTextWidth, 230.0f}, 42.0f);
  box->lb_contentOnly = Line("lb_contentOnly", boxGo, {0.0f, 0.0f}, {kTextWidth, 290.0f}, 42.0f);
  ed->textBox = box;
  boxGo->SetActive(false);

  if (auto music = eng::Resources::Load<eng::ObjectTemplate>(kMusicTemplate)) {
    eng::GameObject* player = music->Instantiate();
    // The player hangs under the controller and not under root, because Close switches root off
    // and the music must still fade out after that.
    player->GetTransform()->SetParent(go->GetTransform(), false);
    ed->bgmCtrl = player->GetComponent<BGMPlayerCtrl>();
  } else {
    eng::Log::Error("EDController: no music template {0}; the ending plays in silence", kMusicTemplate);
  }
  // Only root is hidden. The controller's own object stays active and waits for PlayED to show
  // root.
  root->SetActive(false);
}

void RegisterEndingTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ENG_REGISTER_COMPONENT(EDTextBox);
  ENG_REGISTER_COMPONENT(EDController);
}

}  // namespace qv
