// The title's pictures while a run plays: hiding the title lets their GL
// textures and CPU copies go, and showing it again draws the same screen from
// the files read again; what only a later screen shows waits for it. The pictures go to $QV_UI_SHOTS (else the
// temporary folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "tests/engine/gl_test_support.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

// Every texture a picture of the title shows, hidden screens included.
std::set<std::shared_ptr<eng::Texture>> TitleTextures(Qvn_Panel_MainMenu* title) {
  std::vector<eng::Image*> images;
  title->GetGameObject()->GetComponentsInChildren(images, true);
  std::set<std::shared_ptr<eng::Texture>> out;
  for (const eng::Image* img : images)
    if (const auto& s = img->GetSprite(); s && s->GetTexture()) out.insert(s->GetTexture());
  return out;
}

// How many channel values of two same-sized pictures differ by more than 2.
std::size_t Differences(const eng::Texture& a, const eng::Texture& b) {
  const auto& pa = a.Pixels();
  const auto& pb = b.Pixels();
  if (pa.size() != pb.size()) return pa.size() + pb.size();
  std::size_t n = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) n += std::abs(int(pa[i]) - int(pb[i])) > 2;
  return n;
}

class TitleTexturesTest : public TempDataRoot {};

TEST_F(TitleTexturesTest, HidingTheTitleLetsItsTexturesGoAndShowingItAgainDrawsTheSameScreen) {
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  InputSettings::inputSource = InputSourceType::Keyboard;
  {
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(1080, 1920);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    Qvn_Panel_MainMenu* title = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) { title = BuildTitlePanels(root.titleLayer); });
    // What the title's first showing does not draw holds no copy from the start.
    const auto& setupBg = title->mainMenuBg->bgImage->GetSprite();
    ASSERT_TRUE(setupBg);
    EXPECT_TRUE(setupBg->GetTexture()->PixelsDropped());
    engine.Frame();
    ui.manager->ShowPanel(title);
    engine.Frames(180);
    EXPECT_EQ(setupBg->GetTexture()->Gpu(), nullptr);
    auto first = ReadScreen();
    ASSERT_TRUE(first);

    const auto textures = TitleTextures(title);
    std::set<std::string> drawn;
    for (const auto& t : textures)
      if (t->Gpu()) drawn.insert(t->Name());
    EXPECT_TRUE(drawn.count("title_bg")) << "the title's background is on the GPU while it shows";
    EXPECT_GE(drawn.size(), 3u);

    // As a run start does.
    ui.manager->HidePanel(title);
    for (const auto& t : textures) {
      EXPECT_EQ(t->Gpu(), nullptr) << t->Name() << " keeps its GL texture while the title is hidden";
      EXPECT_TRUE(t->PixelsDropped()) << t->Name() << " keeps its CPU copy while the title is hidden";
    }
    engine.Frames(30);

    // As a return to the title does.
    ui.manager->ShowPanel(title);
    engine.Frames(180);
    auto again = ReadScreen();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->SavePng(ShotPath("qv_title_shown_again.png")));
    for (const auto& t : textures)
      if (drawn.count(t->Name())) {
        EXPECT_NE(t->Gpu(), nullptr) << t->Name() << " is not drawn again";
      }
    EXPECT_LT(Differences(*first, *again), first->Pixels().size() / 1000) << "the title looks as it did";

    title->Hide();
    eng::TweenManager::KillAll();
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
}

}  // namespace
}  // namespace qv
