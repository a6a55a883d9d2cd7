/*
 * Plays a DialogProfile line by line as a state machine. StartDialog spawns the speakers and
 * enters Saying; a fully typed line rests in SayFinish until a key or its time limit moves on, and
 * after the last line WaitEnd holds the picture until Close destroys the speakers. ShowLine passes
 * each line to the box and flips isActive on the portraits, which then ease into place in their
 * own Update. A line's events fire when its typing starts and ends. GameContext::dialogActive is
 * raised by StartDialog and lowered by Close or OnDestroy.
 */
#include "presentation/dialog_display.h"

#include <algorithm>

#include "actors/boss_common_base.h"
#include "core/stg_util.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/utf8.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_replay.h"
#include "stg/game_input.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// The share of the remaining distance to cover this frame: at 60 frames a second 15 / 60 = 0.25.
// The clamp makes a long frame land on the target instead of overshooting it.
float Approach(float dt) { return std::clamp(DialogFace::kApproachSpeed * dt, 0.0f, 1.0f); }

// Leaves the colour channels alone, so fading does not disturb the tint.
void SetImageAlpha(eng::Image* image, float alpha) {
  if (!image) return;
  eng::Color c = image->GetColor();
  c.a = alpha;
  image->SetColor(c);
}

}  // namespace

// ---- DialogFace ----

void DialogFace::Awake() {
  // Invisible and set back until its first line.
  SetActive(false, true);
  // Deactivating with snap moves and tints the face but leaves its alpha, so it has to be cleared
  // separately.
  SetAlpha(0.0f);
}

// Without snap only the flags change and Update does the moving. hasSpoken_ is never cleared,
// which is how a waiting speaker stays visible in grey.
void DialogFace::SetActive(bool active, bool snap) {
  isActive = active;
  if (active) hasSpoken_ = true;
  if (!snap) return;
  GetTransform()->SetLocalPosition(active ? pos_active : pos_inactive);
  ApplyTint();
  if (active) SetAlpha(1.0f);
}

void DialogFace::SetSprite(std::shared_ptr<eng::Sprite> sprite, eng::Vec2 offset) {
  eng::Image* image = faceImage.Get();
  if (!image) return;
  image->SetSprite(std::move(sprite));
  image->SetNativeSize();
  eng::Transform* t = image->GetTransform();
  // The offset is set on the image's transform with its depth kept, while Update moves the face's
  // own transform.
  t->SetLocalPosition({offset.x, offset.y, t->GetLocalPosition().z});
}

void DialogFace::SetAlpha(float alpha) { SetImageAlpha(faceImage.Get(), alpha); }

float DialogFace::GetAlpha() const { return faceImage ? faceImage->GetColor().a : 0.0f; }

float DialogFace::GetTint() const { return hasSpoken_ && !isActive ? 0.5f : 1.0f; }

void DialogFace::ApplyTint() {
  eng::Image* image = faceImage.Get();
  if (!image) return;
  const float t = GetTint();
  image->SetColor({t, t, t, image->GetColor().a});
}

void DialogFace::Update() {
  const float dt = eng::Time::DeltaTime();
  // ShowLine writes isActive directly, bypassing SetActive, so the first line of a speaker is
  // recorded here.
  if (isActive) hasSpoken_ = true;
  const eng::Vec3 target = isActive ? pos_active : pos_inactive;
  eng::Transform* t = GetTransform();
  const eng::Vec3 p = t->GetLocalPosition();
  t->SetLocalPosition(p + (target - p) * Approach(dt));
  ApplyTint();
  // Alpha only ever rises here: a face that has spoken stays opaque while others talk.
  if (hasSpoken_) {
    const float a = GetAlpha();
    SetAlpha(a + (1.0f - a) * Approach(dt));
  }
}

// ---- DialogNameCard ----

