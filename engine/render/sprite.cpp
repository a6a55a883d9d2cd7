/*
 * Turns a JSON sprite sheet and its PNG into sprites that share one texture. Load reads the file
 * and passes its text to LoadFromText, which finds the texture name, gets the picture and hands
 * both to Parse. The text is parsed twice, since Parse can also run alone on a caller's texture
 * and needs that texture's size to check the rects. A sheet that can't be read gives null, while a
 * broken entry is only skipped.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace eng {

namespace {

// A sheet read again while sprites of its first reading are still drawn
// (the resource cache let the sheet go, not its sprites) takes their texture
// instead of decoding a second copy of the picture. Only the same sheet over
// the same file, unchanged in size and time, shares. Any loader thread.
class SheetTextures {
 public:
  static SheetTextures& Get() {
    static auto* shared = new SheetTextures;  // loader threads may outlive statics
    return *shared;
  }
  // Size and time are read before decoding: if the file changes in between, the stored stamp is
  // the old one and the next Load decodes again. When either can't be read, the cache is neither
  // used nor filled, but the PNG is still tried.
  std::shared_ptr<Texture> Load(const std::string& sheet, const std::string& file) {
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto time = std::filesystem::last_write_time(file, timeError);
    const bool known = !sizeError && !timeError;
    // Parse may set a point filter on the texture itself, so two sheets over one PNG need separate
    // textures. The newline keeps the two paths apart.
    const std::string key = sheet + '\n' + file;
    if (known) {
      std::lock_guard lock(mutex_);
      auto it = entries_.find(key);
      if (it != entries_.end() && it->second.size == size && it->second.time == time)
        if (auto alive = it->second.texture.lock()) return alive;
    }
    // The lock is released while decoding, so other loader threads aren't held up.
    auto texture = Texture::LoadPng(file);
    if (texture && known) {
      std::lock_guard lock(mutex_);
      entries_[key] = {texture, size, time};
    }
    return texture;
  }

 private:
  struct Entry {
    // Weak, so this table doesn't keep a picture in memory; once its last owner is gone, lock()
    // gives null and Load decodes anew.
    std::weak_ptr<Texture> texture;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f) {
  // A 64x32 rect at 32 pixels per unit with pivot (0.5, 0) has size (2, 1), so the corners are
  // (-1, 0) and (1, 1).
  const Vec2 size = Size();
  localMin_ = -pivot_ * size;
  localMax_ = localMin_ + size;
  if (texture_) {
    const Vec2 texel = texture_->TexelSize();
    uvMin_ = {rect_.x * texel.x, rect_.y * texel.y};
    uvMax_ = {rect_.XMax() * texel.x, rect_.YMax() * texel.y};
  } else {
    uvMin_ = {0, 0};
    uvMax_ = {1, 1};
  }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return nullptr;
  Rect r{0, 0, float(texture->Width()), float(texture->Height())};
  // Size and name are read before the move: inside one call expression, texture could be emptied
  // first.
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::string& jsonPath) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) {
    Log::Error("SpriteSheet: Load(): cannot open {0}", jsonPath);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::filesystem::path p(jsonPath);
  // "art/ui.json" gives folder "art" and sheet name "ui".
  return LoadFromText(text.str(), p.parent_path().string(), p.stem().string());
}

std::shared_ptr<SpriteSheet> SpriteSheet::LoadFromText(const std::string& jsonText, const std::string& folder,
                                                       const std::string& sheetName) {
  std::string textureFile;
  try {
    auto doc = nlohmann::json::parse(jsonText);
    if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string()) {
      Log::Error("SpriteSheet: Load(): {0} names no texture", sheetName);
      return nullptr;
    }
    textureFile = doc["texture"].get<std::string>();
  } catch (const nlohmann::json::exception& e) {
    Log::Error("SpriteSheet: Load(): {0} is not valid JSON: {1}", sheetName, e.what());
    return nullptr;
  }
  // The texture must sit beside the sheet: no absolute paths, no climbing out.
  std::filesystem::path rel(textureFile);
  // An empty name is refused too. On Windows "C:a.png" isn't absolute but has a root name. A ".."
  // part is refused wherever it stands, even in "a/../b.png".
  if (rel.empty() || rel.is_absolute() || rel.has_root_name() ||
      std::any_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; })) {
    Log::Error("SpriteSheet: Load(): {0}: texture path {1} leaves the sheet's folder", sheetName, textureFile);
    return nullptr;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / rel;
  auto texture = SheetTextures::Get().Load((std::filesystem::path(folder) / sheetName).string(), file.string());
  if (!texture) return nullptr;
  return Parse(jsonText, std::move(texture), sheetName);
}

std::shared_ptr<SpriteSheet> SpriteSheet::Parse(const std::string& jsonText, std::shared_ptr<Texture> texture,
                                                const std::string& sheetName) {
  if (!texture) {
    Log::Error("SpriteSheet: Parse(): {0} has no texture", sheetName);
    return nullptr;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("SpriteSheet: Parse(): {0} is not valid JSON: {1}", sheetName, e.what());
    return nullptr;
  }
  // An empty list is accepted and gives a sheet without sprites.
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    Log::Error("SpriteSheet: Parse(): {0} has no sprite list", sheetName);
    return nullptr;
  }
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->name_ = sheetName;
  sheet->texture_ = texture;
  // Read by hand: the library's typed lookups throw on a wrong type.
  float sheetPpu = 1.0f;
  if (doc.contains("pixelsPerUnit")) {
    if (doc["pixelsPerUnit"].is_number() && doc["pixelsPerUnit"].get<float>() > 0)
      sheetPpu = doc["pixelsPerUnit"].get<float>();
    else
      Log::Warn("SpriteSheet: Parse(): {0}: pixelsPerUnit is not a positive number; 1 is used", sheetName);
  }
  // The filter belongs to the texture, so "point" applies to everything drawn with it; other text
  // leaves the filter as it was.
  if (doc.contains("filter")) {
    if (!doc["filter"].is_string())
      Log::Warn("SpriteSheet: Parse(): {0}: filter is not a text; bilinear is used", sheetName);
    else if (doc["filter"].get<std::string>() == "point")
      texture->SetFilter(FilterMode::Point);
  }

  const float texW = float(texture->Width()), texH = float(texture->Height());
  int index = -1;
  for (const auto& entry : doc["sprites"]) {
    // Counts skipped entries too, so the logged number is the entry's zero-based place in the
    // file.
    ++index;
    // Shape and type are checked first, so the get<float>() calls below don't throw.
    auto numbers = [](const nlohmann::json& j, std::size_t n) {
      return j.is_array() && j.size() == n &&
             std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_number(); });
    };
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty() || !entry.contains("rect") || !numbers(entry["rect"], 4)) {
      Log::Error("SpriteSheet: Parse(): {0}: sprite {1} needs a name and a rect [x, y, w, h]; skipped", sheetName,
                 index);
      continue;
    }
    const std::string name = entry["name"].get<std::string>();
    const auto& r = entry["rect"];
    // yTop is measured from the top: in a texture 256 pixels high, yTop 10 and h 32 become the
    // bottom-based y 256 - 10 - 32 = 214.
    const float x = r[0].get<float>(), yTop = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
    // Touching the edge is allowed: x 224 with w 32 fits a texture 256 wide, w 33 doesn't.
    if (!(w > 0) || !(h > 0) || x < 0 || yTop < 0 || x + w > texW || yTop + h > texH) {
      Log::Error("SpriteSheet: Parse(): {0}: sprite {1} rect lies outside the {2}x{3} texture; skipped", sheetName,
                 name, texture->Width(), texture->Height());
      continue;
    }
    Vec2 pivot{0.5f, 0.5f};
    if (entry.contains("pivot")) {
      if (numbers(entry["pivot"], 2)) {
        pivot = {entry["pivot"][0].get<float>(), entry["pivot"][1].get<float>()};
      } else {
        Log::Warn("SpriteSheet: Parse(): {0}: sprite {1} has a malformed pivot; centred", sheetName, name);
      }
    }
    float ppu = sheetPpu;
    if (entry.contains("pixelsPerUnit") && entry["pixelsPerUnit"].is_number() &&
        entry["pixelsPerUnit"].get<float>() > 0) {
      ppu = entry["pixelsPerUnit"].get<float>();
    }
    // Only kept sprites count: if the first "a" was skipped for a bad rect, a later "a" is taken.
    if (sheet->Find(name)) {
      Log::Error("SpriteSheet: Parse(): {0}: the same sprite name twice: {1}; the first stays", sheetName, name);
      continue;
    }
    // Files count rows from the top; sprites from the bottom.
    Rect rect{x, texH - yTop - h, w, h};
    // Must come before the push: size() is then the slot this sprite is about to get, so the third
    // kept sprite maps to 2.
    sheet->index_.emplace(name, sheet->sprites_.size());
    sheet->sprites_.push_back(std::make_shared<Sprite>(name, texture, rect, pivot, ppu));
  }
  return sheet;
}

std::shared_ptr<Sprite> SpriteSheet::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : sprites_[it->second];
}

}  // namespace eng
