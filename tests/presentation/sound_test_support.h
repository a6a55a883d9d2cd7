#pragma once
// A headless engine with a loaded sound manager, and a scratch resource
// folder for music clips and profiles made by the test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/testing.h"
#include "presentation/audio_volumes.h"
#include "presentation/sound_mgr.h"
#include "tools/synth/wav.h"

namespace qv {

// Runs a routine to its end on the engine's frames. Asynchronous loads read
// on worker threads, so the frames leave them real time (up to 10 s).
inline bool RunToEnd(eng::EngineTestScope& engine, eng::Routine routine) {
  eng::RoutineHandle h = eng::Routines::Start(std::move(routine));
  for (int i = 0; i < 10000 && eng::Routines::IsRunning(h); ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !eng::Routines::IsRunning(h);
}

class SoundRig {
 public:
  SoundRig() {
    AudioVolumes::bgmVolume = 1.0f;
    AudioVolumes::soundVolume = 1.0f;
    mgr = eng::GameObject::Create("SoundMgr")->AddComponent<SoundMgr>();
  }
  ~SoundRig() {
    AudioVolumes::bgmVolume = 1.0f;
    AudioVolumes::soundVolume = 1.0f;
  }
  bool Load() { return RunToEnd(engine, mgr->LoadData()); }

  eng::EngineTestScope engine;
  SoundMgr* mgr = nullptr;
};

// A resource folder of its own: silent WAV clips and JSON profiles.
class ScratchAssets {
 public:
  ScratchAssets() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("qv_sound_" + std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    eng::Resources::SetRoot(root_);
  }
  ~ScratchAssets() {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::filesystem::remove_all(root_);
  }
  void Music(const std::string& name, double seconds, int frequency = 44100) {
    std::vector<float> pcm(static_cast<std::size_t>(seconds * frequency), 0.0f);
    synth::WriteBytes(root_ / SoundMgr::GetMusicPath(name + ".wav"), synth::EncodeWav(pcm, 1, frequency));
  }
  void Text(const std::string& path, const std::string& text) { synth::WriteBytes(root_ / path, text); }
  void Profile(const std::string& name, const std::string& fields) {
    Text(std::string(SoundMgr::kProfileFolder) + "/" + name + ".json", "{\"$type\": \"BGMProfile\", " + fields + "}");
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace qv
