/*
 * Plain data records for what the game shows and plays, each list pairing small enum keys with the
 * resource they select. An Info or Data struct is one row and a Set or Collection holds the rows;
 * BulletAssetCollection adds one more level by pointing at whole sets. The records and sets each
 * declare a static Describe over their own type, which is where their fields are listed for the
 * engine. Nothing here checks, sorts or looks up a row; that is left to the code that reads the
 * lists.
 */
#pragma once
// The data assets that name the sprites, object templates and sound clips the
// barrage engine puts on screen. Every list starts empty, so an asset without
// entries loads as empty lists. The loaders (the factories, the sound
// manager) index them; repeated keys are theirs to report.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/fields.h"
#include "engine/render/sprite_ref.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/barrage_types.h"
#include "stg/item_types.h"

namespace qv {

using TemplateRef = eng::ResourceRef<eng::ObjectTemplate>;

struct BulletAssetInfo {
  // Style and colour together form the key. The defaults are ordinary enum values, so a row whose
  // key was never set looks the same as one that says Blank and Red.
  BulletStyle bulletStyle = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  eng::SpriteRef sprite;
  static void Describe(eng::FieldList<BulletAssetInfo>& f);
};

struct BulletAssetSet {
  std::vector<BulletAssetInfo> bulletAssetList;
  static void Describe(eng::FieldList<BulletAssetSet>& f);
};

struct BulletAssetInfo_Anim {
  BulletStyle bulletStyle = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  // Held per row, so two animated bullets in the same set can run at different rates.
  float animFPS = 10.0f;
  std::vector<eng::SpriteRef> sprites;
  static void Describe(eng::FieldList<BulletAssetInfo_Anim>& f);
};

struct BulletAssetSet_Anim {
  std::vector<BulletAssetInfo_Anim> bulletAnimAssetList;
  static void Describe(eng::FieldList<BulletAssetSet_Anim>& f);
};

struct LaserAssetInfo {
  LaserType laserType = LaserType::Line;
  ColorStyle colorStyle = ColorStyle::Red;
  // The four sprites start as default references and the struct marks none of them as required, so
  // a row may carry only some of its parts.
  eng::SpriteRef sprite;
  eng::SpriteRef sprite_head;
  eng::SpriteRef sprite_tail;
  eng::SpriteRef sprite_shootPoint;
  static void Describe(eng::FieldList<LaserAssetInfo>& f);
};

struct BulletLaserAssetSet {
  std::vector<LaserAssetInfo> laserAssetList;
  static void Describe(eng::FieldList<BulletLaserAssetSet>& f);
};

// The sets are assets of their own, referenced by path.
struct BulletAssetCollection {
  // The elements are references, not rows, so rows with the same style and colour can sit in two
  // different sets and a duplicate may show only once the sets are combined.
  std::vector<eng::ResourceRef<BulletAssetSet>> bulletAssetSetList;
  std::vector<eng::ResourceRef<BulletAssetSet_Anim>> bulletAnimAssetSetList;
  std::vector<eng::ResourceRef<BulletLaserAssetSet>> laserAssetSetList;
  static void Describe(eng::FieldList<BulletAssetCollection>& f);
};

struct BulletTemplateInfo {
  BulletStyle bulletStyle = BulletStyle::Blank;
  // The trailing underscore is needed because template is a C++ keyword. No colour is stored here,
  // so a row is chosen by style alone.
  TemplateRef template_;
  static void Describe(eng::FieldList<BulletTemplateInfo>& f);
};

struct LaserTemplateInfo {
  LaserType laserType = LaserType::Line;
  TemplateRef template_;
  static void Describe(eng::FieldList<LaserTemplateInfo>& f);
};

struct BulletTemplateSet {
  std::vector<BulletTemplateInfo> bulletTemplateList;
  std::vector<LaserTemplateInfo> laserTemplateList;
  static void Describe(eng::FieldList<BulletTemplateSet>& f);
};

struct BulletSpawnAssetInfo {
  ColorStyle colorStyle = ColorStyle::Red;
  eng::SpriteRef sprite;
  static void Describe(eng::FieldList<BulletSpawnAssetInfo>& f);
};

struct BulletSpawnAssetSet {
  std::vector<BulletSpawnAssetInfo> assetList;
  static void Describe(eng::FieldList<BulletSpawnAssetSet>& f);
};

struct BulletEndScaleInfo {
  BulletStyle bulletStyle = BulletStyle::Blank;
  // 1 is the neutral factor, as white is the neutral tint in the colour row below.
  float scale = 1.0f;
  static void Describe(eng::FieldList<BulletEndScaleInfo>& f);
};

struct BulletEndColorInfo {
  ColorStyle colorStyle = ColorStyle::Red;
  eng::Color color = eng::Color::White();
  static void Describe(eng::FieldList<BulletEndColorInfo>& f);
};

struct BulletEndAssetSet {
  // Scale depends on the style and colour on the colour style, in two separate lists, so ten
  // styles and eight colours take 18 rows where a list keyed by the pair would take 80.
  std::vector<BulletEndScaleInfo> scaleInfoList;
  std::vector<BulletEndColorInfo> colorInfoList;
  static void Describe(eng::FieldList<BulletEndAssetSet>& f);
};

struct DropItemTemplateInfo {
  DropItemType itemType = DropItemType::ScorePoint;
  TemplateRef template_;
  static void Describe(eng::FieldList<DropItemTemplateInfo>& f);
};

struct DropItemTemplateSet {
  std::vector<DropItemTemplateInfo> templateList;
  static void Describe(eng::FieldList<DropItemTemplateSet>& f);
};

struct SoundData {
  eng::ResourceRef<eng::AudioClip> clip;
  // Starts at 0, not at 1, so a default-constructed row carries no volume until one is set.
  float volume = 0.0f;
  static void Describe(eng::FieldList<SoundData>& f);
};

struct SoundAssetCollection {
  std::vector<SoundData> soundList;
  static void Describe(eng::FieldList<SoundAssetCollection>& f);
};

// Resource paths of the sets.
struct AssetSetPaths {
  // BulletAssetSet, BulletAssetSet_Anim and BulletLaserAssetSet have no path constant here; they
  // are reached through the references in this collection.
  static constexpr const char* kBulletAssetCollection = "AssetSet/bullet_asset_collection";
  // The path says prefab where the code says template. The string has to match the stored
  // resource, so renaming the constant must leave it alone.
  static constexpr const char* kBulletTemplateSet = "AssetSet/bullet_prefab_set";
  static constexpr const char* kBulletSpawnAssetSet = "AssetSet/bullet_spawn_asset_set";
  static constexpr const char* kBulletEndAssetSet = "AssetSet/bullet_end_asset_set";
  static constexpr const char* kDropItemTemplateSet = "AssetSet/drop_item_asset_set(qvn)";
  static constexpr const char* kSoundAssetCollection = "AssetSet/sound_asset_collection_mobile";
};

// Makes every asset set load by its "$type" name.
void RegisterAssetSetTypes();

}  // namespace qv
