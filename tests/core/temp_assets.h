#pragma once
// A headless engine with its own empty resource folder (and the streaming
// folder beside it) for the length of one test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/testing.h"

class TempAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ObjectTemplate::Install();
    static int n = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = std::filesystem::temp_directory_path() /
            ("qv_core_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + "_" + info->name());
    root_ = base_ / "assets";
    std::filesystem::create_directories(root_);
    eng::Resources::SetRoot(root_);
    eng::Resources::Clear();
  }
  void TearDown() override {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  // A file below the resource folder.
  void Write(const std::string& rel, const std::string& bytes) { WriteAt(root_ / rel, bytes); }
  static void WriteAt(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A white picture of that size.
  void WritePng(const std::string& rel, int w, int h) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    eng::Texture("t", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255))
        .SavePng((root_ / rel).string());
  }
  // An object template whose root is named `name`, with optional components.
  void WriteTemplate(const std::string& rel, const std::string& name, const std::string& components = "[]",
                     const std::string& scale = "[1, 1, 1]") {
    Write(rel + ".json", R"({"$type":"ObjectTemplate","root":{"name":")" + name + R"(","scale":)" + scale +
                             R"(,"components":)" + components + "}}");
  }

  // Frames until pred holds, giving worker threads (asynchronous reads)
  // real time to finish; at most about five seconds.
  template <typename Pred>
  bool FramesUntilWorkers(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
      if (pred()) return true;
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  eng::EngineTestScope engine;
  std::filesystem::path base_, root_;
};