void DialogNameCard::OnEnable() {
  // The reset lives here, not in Show, which only activates the object; each enabling starts
  // transparent with a full showDuration.
  showing_ = true;
  elapsed_ = 0.0f;
  SetAlpha(0.0f);
}

void DialogNameCard::Show() { GetGameObject()->SetActive(true); }

void DialogNameCard::Hide() {
  showing_ = false;
  GetGameObject()->SetActive(false);
}

void DialogNameCard::SetAlpha(float alpha) {
  SetImageAlpha(img_name.Get(), alpha);
  // The card's words fade with its plate.
  if (auto* group = GetGameObject()->GetComponent<eng::CanvasGroup>()) group->alpha = alpha;
}

float DialogNameCard::GetAlpha() const { return img_name ? img_name->GetColor().a : 0.0f; }

void DialogNameCard::Update() {
  const float dt = eng::Time::DeltaTime();
  const float b = std::clamp(8.0f * dt, 0.0f, 1.0f);
  const float a = GetAlpha();
  if (showing_) {
    SetAlpha(a + (1.0f - a) * b);
    elapsed_ += dt;
    // The fade-in counts towards showDuration; from the next frame on the card fades out.
    if (elapsed_ >= showDuration) showing_ = false;
    return;
  }
  SetAlpha(a + (0.0f - a) * b);
  // Easing by a share of the rest never quite reaches zero, so a threshold ends the fade and
  // switches the object off.
  if (GetAlpha() < 0.005f) Hide();
}

// ---- DialogCharacter ----

void DialogCharacter::Awake() {
  if (std::shared_ptr<eng::SpriteSheet> sheet = faceSheet.Get())
    for (const auto& s : sheet->Sprites()) faceSprites.push_back(s);
}

void DialogCharacter::SetFace(const std::string& faceName, eng::Vec2 offset) {
  DialogFace* f = face.Get();
  if (!f) return;
  for (const auto& s : faceSprites)
    if (s && s->Name() == faceName) {
      f->SetSprite(s, offset);
      return;
    }
}

void DialogCharacter::SetNameCardVisible(bool visible) {
  DialogNameCard* card = nameCard.Get();
  if (!card) return;
  if (visible)
    card->Show();
  else
    card->Hide();
}

void DialogCharacter::SetFaceActive(bool active, bool snap) {
  if (DialogFace* f = face.Get()) f->SetActive(active, snap);
}

// ---- DialogBox ----

void DialogBox::SetText(const std::string& text) {
  typed_.Reset(text);
  // Holds even for an empty text; the first Tick then finds nothing to type and ends it.
  typing_ = true;
  ticks_ = 0;
  RefreshText();
}

void DialogBox::Tick() {
  if (!IsActiveAndEnabled() || !typing_) return;
  if (!typed_.Done()) {
    ++ticks_;
    if (ticks_ % 2 == 0) {
      typed_.TypeOne();
      RefreshText();
    }
  }
  // Checked after typing, so the last unit ends the line in the same call: 5 units are done on
  // tick 10.
  if (typed_.Done()) typing_ = false;
}

void DialogBox::CompleteText() {
  if (!typing_) return;
  typing_ = false;
  typed_.TypeAll();
  RefreshText();
}

void DialogBox::RefreshText() {
  if (eng::Text* label = lb_content.Get()) label->SetText(typed_.Shown());
}

void DialogBox::Show() { GetGameObject()->SetActive(true); }
void DialogBox::Hide() { GetGameObject()->SetActive(false); }
bool DialogBox::IsShowing() const { return GetGameObject()->ActiveSelf(); }

// ---- DialogController ----

void DialogController::Awake() { published_ = this; }

void DialogController::OnDestroy() {
  if (published_.Get() == this) published_.Reset();
  // Covers a controller destroyed in the middle of a dialog, which never gets to Close.
  GameContext::dialogActive = false;
}

