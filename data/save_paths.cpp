/*
 * Joins fixed folder and file names onto the engine's data root, and holds the file helpers behind
 * saves and replays. Folder creation and file moves report failure through the return value and
 * the log, so the caller decides whether to go on.
 */
#include "data/save_paths.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/datetime.h"
#include "engine/files.h"
#include "engine/log.h"

namespace qv {

namespace fs = std::filesystem;

std::string SavePaths::GetDataRoot() { return eng::Files::DataRoot(); }
std::string SavePaths::GetSaveDir() { return GetDataRoot() + std::string(kSaveDirName); }
std::string SavePaths::GetReplayDir() { return GetDataRoot() + std::string(kReplayDirName); }
std::string SavePaths::GetSaveFilePath() { return GetSaveDir() + std::string(kSaveFileName); }
std::string SavePaths::GetReplayFilePath(std::string_view name) {
  return GetReplayDir() + std::string(name) + std::string(kReplayExtension);
}

bool SaveFileUtil::EnsureDirectory(std::string_view path) {
  if (path.empty()) return false;
  if (eng::Files::DirectoryExists(path)) return true;
  if (eng::Files::CreateDirectories(path)) return true;
  eng::Log::Error("SaveFileUtil: cannot create the folder {0}; saved data there cannot be written", path);
  return false;
}

// XOR with one byte undoes itself, which is why Unscramble can call this same loop.
void SaveFileUtil::Scramble(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& b : bytes) b ^= kSaveXorByte;
}

std::optional<std::vector<std::uint8_t>> SaveFileUtil::ReadCapped(const std::string& path, std::size_t maxBytes,
                                                                  std::string* error) {
  return eng::Files::ReadBytesCapped(path, maxBytes, error);
}

void SaveFileUtil::CapUtf8(std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut moves back:
  // with a cap of 256 and a three-byte character at 254, end goes 256, 255, 254 and the whole
  // character goes.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

std::optional<std::string> SaveFileUtil::SetAside(const std::string& path) {
  std::string target = path + std::string(kDamagedSuffix);
  std::error_code ec;
  if (fs::exists(target, ec)) {
    const std::string stamp = eng::DateTime::Now().Format("yyyyMMdd-HHmmss");
    target = fmt::format("{0}.{1}{2}", path, stamp, kDamagedSuffix);
    // The plain stamped name counts as the first, so a second clash within one second gets "-2".
    for (int n = 2; fs::exists(target, ec); ++n) target = fmt::format("{0}.{1}-{2}{3}", path, stamp, n, kDamagedSuffix);
  }
  fs::rename(path, target, ec);
  if (ec) {
    eng::Log::Error("SaveFileUtil: cannot keep the damaged file {0} as {1}: {2}", path, target, ec.message());
    return std::nullopt;
  }
  return target;
}

}  // namespace qv
