/*
 * Loads animation assets by path through the resource system, first from JSON files written to a
 * temporary root and then from the placeholder assets. The fixture sets the root before the test
 * body starts the engine, so a test writes its files, loads them by path without the extension,
 * and looks at the object and the log. The placeholder tests use no fixture and set no root of
 * their own.
 */
#include "engine/anim/anim_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_clip.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/testing.h"

namespace {

namespace fs = std::filesystem;

class AnimResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    static int n = 0;
    root_ = fs::temp_directory_path() / ("qv_anim_res_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::create_directories(root_ / "Anim");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // Loaded assets are cached by path, so the cache is emptied along with the root. Otherwise an
    // asset from this directory could answer a later load of the same path.
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_;
};

TEST_F(AnimResourcesTest, ControllersAndClipsLoadByPathOnceTheEngineStarts) {
  // As a local of the test body, the engine scope ends before TearDown runs, so the engine is gone
  // when the root and its files are removed.
  eng::EngineTestScope engine;
  Write("Anim/Circle/sc_circle.json", R"({"$type": "AnimatorController", "states": [
      {"name": "start", "curves": [{"property": "localScale.x", "keys": [[0, 0], [0.4, 1]]}]}]})");
  auto c = eng::Resources::Load<eng::AnimatorController>("Anim/Circle/sc_circle");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "Anim/Circle/sc_circle");
  // The state gives no length of its own, so it takes the time of its last key, 0.4.
  EXPECT_FLOAT_EQ(c->layers[0].states[0].length, 0.4f);
  EXPECT_EQ(eng::Resources::Load<eng::AnimatorController>("Anim/Circle/sc_circle"), c);  // cached
}

TEST_F(AnimResourcesTest, BrokenAssetsGiveNullAndOneLineNamingThePath) {
  eng::EngineTestScope engine;
  Write("Anim/bad.json", R"({"$type": "AnimatorController", "states": [{"name": "a", "speed": "fast"}]})");
  Write("Anim/bad_clip.json", R"({"$type": "SpriteAnimationClip", "sheet": "Sprites/none", "frames": ["a"]})");
  Write("Anim/uses_bad_clip.json",
        R"({"$type": "AnimatorController", "states": [{"name": "a", "clip": "Anim/bad_clip", "length": 1}]})");
  // The capture has to exist before the first load, because the loads write the lines checked
  // below.
  eng::LogCapture log;
  EXPECT_EQ(eng::Resources::Load<eng::AnimatorController>("Anim/bad"), nullptr);
  EXPECT_TRUE(log.Contains("Anim/bad: states[0].speed: expected number"));
  EXPECT_EQ(eng::Resources::Load<eng::SpriteAnimationClip>("Anim/bad_clip"), nullptr);
  EXPECT_TRUE(log.Contains("Anim/bad_clip: frames[0]: no sprite \"a\" in Sprites/none"));
  // A state whose clip does not load still plays, without a sprite.
  auto c = eng::Resources::Load<eng::AnimatorController>("Anim/uses_bad_clip");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->layers[0].states[0].clip, nullptr);
  EXPECT_TRUE(log.Contains("\"Anim/bad_clip\" did not load"));
}

}  // namespace

namespace {

// The placeholder controllers in assets/ carry every state the game's
// templates play by name.
TEST(PlaceholderControllers, HaveTheStatesTheGamePlays) {
  eng::EngineTestScope engine;
  struct Case {
    const char* path;
    std::vector<const char*> states;
  } cases[] = {
      {"Anim/Placeholder/boss",
       {"idle", "move_begin", "move_stay", "move_end", "attack_begin", "attack_stay", "attack_end"}},
      {"Anim/Placeholder/plane",
       {"idle", "move_left_begin", "move_left_stay", "move_left_end", "move_right_begin", "move_right_stay",
        "move_right_end", "move_left_end_to_right_begin", "move_right_end_to_left_begin"}},
      {"Anim/Placeholder/enemy", {"normal", "move_right_begin"}},
      {"Anim/Placeholder/sc_circle", {"start"}},
  };
  eng::LogCapture log(eng::LogLevel::Warning);
  for (const auto& c : cases) {
    auto controller = eng::Resources::Load<eng::AnimatorController>(c.path);
    ASSERT_NE(controller, nullptr) << c.path;
    for (const char* s : c.states) {
      const int i = controller->layers[0].Find(s);
      // Find gives a negative index for an unknown name, which the cast below would turn into a
      // huge one. The assertion has to stop the test first.
      ASSERT_GE(i, 0) << c.path << " lacks " << s;
      const auto& state = controller->layers[0].states[static_cast<std::size_t>(i)];
      // A state may have no clip, so only those with one are asked for frames.
      if (state.clip) {
        EXPECT_FALSE(state.clip->frames.empty());
      }
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

namespace {

TEST(PlaceholderControllers, ClipsTakeTheirFramesFromTheSheet) {
  eng::EngineTestScope engine;
  auto plane = eng::Resources::Load<eng::AnimatorController>("Anim/Placeholder/plane");
  ASSERT_NE(plane, nullptr);
  const auto& idle = plane->layers[0].states[static_cast<std::size_t>(plane->layers[0].Find("idle"))];
  ASSERT_NE(idle.clip, nullptr);
  auto sheet = eng::Resources::Load<eng::SpriteSheet>("Sprites/placeholder_generic");
  ASSERT_NE(sheet, nullptr);
  // Compares pointers, not names: a clip that made its own copy of the sprite would fail here.
  EXPECT_EQ(idle.clip->frames[0], sheet->Find("plane"));  // the sheet's own sprite, shared
}

}  // namespace
