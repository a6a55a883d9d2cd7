#include "presentation/ed_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/profiles.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/ui/utf8.h"
#include "presentation/bgm_player.h"
#include "sound_test_support.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"

namespace qv {
namespace {

struct QueuedSounds : SoundEffectQueue {
  void QueueSE(std::string_view name) override { queued.emplace_back(name); }
  void PlaySEImmediate(std::string_view) override {}
  std::vector<std::string> queued;
};

void LoadEndingScene(eng::EngineTestScope& engine) {
  eng::SceneManager::RegisterBuilder("ED", BuildEndingScene);
  eng::SceneManager::LoadScene("ED", eng::LoadSceneMode::Single);
  engine.Frame();
}

EDData Page(std::vector<EDContent> lines, const std::string& image = "") {
  EDData d;
  if (!image.empty()) d.image = eng::ResourceRef<eng::Texture>(image);
  d.contents = std::move(lines);
  return d;
}

std::shared_ptr<EDProfile> Profile(std::vector<EDData> pages) {
  auto p = std::make_shared<EDProfile>();
  p->edDatas = std::move(pages);
  return p;
}

class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundEffects::Install(&sounds);
    MenuInput::keyZ.Clear();
    LoadEndingScene(engine);
    ed = EDController::GetInstance();
    ASSERT_NE(ed, nullptr);
    box = ed->textBox.Get();
    ASSERT_NE(box, nullptr);
  }
  void TearDown() override {
    SoundEffects::Uninstall(&sounds);
    MenuInput::keyZ.Clear();
  }
  // One rendered frame, with Z going down on it or not.
  void Frame(bool z = false) {
    MenuInput::keyZ.Latch(z);
    engine.Frame();
    MenuInput::keyZ.Latch(false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::string Content() const { return box->lb_content->GetText(); }
  std::string ContentOnly() const { return box->lb_contentOnly->GetText(); }

  eng::EngineTestScope engine;
  QueuedSounds sounds;
  EDController* ed = nullptr;
  EDTextBox* box = nullptr;
};

TEST_F(EndingTest, ANamedLineShowsTheNameAndTypesItsBracketedTextAUnitEvery32Milliseconds) {
  ed->PlayED(Profile({Page({{"X", "abc"}})}), nullptr);
  EXPECT_EQ(ed->State(), EDController::EDState::Texting);
  EXPECT_EQ(box->Layout(), EDTextBox::TextLayout::NameAndContent);
  EXPECT_EQ(box->lb_name->GetText(), "X\uFF1A");
  EXPECT_TRUE(box->lb_name->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(box->lb_contentOnly->GetGameObject()->ActiveSelf());
  EXPECT_EQ(box->Typed().Full(),
            "\u300C"
            "abc"
            "\u300D");
  EXPECT_EQ(Content(), "\u300C");
  // Typing runs on the frame time: half a unit's time types nothing.
  box->Tick(0.016f);
  EXPECT_EQ(Content(), "\u300C");
  box->Tick(0.016f);
  EXPECT_EQ(Content(),
            "\u300C"
            "a");
  // A long frame types one unit only; the time beyond a unit carries on.
  box->Tick(0.05f);
  EXPECT_EQ(Content(),
            "\u300C"
            "ab");
  box->Tick(0.016f);
  EXPECT_EQ(Content(),
            "\u300C"
            "abc");
  // Five characters in all, the last at 4 x 0.032 s.
  EDTextBox& fresh = *box;
  fresh.SetText("X", "abc");
  for (int i = 0; i < 3; ++i) fresh.Tick(0.032f);
  EXPECT_TRUE(fresh.IsTyping());
  fresh.Tick(0.032f);
  EXPECT_EQ(Content(),
            "\u300C"
            "abc"
            "\u300D");
  EXPECT_FALSE(fresh.IsTyping());
}

TEST_F(EndingTest, ALineWithoutANameIsTheTextAloneWithNoBreakSpaces) {
  ed->PlayED(Profile({Page({{"", "a b"}})}), nullptr);
  EXPECT_EQ(box->Layout(), EDTextBox::TextLayout::ContentOnly);
  EXPECT_FALSE(box->lb_name->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(box->lb_content->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(box->lb_contentOnly->GetGameObject()->ActiveSelf());
  EXPECT_EQ(box->Typed().Full(), "a\u00A0b");
  box->CompleteText();
  EXPECT_EQ(ContentOnly(), "a\u00A0b");
}

// Z completes a line being typed; the next Z goes on with a sound; Z on the
// last line ends the ending 60 frames later, and the end action runs once.
TEST_F(EndingTest, ZCompletesThenAdvancesAndTheLastLineEndsSixtyFramesLater) {
  int ended = 0;
  ed->PlayED(Profile({Page({{"Velda", "a-line-typed-for-a-while"}, {"", "two"}}), Page({{"", "three"}})}),
             [&] { ++ended; });
  Frame();
  ASSERT_EQ(ed->State(), EDController::EDState::Texting);
  Frame(true);
  EXPECT_EQ(Content(),
            "\u300C"
            "a-line-typed-for-a-while"
            "\u300D");
  EXPECT_EQ(ed->LineIndex(), 0);
  EXPECT_TRUE(sounds.queued.empty());
  Frame();
  EXPECT_EQ(ed->State(), EDController::EDState::TextFinish);
  Frame(true);
  EXPECT_EQ(ed->LineIndex(), 1);
  EXPECT_EQ(sounds.queued, std::vector<std::string>{"se_plst00"});
  // Lines never advance by themselves.
  Frames(600);
  EXPECT_EQ(ed->LineIndex(), 1);
  EXPECT_EQ(ed->State(), EDController::EDState::TextFinish);
  Frame(true);
  EXPECT_EQ(ed->PageIndex(), 1);
  EXPECT_EQ(ed->LineIndex(), 0);
  Frames(10);
  Frame(true);
  EXPECT_EQ(ed->State(), EDController::EDState::WaitEnd);
  EXPECT_EQ(sounds.queued.size(), 2u);  // the end makes no sound
  // A second ending is refused while this one runs.
  ed->PlayED(Profile({Page({{"", "other"}})}), [&] { ended += 100; });
  EXPECT_EQ(ed->State(), EDController::EDState::WaitEnd);
  Frames(58);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(ed->root->ActiveSelf());
  Frame();
  EXPECT_EQ(ended, 0);
  Frame();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(ed->State(), EDController::EDState::None);
  EXPECT_FALSE(ed->root->ActiveSelf());
  EXPECT_FALSE(box->IsShowing());
  Frames(5);
  EXPECT_EQ(ended, 1);
}

// A page with a picture and one empty line: the picture alone, waiting for Z;
// a later page without a picture keeps it.
TEST_F(EndingTest, APictureWithAnEmptyLineShowsOnlyThePictureAndWaitsForZ) {
  ed->PlayED(Profile({Page({{"", ""}}, "Sprites/EDs/ed_velda"), Page({{"", "after"}})}), nullptr);
  ASSERT_NE(ed->bgImg->GetTexture(), nullptr);
  EXPECT_EQ(ed->bgImg->GetColor(), eng::Color::White());
  EXPECT_FALSE(box->IsShowing());
  Frames(120);
  EXPECT_EQ(ed->State(), EDController::EDState::TextFinish);
  EXPECT_EQ(ed->PageIndex(), 0);
  const auto picture = ed->bgImg->GetTexture();
  Frame(true);
  EXPECT_EQ(ed->PageIndex(), 1);
  EXPECT_TRUE(box->IsShowing());
  EXPECT_EQ(ed->bgImg->GetTexture(), picture);
}

TEST_F(EndingTest, AProfileWithoutPagesOrWithoutLinesStartsNothing) {
  int ended = 0;
  ed->PlayED(Profile({}), [&] { ++ended; });
  EXPECT_FALSE(ed->root->ActiveSelf());
  ed->PlayED(nullptr, [&] { ++ended; });
  EXPECT_EQ(ed->State(), EDController::EDState::None);
  // A first page without lines shows the display and stays there.
  ed->PlayED(Profile({Page({})}), [&] { ++ended; });
  EXPECT_TRUE(ed->root->ActiveSelf());
  EXPECT_EQ(ed->State(), EDController::EDState::None);
  EXPECT_FALSE(box->IsShowing());
  Frames(120);
  EXPECT_EQ(ended, 0);
}

// The four endings as written: each loads, starts on a picture, every
// picture it names is drawn, and every line fits its box as the box shows it
// (the name's line, the bracketed text or the text alone), none wrapping.
TEST_F(EndingTest, EachCharactersEndingLoadsWithItsPicturesAndEveryLineFitsTheBox) {
  const PlayerCharacter pilots[] = {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                    PlayerCharacter::Wenla};
  RegisterProfileTypes();
  for (PlayerCharacter c : pilots) {
    const std::string path = EDProfileLocator::GetResourcePath(c);
    auto profile = eng::Resources::Load<EDProfile>(path);
    ASSERT_NE(profile, nullptr) << path;
    ASSERT_GE(profile->edDatas.size(), 2u) << path;
    EXPECT_FALSE(profile->edDatas.front().image.Empty()) << path << ": the first page has no picture";
    bool named = false, alone = false, pictureOnly = false;
    for (std::size_t i = 0; i < profile->edDatas.size(); ++i) {
      const EDData& page = profile->edDatas[i];
      if (!page.image.Empty()) {
        EXPECT_NE(page.image.Get(), nullptr) << path << " page " << i << ": no picture drawn";
      }
      ASSERT_FALSE(page.contents.empty()) << path << " page " << i;
      for (const EDContent& line : page.contents) {
        if (line.text.empty()) {
          pictureOnly = pictureOnly || !page.image.Empty();
          continue;
        }
        box->Show();
        box->SetText(line.name, line.text);
        box->CompleteText();
        eng::Text* label = line.name.empty() ? box->lb_contentOnly.Get() : box->lb_content.Get();
        const std::string shown = label->GetText();
        const int breaks = int(std::count(shown.begin(), shown.end(), '\n'));
        const eng::TextLayout& layout = label->Layout();
        EXPECT_EQ(layout.totalLines, breaks + 1) << path << ": a line wraps: " << line.text;
        EXPECT_LE(layout.preferredHeight, label->GetRectTransform()->GetRect().height)
            << path << ": runs out of the box: " << line.text;
        (line.name.empty() ? alone : named) = true;
      }
    }
    // Every kind of page the display has: a speaker's line, narration, a picture alone.
    EXPECT_TRUE(named && alone && pictureOnly) << path;
  }
}

// The ending's music starts with its first line and fades out over a second
// at the close.
TEST(EndingMusic, StartsWithTheFirstLineAndFadesOutOverASecondAtTheClose) {
  SoundRig rig;
  LoadEndingScene(rig.engine);
  ScratchAssets assets;
  assets.Music("ending", 5.0);
  EDController* ed = EDController::GetInstance();
  ASSERT_NE(ed, nullptr);
  eng::GameObject* go = eng::GameObject::Create("EDBGM");
  go->AddComponent<eng::AudioSource>()->SetPlayOnAwake(false);
  auto* player = go->AddComponent<BGMPlayer>();
  auto* ctrl = go->AddComponent<BGMPlayerCtrl>();
  ctrl->clip = eng::ResourceRef<eng::AudioClip>(SoundMgr::GetMusicPath("ending"));
  ed->bgmCtrl = ctrl;
  rig.engine.Frame();
  ed->PlayED(Profile({Page({{"", "x"}})}), nullptr);
  rig.engine.Frame();
  EXPECT_TRUE(player->IsPlayingName("ending"));
  ed->Close();
  EXPECT_EQ(player->GetFadeState(), BGMPlayer::FadeState::FadeOut);
  rig.engine.Frames(30);
  EXPECT_TRUE(player->IsPlaying());
  rig.engine.Frames(32);
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace qv
