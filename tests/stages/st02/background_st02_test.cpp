#include "stages/st02/background_st02.h"

#include <gtest/gtest.h>

#include "engine/testing.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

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
  flight_checks::ExpectSeamlessDarkLoopOnGl<BgCtrl_St02>("BG_St02", "qv_bg_st02.png");
}

}  // namespace
}  // namespace qv
