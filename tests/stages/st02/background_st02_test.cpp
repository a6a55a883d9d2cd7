#include "stages/st02/background_st02.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/st02/flight_background_checks.h"

namespace qv {
namespace {

TEST(BackgroundScenes, StageTwoLoadsItsOwnScriptAndLayersAndFliesOnceStarted) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St02* script = flight_checks::Load<BgCtrl_St02>(engine, "BG_St02");
  ASSERT_NE(script, nullptr);
  flight_checks::ExpectFliesOnceStarted(engine, *script, rig);
  // The crowns, the mist and the haze draw in the ground's one pass; the
  // mist drifts.
  flight_checks::ExpectStackedGround(
      engine, "St02", {{"_MainTex", "ground"}, {"_CanopyTex", "canopy"}, {"_MistTex", "mist"}, {"_FogTex", "fog"}},
      {"_MistTex"});
}

TEST(BackgroundScenes, StageTwosLoopIsSeamlessAndItsFrameStaysDarkUnderTheBullets) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  {
    eng::EngineTestScope engine;
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    BackgroundRig rig(384.0f, 448.0f);
    if (BgCtrl_St02* script = flight_checks::Load<BgCtrl_St02>(engine, "BG_St02"))
      flight_checks::ExpectSeamlessDarkLoop(engine, *script, rig, "qv_bg_st02.png");
    eng::Renderer::Instance().SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace qv
