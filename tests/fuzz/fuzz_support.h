#pragma once
// Shared set-up for the fuzz targets: a quiet headless engine, a private
// asset folder, and loading one input as a resource of a given type.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace qvfuzz {

// The target's own folder under the temp directory, made once per process.
inline const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("qv_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "assets");
    return d;
  }();
  return dir;
}

// Headless engine with the given loaders registered; logging off (every bad
// input logs, by design).
inline void EngineOnce() {
  static const bool done = [] {
    eng::Log::SetConsole(false);
    eng::AppConfig config;
    config.headless = true;
    eng::Engine::Init(config);
    eng::Resources::SetRoot(WorkDir() / "assets");
    return true;
  }();
  (void)done;
}

// Once per target (each call site's lambda is its own type).
template <class Install>
void SetUpOnce(Install install) {
  static const bool done = [&] {
    EngineOnce();
    install();
    return true;
  }();
  (void)done;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (size) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The input as the resource at path (written as path + extension); nothing
// stays cached for the next input.
template <class T>
std::shared_ptr<T> LoadAs(const std::string& path, const char* extension, const std::uint8_t* data, std::size_t size) {
  WriteFile(WorkDir() / "assets" / (path + extension), data, size);
  eng::Resources::Unload(path);
  auto object = eng::Resources::Load<T>(path);
  eng::Resources::Unload(path);
  return object;
}

// A property that must hold for every input: abort, so the fuzzer keeps the input.
inline void Require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace qvfuzz