void DialogController::StartDialog(std::shared_ptr<const DialogProfile> profile) {
  // Refusing an empty profile here guarantees that the NextLine below finds a line.
  if (state_ != DialogState::None || !profile || profile->dialogDatas.empty()) return;
  GetGameObject()->SetActive(true);
  // Must come before the move, which empties `profile`, and before NextLine, which needs the
  // characters and the index it resets. NextLine in turn needs profile_ to be set.
  SpawnCharacters(*profile);
  profile_ = std::move(profile);
  NextLine();
  GameContext::dialogActive = true;
}

void DialogController::SpawnCharacters(const DialogProfile& profile) {
  eng::Transform* holder = characterHolder ? characterHolder.Get() : GetTransform();
  for (const auto& ref : profile.characterTemplates) {
    std::shared_ptr<eng::ObjectTemplate> tpl = ref.Get();
    if (!tpl) continue;
    eng::GameObject* go = tpl->Instantiate(holder);
    // Speakers are found by template name, so a line's characterName has to match it exactly.
    const std::string key = tpl->Name();
    if (auto* c = go->GetComponent<DialogCharacter>())
      characters_[key] = c;
    else
      eng::Destroy(go);
  }
  index_ = -1;
}

DialogCharacter* DialogController::FindCharacter(const std::string& name) const {
  auto it = characters_.find(name);
  return it == characters_.end() ? nullptr : it->second.Get();
}

bool DialogController::NextLine() {
  // Cleared first, so that after the last line no current line remains and FireEvents has nothing
  // to run.
  line_ = nullptr;
  ++index_;
  if (!profile_ || index_ >= std::int32_t(profile_->dialogDatas.size())) return false;
  ShowLine();
  return true;
}

void DialogController::ShowLine() {
  // Points into profile_'s own list, so it is valid only while profile_ is held.
  line_ = &profile_->dialogDatas[std::size_t(index_)];
  for (const auto& [key, ref] : characters_) {
    DialogCharacter* c = ref.Get();
    if (!c) continue;
    DialogFace* face = c->face.Get();
    // If no key matches, every portrait steps back and the text is still shown.
    if (key == line_->characterName) {
      c->GetTransform()->SetAsLastSibling();
      if (face) face->isActive = true;
      c->SetFace(line_->characterFace, line_->faceOffset);
    } else if (face) {
      face->isActive = false;
    }
  }
  if (DialogBox* box = dialogBox.Get()) {
    if (!box->IsShowing()) box->Show();
    box->SetText(StgUtil::ToNonBreakingSpaces(line_->content));
  }
  state_ = DialogState::Saying;
  FireEvents(DialogEventTrigger::OnSayStart);
}

void DialogController::Tick() {
  if (!IsActiveAndEnabled()) return;
  DialogBox* box = dialogBox.Get();
  // The box goes first, so a line whose last unit appears on this step also enters SayFinish on
  // this step.
  if (box) box->Tick();
  switch (state_) {
    case DialogState::WaitEnd:
      if (++waitEndSteps_ >= kWaitEndSteps) {
        Close();
        return;
      }
      break;
    case DialogState::SayFinish:
      ++finishSteps_;
      // A limit of zero or less waits for a key without end; 120 moves on at the 120th step after
      // the line finished. The return keeps a key read on this step from completing the new line
      // at once.
      if (line_ && line_->maxWaitFrameTime > 0 && finishSteps_ >= line_->maxWaitFrameTime) {
        AdvanceOrEnd(false);
        return;
      }
      break;
    case DialogState::Saying:
      // Without a box there is nothing to wait for, so the line finishes on its first step instead
      // of stalling the dialog.
      if (!box || !box->IsTyping()) {
        state_ = DialogState::SayFinish;
        finishSteps_ = 0;
        FireEvents(DialogEventTrigger::OnSayEnd);
      }
      break;
    case DialogState::None: break;
  }
  HandleInput();
}

