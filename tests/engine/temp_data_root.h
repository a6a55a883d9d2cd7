#pragma once
// Gives each test its own empty data root below QV_DATA_ROOT (CTest runs the
// cases as parallel processes that would otherwise share one folder).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/prefs.h"

class TempDataRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QV_DATA_ROOT");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "qv_tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root /= std::string(info->test_suite_name()) + "." + info->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    root_ = root.string();
    eng::Files::OverrideDataRoot(root_);
    eng::PlayerPrefs::Reload();
  }
  void TearDown() override {
    eng::PlayerPrefs::Reload();
    eng::Files::OverrideDataRoot({});
    std::filesystem::remove_all(root_);
  }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  std::string root_;
};

// While it lives, every write that grows a file fails (EFBIG), as on a full
// disk: the tests run as root, whom folder permissions do not stop.
class WritesFail {
 public:
  WritesFail() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~WritesFail() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  WritesFail(const WritesFail&) = delete;
  WritesFail& operator=(const WritesFail&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};
