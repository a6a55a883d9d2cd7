#include "presentation/dialog_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stg_util.h"
#include "data/profiles.h"
#include "engine/ui/text_layout.h"
#include "presentation/boss_bar_builder.h"
#include "stg/game_context_fight.h"
#include "stg/game_input.h"
#include "stg/sound_effects.h"
#include "ui_fixture.h"

namespace qv {
namespace {

// Records what the dialog queues for the end of the step.
struct QueuedSounds : SoundEffectQueue {
  void QueueSE(std::string_view name) override { queued.emplace_back(name); }
  void PlaySEImmediate(std::string_view) override {}
  std::vector<std::string> queued;
};

DialogData Line(const std::string& who, const std::string& text, int maxWait = -1) {
  DialogData d;
  d.characterName = who;
  d.characterFace = who == "Oyla" ? "oyla_smile" : "velda_angry";
  d.content = text;
  d.maxWaitFrameTime = maxWait;
  return d;
}

class DialogTest : public testing::UIRootTest {
 protected:
  void SetUp() override {
    UIRootTest::SetUp();
    RegisterProfileTypes();
    SoundEffects::Install(&sounds_);
    ShowHud();
    dialog = DialogController::Published();
    ASSERT_NE(dialog, nullptr);
    ClearKeys();
  }
  void TearDown() override {
    SoundEffects::Uninstall(&sounds_);
    ClearKeys();
    GameContext::dialogActive = false;
    UIRootTest::TearDown();
  }
  static void ClearKeys() {
    GameInput::keyZ.Clear();
    GameInput::keyCtrl.Clear();
    ReplayInput::ClearAll();
    GameContext::isReplay = false;
  }
  std::shared_ptr<DialogProfile> Profile(std::vector<DialogData> lines) {
    auto p = std::make_shared<DialogProfile>();
    p->characterTemplates = {eng::ResourceRef<eng::ObjectTemplate>("Prefabs/Dialog/Velda"),
                             eng::ResourceRef<eng::ObjectTemplate>("Prefabs/Dialog/Oyla")};
    p->dialogDatas = std::move(lines);
    return p;
  }
  // One stage step with the keys latched as the game latches them.
  void Step(bool z = false, bool ctrl = false) {
    GameInput::keyZ.Latch(z);
    GameInput::keyCtrl.Latch(ctrl);
    dialog->Tick();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  DialogBox* Box() { return dialog->dialogBox.Get(); }
  std::string Shown() { return Box()->lb_content->GetText(); }
  DialogFace* Face(const std::string& who) { return dialog->FindCharacter(who)->face.Get(); }
  int Plst() const { return int(std::count(sounds_.queued.begin(), sounds_.queued.end(), "se_plst00")); }

  DialogController* dialog = nullptr;
  QueuedSounds sounds_;
};

TEST_F(DialogTest, TypesOneCharacterEverySecondStepAndZCompletesThenAdvances) {
  dialog->StartDialog(Profile({Line("Velda", "0123456789"), Line("Oyla", "a long second line"), Line("Oyla", "x")}));
  EXPECT_TRUE(GameContext::dialogActive);
  EXPECT_EQ(Shown(), "0");
  Steps(17);
  EXPECT_EQ(Shown(), "012345678");
  EXPECT_EQ(dialog->State(), DialogController::DialogState::Saying);
  Step();
  EXPECT_EQ(Shown(), "0123456789") << "complete at the 18th step";
  EXPECT_EQ(dialog->State(), DialogController::DialogState::SayFinish);

  // Z: the next line, with the sound.
  Step(true);
  EXPECT_EQ(dialog->LineIndex(), 1);
  EXPECT_EQ(Plst(), 1);
  EXPECT_EQ(Shown(), "a");
  // Z while typing completes the text (spaces shown as no-break spaces) and does not advance.
  Step(false);
  Step(true);
  EXPECT_EQ(Shown(), StgUtil::ToNonBreakingSpaces("a long second line"));
  EXPECT_EQ(dialog->LineIndex(), 1);
  EXPECT_EQ(Plst(), 1);
  // A key held down is no new press.
  Step(true);
  Step(true);
  EXPECT_EQ(dialog->LineIndex(), 1);
  Step(false);
  Step(true);
  EXPECT_EQ(dialog->LineIndex(), 2);
  EXPECT_EQ(Plst(), 2);
}

TEST_F(DialogTest, HeldCtrlRunsTwoStepsALineThenTheLastLineStaysSixtySteps) {
  std::vector<DialogData> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(Line(i % 2 ? "Oyla" : "Velda", "line " + std::to_string(i)));
  dialog->StartDialog(Profile(lines));
  for (int i = 0; i < 10; ++i) Step(false, true);
  EXPECT_EQ(dialog->State(), DialogController::DialogState::WaitEnd);
  EXPECT_EQ(Plst(), 4) << "four manual advances; the end is silent";
  for (int i = 0; i < 59; ++i) Step(false, true);
  EXPECT_TRUE(GameContext::dialogActive);
  EXPECT_TRUE(Box()->IsShowing()) << "the last line stays on screen";
  Step(false, true);
  EXPECT_FALSE(GameContext::dialogActive);
  EXPECT_FALSE(Box()->IsShowing());
  EXPECT_FALSE(dialog->GetGameObject()->ActiveSelf());
  engine.Frame();
  EXPECT_EQ(dialog->characterHolder->GetChildCount(), 0) << "portraits are gone";
  EXPECT_EQ(dialog->CharacterCount(), 0u);
}

TEST_F(DialogTest, AWaitingLineMovesOnSilentlyUnlessZComesFirst) {
  dialog->StartDialog(Profile({Line("Velda", "ab", 120), Line("Oyla", "cd", 120), Line("Oyla", "ef")}));
  Steps(2);  // the second character, and with it the end of the text
  ASSERT_EQ(dialog->State(), DialogController::DialogState::SayFinish);
  Steps(119);
  EXPECT_EQ(dialog->LineIndex(), 0);
  // The 120th step moves on and reads no key in that step.
  GameInput::keyZ.Latch(false);
  GameInput::keyZ.Latch(true);
  dialog->Tick();
  EXPECT_EQ(dialog->LineIndex(), 1);
  EXPECT_EQ(Shown(), "c") << "the press on that step was not taken for the new line";
  EXPECT_EQ(Plst(), 0);
  // Z before the wait is over wins, with its sound.
  Steps(2);
  ASSERT_EQ(dialog->State(), DialogController::DialogState::SayFinish);
  Steps(10);
  Step(true);
  EXPECT_EQ(dialog->LineIndex(), 2);
  EXPECT_EQ(Plst(), 1);
}

TEST_F(DialogTest, DuringPlaybackOnlyTheReplayedKeysCount) {
  GameContext::isReplay = true;
  dialog->StartDialog(Profile({Line("Velda", "a"), Line("Oyla", "b")}));
  Step();
  ASSERT_EQ(dialog->State(), DialogController::DialogState::SayFinish);
  // Live keys are ignored.
  Step(true, true);
  EXPECT_EQ(dialog->LineIndex(), 0);
  GameInput::keyZ.Clear();
  GameInput::keyCtrl.Clear();
  ReplayInput::SetKeyBits(static_cast<std::int32_t>(ReplayKey::KeyZ));
  dialog->Tick();
  EXPECT_EQ(dialog->LineIndex(), 1);
  ReplayInput::SetKeyBits(0);
  dialog->Tick();
  ReplayInput::SetKeyBits(static_cast<std::int32_t>(ReplayKey::KeyCtrl));
  dialog->Tick();
  EXPECT_EQ(dialog->State(), DialogController::DialogState::WaitEnd);
}

TEST_F(DialogTest, StartsAreIgnoredWhileOneRunsOrWithoutLines) {
  dialog->StartDialog(Profile({}));
  EXPECT_FALSE(GameContext::dialogActive);
  EXPECT_EQ(dialog->State(), DialogController::DialogState::None);
  dialog->StartDialog(Profile({Line("Velda", "first")}));
  dialog->StartDialog(Profile({Line("Oyla", "second"), Line("Oyla", "third")}));
  EXPECT_EQ(dialog->CurrentLine()->content, "first");
  EXPECT_EQ(dialog->CharacterCount(), 2u);
  EXPECT_EQ(dialog->characterHolder->GetChildCount(), 2);
}

TEST_F(DialogTest, TheSpeakerStandsInFrontLitAndTheOthersGreyOnceTheyHaveSpoken) {
  dialog->StartDialog(Profile({Line("Velda", "abc"), Line("Oyla", "def"), Line("Nobody", "ghi")}));
  DialogFace* velda = Face("Velda");
  DialogFace* oyla = Face("Oyla");
  EXPECT_EQ(velda->faceImage->GetSprite()->Name(), "velda_angry");
  EXPECT_EQ(dialog->characterHolder->GetChild(1), velda->GetTransform()->GetParent()) << "the speaker drawn last";
  EXPECT_EQ(oyla->GetAlpha(), 0.0f) << "invisible until its first line";
  Seconds(1.0);
  EXPECT_NEAR(velda->GetAlpha(), 1.0f, 0.01f);
  EXPECT_NEAR(velda->GetTransform()->GetLocalPosition().x, velda->pos_active.x, 0.5f);
  EXPECT_EQ(oyla->GetAlpha(), 0.0f);
  EXPECT_EQ(oyla->faceImage->GetColor().r, 1.0f) << "not spoken yet: not greyed";
  EXPECT_EQ(oyla->GetTransform()->GetLocalPosition(), oyla->pos_inactive);

  Step(false, true);
  Step(false, true);
  ASSERT_EQ(dialog->LineIndex(), 1);
  EXPECT_EQ(dialog->characterHolder->GetChild(1), oyla->GetTransform()->GetParent());
  Seconds(1.0);
  EXPECT_NEAR(oyla->GetAlpha(), 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(velda->faceImage->GetColor().r, 0.5f);
  EXPECT_FLOAT_EQ(oyla->faceImage->GetColor().r, 1.0f);
  EXPECT_NEAR(velda->GetTransform()->GetLocalPosition().y, velda->pos_inactive.y, 0.5f);

  // A speaker without a portrait: everyone steps back, the text still shows.
  Step(false, true);
  Step(false, true);
  ASSERT_EQ(dialog->LineIndex(), 2);
  EXPECT_FALSE(velda->isActive);
  EXPECT_FALSE(oyla->isActive);
  EXPECT_EQ(Shown(), "g");
}

TEST_F(DialogTest, ShowBossNameShowsTheSpeakersCardWhichFadesAwayAfterItsTime) {
  DialogData withName = Line("Oyla", "b");
  withName.eventData = {{true, DialogEventType::ShowBossName, DialogEventTrigger::OnSayStart},
                        {true, DialogEventType::PlayBossBGM, DialogEventTrigger::OnSayStart}};
  DialogData disabled = Line("Velda", "a");
  disabled.eventData = {{false, DialogEventType::ShowBossName, DialogEventTrigger::OnSayStart},
                        {true, DialogEventType::ShowBossName, DialogEventTrigger::OnSayEnd}};
  dialog->StartDialog(Profile({disabled, withName}));
  DialogNameCard* card = dialog->FindCharacter("Oyla")->nameCard.Get();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->GetGameObject()->ActiveSelf());
  // The Velda portrait has no card: its end event does nothing.
  Step();
  ASSERT_EQ(dialog->State(), DialogController::DialogState::SayFinish);
  Step(true);
  // No boss is live: the music event does nothing.
  EXPECT_TRUE(card->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(card->IsShowing());
  Seconds(1.0);
  EXPECT_NEAR(card->GetAlpha(), 1.0f, 0.01f);
  Seconds(4.5);
  EXPECT_FALSE(card->IsShowing());
  Seconds(1.0);
  EXPECT_FALSE(card->GetGameObject()->ActiveSelf()) << "hidden once faded out";
}

TEST_F(DialogTest, TouchAreasHoldTheirKeyUntilLiftedOrGone) {
  dialog->StartDialog(Profile({Line("Velda", "a")}));
  auto* tap = dialog->GetTransform()->Find("touch_z")->GetGameObject()->GetComponent<DialogTouchInputListener>();
  auto* skip = Box()->GetTransform()->Find("touch_ctrl")->GetGameObject()->GetComponent<DialogTouchInputListener>();
  ASSERT_TRUE(tap && skip);
  eng::PointerEventData e(nullptr);
  tap->OnPointerDown(e);
  EXPECT_TRUE(VirtualButtonState::keyZ);
  tap->OnPointerUp(e);
  EXPECT_FALSE(VirtualButtonState::keyZ);
  skip->OnPointerDown(e);
  EXPECT_TRUE(VirtualButtonState::keyCtrl);
  // The dialog closing takes the areas away and lets go of the key.
  dialog->Close();
  EXPECT_FALSE(VirtualButtonState::keyCtrl);
  VirtualButtonState::Reset();
}

// The game's own dialogs: each character has a begin and an end dialog for
// every stage boss (stage 6's only a begin), each loads with the character's and the boss's portraits,
// the boss names itself and starts its music when it enters, every box holds
// at most two lines, each fitting as written at the reference size, and every
// face is one its portrait sheet has. A boss whose sheet is not drawn yet has
// its faces left unchecked, and the test says so.
class StageDialogTest : public DialogTest {
 protected:
  // Every box at most two lines, none wrapping, inside the box.
  static void ExpectFitsTheBox(const std::string& name, const DialogProfile& profile) {
    using L = FightOverlayLayout;
    eng::TextSettings s;
    s.font = eng::Font::Default();
    s.fontSize = L::kTextSize;
    s.rect = {0.0f, 0.0f, L::kTextWidth, L::kTextHeight};
    s.verticalOverflow = eng::VerticalWrapMode::Overflow;
    for (const DialogData& d : profile.dialogDatas) {
      const std::string text = StgUtil::ToNonBreakingSpaces(d.content);
      const int breaks = int(std::count(text.begin(), text.end(), '\n'));
      EXPECT_LE(breaks, 1) << name << ": more than two lines in one box: " << d.content;
      const eng::TextLayout layout = eng::LayoutText(text, s);
      EXPECT_EQ(layout.totalLines, breaks + 1) << name << ": a line wraps: " << d.content;
      EXPECT_LE(layout.preferredHeight, L::kTextHeight) << name << ": too many lines: " << d.content;
    }
  }
  static bool Fires(const DialogData& d, DialogEventType type) {
    return std::any_of(d.eventData.begin(), d.eventData.end(),
                       [type](const DialogEventData& e) { return e.enable && e.eventType == type; });
  }
  // Plays the dialog through with its `portraits`: the boss has a name card,
  // stands lit only on its own lines, and every line's speaker with a portrait
  // shows the line's face (a boss whose sheet is missing is noted in
  // `undrawn` instead).
  void ExpectFacesShown(const std::string& name, std::shared_ptr<DialogProfile> profile, const std::string& boss,
                        std::size_t portraits, std::vector<std::string>& undrawn) {
    dialog->StartDialog(profile);
    ASSERT_EQ(dialog->CharacterCount(), portraits) << name;
    DialogCharacter* b = dialog->FindCharacter(boss);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_NE(b->nameCard.Get(), nullptr) << name;
    const bool drawn = !b->faceSprites.empty();
    if (!drawn && std::find(undrawn.begin(), undrawn.end(), boss) == undrawn.end()) undrawn.push_back(boss);
    for (std::size_t i = 0; i < profile->dialogDatas.size(); ++i) {
      const DialogData& d = profile->dialogDatas[i];
      ASSERT_EQ(dialog->LineIndex(), int(i)) << name;
      EXPECT_EQ(b->face->isActive, d.characterName == boss) << name << " line " << i;
      if (DialogCharacter* who = dialog->FindCharacter(d.characterName); who && (who != b || drawn)) {
        ASSERT_NE(who->face->faceImage->GetSprite(), nullptr) << name << " line " << i;
        EXPECT_EQ(who->face->faceImage->GetSprite()->Name(), d.characterFace) << name << " line " << i;
      }
      Step(false, true);
      Step(false, true);
    }
    dialog->Close();
    engine.Frame();
  }
  static void SkipIfUndrawn(const std::vector<std::string>& undrawn) {
    if (undrawn.empty()) return;
    std::string who;
    for (const std::string& b : undrawn) who += " " + b;
    GTEST_SKIP() << "faces left unchecked: no portrait sheet yet for" << who;
  }

  static constexpr std::pair<PlayerCharacter, const char*> kPilots[] = {{PlayerCharacter::Velda, "Velda"},
                                                                        {PlayerCharacter::Taskel, "Taskel"},
                                                                        {PlayerCharacter::Pirell, "Pirell"},
                                                                        {PlayerCharacter::Wenla, "Wenla"}};
};

TEST_F(StageDialogTest, EveryStageDialogLoadsFitsItsBoxAndShowsOnlyFacesItsSheetsHave) {
  EXPECT_EQ(Box()->lb_content->Settings().fontSize, FightOverlayLayout::kTextSize);
  struct StageBoss {
    int stage;
    std::string boss;
  };
  const StageBoss bosses[] = {{1, "Oyla"},  {2, "Mivo"},  {3, "Talvin"}, {4, "Fennix"},
                              {5, "Zelpa"}, {6, "Havil"}, {100, "Odra"}};
  std::vector<std::string> undrawn;
  for (const StageBoss& b : bosses) {
    for (const auto& [c, pilot] : kPilots) {
      // The last stage's boss has nothing to say after her fight.
      const auto end = DialogProfileLocator::GetBossEndDialogName(b.stage, c);
      EXPECT_EQ(end.has_value(), b.stage != 6) << b.boss;
      for (const auto& name : {DialogProfileLocator::GetBossBeginDialogName(b.stage, c), end}) {
        if (!name && b.stage == 6) continue;
        ASSERT_TRUE(name);
        auto profile = DialogProfileLocator::LoadDialog(name, false);
        ASSERT_NE(profile, nullptr) << *name;
        ASSERT_GE(profile->dialogDatas.size(), 3u) << *name;
        EXPECT_EQ(profile->characterTemplates.size(), 2u) << *name;
        ExpectFitsTheBox(*name, *profile);
        bool entrance = false;
        for (const DialogData& d : profile->dialogDatas) {
          EXPECT_TRUE(d.characterName == pilot || d.characterName == b.boss) << *name << ": " << d.characterName;
          if (d.characterName == b.boss && Fires(d, DialogEventType::ShowBossName) &&
              Fires(d, DialogEventType::PlayBossBGM))
            entrance = true;
        }
        EXPECT_EQ(entrance, name->ends_with("_Begin")) << *name;
        // Both speakers have a portrait, the boss a name card, and every face a sprite.
        ExpectFacesShown(*name, profile, b.boss, 2, undrawn);
      }
    }
  }
  SkipIfUndrawn(undrawn);
}

// A boss's portrait template is copied from another's: each must carry her
// own sheet, show each of her four faces when a line asks for it, and put
// her own name on her card.
TEST_F(StageDialogTest, EachBossTemplateShowsHerOwnFacesAndNameCard) {
  for (const std::string boss : {"Oyla", "Mivo", "Talvin", "Fennix", "Zelpa", "Havil", "Odra"}) {
    SCOPED_TRACE(boss);
    std::string sheet = boss;
    std::transform(sheet.begin(), sheet.end(), sheet.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto profile = std::make_shared<DialogProfile>();
    profile->characterTemplates = {eng::ResourceRef<eng::ObjectTemplate>("Prefabs/Dialog/" + boss)};
    for (const char* face : {"angry", "smile", "surprised", "normal"}) {
      DialogData d;
      d.characterName = boss;
      d.characterFace = sheet + "_" + face;
      d.content = "...";
      profile->dialogDatas.push_back(d);
    }
    dialog->StartDialog(profile);
    DialogCharacter* c = dialog->FindCharacter(boss);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->faceSheet.Path(), "Sprites/Portraits/" + sheet);
    ASSERT_NE(c->nameCard.Get(), nullptr);
    const auto* name = c->nameCard->GetGameObject()->GetComponentInChildren<eng::Text>(true);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), boss);
    for (std::size_t i = 0; i < profile->dialogDatas.size(); ++i) {
      ASSERT_EQ(dialog->LineIndex(), int(i));
      ASSERT_NE(c->face->faceImage->GetSprite(), nullptr) << i;
      EXPECT_EQ(c->face->faceImage->GetSprite()->Name(), profile->dialogDatas[i].characterFace);
      Step(false, true);
      Step(false, true);
    }
    dialog->Close();
    engine.Frame();
  }
}

// Stage 5's mid-boss dialog is one for every pilot: Mivo's portrait alone, her
// name card as she speaks first, no boss music (the stage theme plays on),
// and a reply belongs to no portrait, so it reads for whoever flies and sets
// Mivo back while it shows.
TEST_F(StageDialogTest, TheStageFiveMidBossDialogReadsForEveryPilotWithMivosPortraitAlone) {
  const auto name = DialogProfileLocator::GetMidBossBeginDialogName(5, PlayerCharacter::Velda);
  ASSERT_TRUE(name);
  auto profile = DialogProfileLocator::LoadMidBossBeginDialog(5, PlayerCharacter::Wenla, false);
  ASSERT_NE(profile, nullptr) << *name;
  ASSERT_EQ(profile->characterTemplates.size(), 1u);
  EXPECT_EQ(profile->characterTemplates[0].Path(), "Prefabs/Dialog/Mivo");
  ASSERT_GE(profile->dialogDatas.size(), 3u);
  ExpectFitsTheBox(*name, *profile);
  EXPECT_EQ(profile->dialogDatas[0].characterName, "Mivo");
  EXPECT_TRUE(Fires(profile->dialogDatas[0], DialogEventType::ShowBossName));
  for (const DialogData& d : profile->dialogDatas) {
    EXPECT_FALSE(Fires(d, DialogEventType::PlayBossBGM) || Fires(d, DialogEventType::StopBGM)) << d.content;
    EXPECT_TRUE(d.characterName == "Mivo" || d.characterName.empty()) << d.characterName << ": " << d.content;
  }
  std::vector<std::string> undrawn;
  ExpectFacesShown(*name, profile, "Mivo", 1, undrawn);
  SkipIfUndrawn(undrawn);
}

}  // namespace
}  // namespace qv