// Z counts only on the step it goes down, while Ctrl counts as long as it is held.
bool DialogController::IsAdvancePressed() {
  if (GameContext::isReplay) return ReplayInput::keyZ.isDown || ReplayInput::keyCtrl.hasKey;
  return GameInput::keyZ.isDown || GameInput::keyCtrl.hasKey;
}

// A key first completes the text and, on a later step, moves on. Held Ctrl therefore spends two
// steps on a line of text, and its OnSayEnd events still fire because Tick passes through
// SayFinish.
void DialogController::HandleInput() {
  if (!IsAdvancePressed()) return;
  if (state_ == DialogState::SayFinish) {
    AdvanceOrEnd(true);
  } else if (state_ == DialogState::Saying) {
    if (DialogBox* box = dialogBox.Get()) box->CompleteText();
  }
}

// `manual` decides only the sound: timed advances are silent, and so is the key press that ends
// the last line.
void DialogController::AdvanceOrEnd(bool manual) {
  if (!NextLine()) {
    state_ = DialogState::WaitEnd;
    waitEndSteps_ = 0;
    return;
  }
  if (manual) SoundEffects::QueueSE("se_plst00");
}

void DialogController::FireEvents(DialogEventTrigger trigger) {
  if (!line_) return;
  // Copied: an event may not outlive the line it belongs to.
  const std::string speaker = line_->characterName;
  const std::vector<DialogEventData> events = line_->eventData;
  for (const DialogEventData& e : events)
    if (e.enable && e.eventTriggerType == trigger) RunEvent(speaker, e);
}

void DialogController::RunEvent(const std::string& speaker, const DialogEventData& e) {
  switch (e.eventType) {
    case DialogEventType::ShowBossName:
      if (DialogCharacter* c = FindCharacter(speaker)) c->SetNameCardVisible(true);
      break;
    case DialogEventType::StopBGM:
      if (SoundMgr* sound = SoundMgr::GetInstance()) sound->StopAllBGM(true);
      break;
    case DialogEventType::PlayBossBGM:
      if (BossCommonBase* boss = GameContext::currentBoss.Get()) boss->PlayBossBGM();
      break;
  }
}

// Works from any state, so it can also cut a dialog short. line_ is cleared along with profile_,
// because it points into it.
void DialogController::Close() {
  for (auto& [key, ref] : characters_)
    if (DialogCharacter* c = ref.Get()) eng::Destroy(c->GetGameObject());
  characters_.clear();
  GetGameObject()->SetActive(false);
  if (DialogBox* box = dialogBox.Get()) box->Hide();
  profile_.reset();
  line_ = nullptr;
  state_ = DialogState::None;
  GameContext::dialogActive = false;
}

// ---- DialogTouchInputListener ----

void DialogTouchInputListener::SetKey(bool held) {
  (keyType == KeyType::KeyZ ? VirtualButtonState::keyZ : VirtualButtonState::keyCtrl) = held;
}

void DialogTouchInputListener::OnPointerDown(eng::PointerEventData&) {
  if (pressed_) return;
  pressed_ = true;
  SetKey(true);
}

void DialogTouchInputListener::OnPointerUp(eng::PointerEventData&) {
  // Only a press that began on this area is released, so a stray pointer-up does not clear a key
  // held by other means.
  if (!pressed_) return;
  pressed_ = false;
  SetKey(false);
}

// A disabled area may not receive the pointer-up, which would leave the virtual key held, so it
// lets go here.
void DialogTouchInputListener::OnDisable() {
  if (!pressed_) return;
  pressed_ = false;
  SetKey(false);
}

void RegisterDialogTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ENG_REGISTER_COMPONENT(DialogFace);
  ENG_REGISTER_COMPONENT(DialogNameCard);
  ENG_REGISTER_COMPONENT(DialogCharacter);
  ENG_REGISTER_COMPONENT(DialogBox);
  ENG_REGISTER_COMPONENT(DialogController);
  ENG_REGISTER_COMPONENT(DialogTouchInputListener);
}

}  // namespace qv
