/*
 * Keeps the player's preferences as an in-memory map of ints and strings, backed by one JSON file.
 * The first access loads the file, and later reads and changes touch only memory until Save writes
 * the map back. Every public call that uses the map holds one mutex throughout. A file that is
 * damaged, too large or partly unusable is kept under another name before the game carries on with
 * what could be read.
 */
#include "engine/prefs.h"

#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/files.h"
#include "engine/log.h"

namespace eng {
namespace {

using Value = std::variant<int, std::string>;

struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  // True when the map has changes the file lacks; Save does nothing without it.
  bool dirty = false;
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
  static PrefsState s;
  return s;
}

// Keeps a copy of a file we could not fully use next to it: the first as
// "PlayerPrefs.json.bad", later ones as "PlayerPrefs.json.2.bad" and up, so a
// second damaged file never replaces the first. A copy already kept is not
// made again. Returns the name it is kept as, empty (logged) when it cannot be.
std::string SetAside(const std::string& path, bool move) {
  namespace fs = std::filesystem;
  const std::string suffix(PlayerPrefs::kDamagedSuffix);
  // Only a copy compares contents; a moved file may be far too big to read.
  const auto content = move ? std::nullopt : Files::ReadText(path);
  std::string bad;
  // Stops at the first free name. With the first copy present and different, n = 2 gives
  // "PlayerPrefs.json.2.bad".
  for (int n = 1; n <= 10000; ++n) {
    std::string candidate = n == 1 ? path + suffix : path + "." + std::to_string(n) + suffix;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) {
      bad = std::move(candidate);
      break;
    }
    // The size is compared first, so only a copy of equal length is read. Thanks to this match,
    // loading the same partly bad file on every start adds no further copies.
    if (content && fs::file_size(candidate, ec) == content->size() && !ec && Files::ReadText(candidate) == content)
      return candidate;
  }
  std::error_code ec;
  if (bad.empty())
    ec = std::make_error_code(std::errc::file_exists);
  else if (move)
    fs::rename(path, bad, ec);
  else
    fs::copy_file(path, bad, ec);
  // An empty result has been logged here already, which is why callers log only when they get a
  // name.
  if (!ec) return bad;
  Log::Error("PlayerPrefs: cannot keep the damaged file {0} aside: {1}", path, ec.message());
  return {};
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The caller must hold s.mutex. Each early return leaves the map empty, so reads fall back to
// their defaults.
void LoadLocked(PrefsState& s) {
  // Set before anything can fail, so a bad file is tried and reported once, not on every access.
  s.loaded = true;
  s.dirty = false;
  s.values.clear();
  std::string path = PlayerPrefs::FilePath();
  if (!Files::FileExists(path)) return;
  std::error_code sizeEc;
  // On error file_size returns the largest possible value, which would pass as too big; sizeEc
  // rules that out.
  if (std::filesystem::file_size(path, sizeEc) > PlayerPrefs::kMaxFileBytes && !sizeEc) {
    // Far more than any preferences we write: damage, kept for the player.
    std::string kept = SetAside(path, true);
    if (!kept.empty())
      Log::Error("PlayerPrefs: {0} is larger than the {1} bytes allowed, kept as {2}; starting with defaults", path,
                 PlayerPrefs::kMaxFileBytes, FileName(kept));
    return;
  }
  std::string why;
  auto bytes = Files::ReadBytesCapped(path, PlayerPrefs::kMaxFileBytes, &why);
  if (!bytes) {
    Log::Error("PlayerPrefs: cannot read {0} ({1}); starting with defaults", path, why);
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());

  // With exceptions off, a syntax error yields a discarded value. Valid JSON that is not an
  // object, such as a list, counts as damage too.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::string kept = SetAside(path, true);
    if (!kept.empty())
      Log::Error("PlayerPrefs: damaged file {0}, kept as {1}; starting with defaults", path, FileName(kept));
    return;
  }

  int skipped = 0;
  for (auto& [key, v] : doc.items()) {
    if (v.is_string()) {
      s.values.emplace(key, v.get<std::string>());
    } else if (v.is_number_integer() && !v.is_number_unsigned()) {
      // The parser stores negative whole numbers as signed and the others as unsigned, so -5 is
      // handled here and 42 in the next branch. 3000000000 does not fit an int and is skipped, as
      // are 1.5, true and null.
      auto n = v.get<long long>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        s.values.emplace(key, static_cast<int>(n));
      else
        ++skipped;
    } else if (v.is_number_unsigned() && v.get<unsigned long long>() <= std::numeric_limits<int>::max()) {
      s.values.emplace(key, static_cast<int>(v.get<unsigned long long>()));
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    // Copied, not moved, because the good entries stay in use. The next Save that writes drops the
    // skipped ones from the file, leaving them only in the copy.
    std::string kept = SetAside(path, false);
    if (!kept.empty())
      Log::Error("PlayerPrefs: {0} unusable entries in {1} ignored, file copied to {2}", skipped, path, FileName(kept));
  }
}

// The lock is handed back through the parameter so that it lives in the caller and guards the
// returned state for the whole call.
PrefsState& Loaded(std::unique_lock<std::mutex>& lock) {
  PrefsState& s = State();
  lock = std::unique_lock(s.mutex);
  if (!s.loaded) LoadLocked(s);
  return s;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Files::DataRoot() + "/" + std::string(kFileName); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  // Types are not converted: a key holding the string "7" gives defaultValue here.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  if (auto* str = std::get_if<std::string>(&it->second)) return *str;
  return std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  // Setting the same value again leaves dirty alone, so Save need not write. The type counts as
  // well: the int 5 replaces the string "5".
  if (it != s.values.end() && it->second == Value(value)) return;
  s.values.insert_or_assign(std::string(key), value);
  s.dirty = true;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == Value(std::string(value))) return;
  s.values.insert_or_assign(std::string(key), std::string(value));
  s.dirty = true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  // With nothing to delete, the file needs no rewrite. Otherwise the old file stays as it is until
  // Save.
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  if (!s.dirty) return true;
  // Starting from an object makes an empty map save as {}. A default json value would save as
  // null, which LoadLocked treats as damage.
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, v] : s.values) {
    if (auto* i = std::get_if<int>(&v))
      doc[key] = *i;
    else
      doc[key] = std::get<std::string>(v);
  }
  // Replace invalid UTF-8 rather than throw: a key typed on some keyboard
  // must never stop the other preferences from being written.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  std::string error;
  if (!Files::WriteText(FilePath(), text, &error)) {
    Log::Error("PlayerPrefs: Save(): {0}", error);
    // dirty stays set, so a later Save tries again.
    return false;
  }
  s.dirty = false;
  return true;
}

// Drops unsaved changes. The file is not read here but on the next access, and Loaded is avoided
// because it could read the file just to discard it.
void PlayerPrefs::Reload() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
}

}  // namespace eng
