/*
 * Gives the fields of the bullet, laser, item and sound asset types their text names and registers
 * the top-level types as data assets. Each Describe pairs names with member pointers in an
 * eng::FieldList, and RegisterAssetSetTypes then hands the set and collection types to
 * eng::Resources under a name. The names are plain strings: renaming a C++ member leaves them as
 * they are, while editing a string changes the name by which the field is known.
 */
#include "data/asset_sets.h"

namespace qv {

// Name and member are paired by hand, and the compiler does not compare them, so check both when
// adding or moving a field.
void BulletAssetInfo::Describe(eng::FieldList<BulletAssetInfo>& f) {
  f.Add("bulletStyle", &BulletAssetInfo::bulletStyle)
      .Add("colorStyle", &BulletAssetInfo::colorStyle)
      .Add("sprite", &BulletAssetInfo::sprite);
}
void BulletAssetSet::Describe(eng::FieldList<BulletAssetSet>& f) {
  f.Add("bulletAssetList", &BulletAssetSet::bulletAssetList);
}
// Has animFPS and sprites where BulletAssetInfo has a single sprite, so the two keep separate
// descriptions and a shared field must be changed in both.
void BulletAssetInfo_Anim::Describe(eng::FieldList<BulletAssetInfo_Anim>& f) {
  f.Add("bulletStyle", &BulletAssetInfo_Anim::bulletStyle)
      .Add("colorStyle", &BulletAssetInfo_Anim::colorStyle)
      .Add("animFPS", &BulletAssetInfo_Anim::animFPS)
      .Add("sprites", &BulletAssetInfo_Anim::sprites);
}
void BulletAssetSet_Anim::Describe(eng::FieldList<BulletAssetSet_Anim>& f) {
  f.Add("bulletAnimAssetList", &BulletAssetSet_Anim::bulletAnimAssetList);
}
// Goes by laserType rather than bulletStyle, and names four separate sprite fields.
void LaserAssetInfo::Describe(eng::FieldList<LaserAssetInfo>& f) {
  f.Add("laserType", &LaserAssetInfo::laserType)
      .Add("colorStyle", &LaserAssetInfo::colorStyle)
      .Add("sprite", &LaserAssetInfo::sprite)
      .Add("sprite_head", &LaserAssetInfo::sprite_head)
      .Add("sprite_tail", &LaserAssetInfo::sprite_tail)
      .Add("sprite_shootPoint", &LaserAssetInfo::sprite_shootPoint);
}
void BulletLaserAssetSet::Describe(eng::FieldList<BulletLaserAssetSet>& f) {
  f.Add("laserAssetList", &BulletLaserAssetSet::laserAssetList);
}
void BulletAssetCollection::Describe(eng::FieldList<BulletAssetCollection>& f) {
  f.Add("bulletAssetSetList", &BulletAssetCollection::bulletAssetSetList)
      .Add("bulletAnimAssetSetList", &BulletAssetCollection::bulletAnimAssetSetList)
      .Add("laserAssetSetList", &BulletAssetCollection::laserAssetSetList);
}
// template is a C++ keyword, so the member carries an underscore and the field name does not. The
// laser and drop item versions follow the same pattern.
void BulletTemplateInfo::Describe(eng::FieldList<BulletTemplateInfo>& f) {
  f.Add("bulletStyle", &BulletTemplateInfo::bulletStyle).Add("template", &BulletTemplateInfo::template_);
}
void LaserTemplateInfo::Describe(eng::FieldList<LaserTemplateInfo>& f) {
  f.Add("laserType", &LaserTemplateInfo::laserType).Add("template", &LaserTemplateInfo::template_);
}
// Bullet and laser templates share this one set, in two lists.
void BulletTemplateSet::Describe(eng::FieldList<BulletTemplateSet>& f) {
  f.Add("bulletTemplateList", &BulletTemplateSet::bulletTemplateList)
      .Add("laserTemplateList", &BulletTemplateSet::laserTemplateList);
}
void BulletSpawnAssetInfo::Describe(eng::FieldList<BulletSpawnAssetInfo>& f) {
  f.Add("colorStyle", &BulletSpawnAssetInfo::colorStyle).Add("sprite", &BulletSpawnAssetInfo::sprite);
}
void BulletSpawnAssetSet::Describe(eng::FieldList<BulletSpawnAssetSet>& f) {
  f.Add("assetList", &BulletSpawnAssetSet::assetList);
}
void BulletEndScaleInfo::Describe(eng::FieldList<BulletEndScaleInfo>& f) {
  f.Add("bulletStyle", &BulletEndScaleInfo::bulletStyle).Add("scale", &BulletEndScaleInfo::scale);
}
void BulletEndColorInfo::Describe(eng::FieldList<BulletEndColorInfo>& f) {
  f.Add("colorStyle", &BulletEndColorInfo::colorStyle).Add("color", &BulletEndColorInfo::color);
}
// Scale goes with bulletStyle and color with colorStyle, so they sit in two independent lists
// instead of one list of combinations.
void BulletEndAssetSet::Describe(eng::FieldList<BulletEndAssetSet>& f) {
  f.Add("scaleInfoList", &BulletEndAssetSet::scaleInfoList).Add("colorInfoList", &BulletEndAssetSet::colorInfoList);
}
void DropItemTemplateInfo::Describe(eng::FieldList<DropItemTemplateInfo>& f) {
  f.Add("itemType", &DropItemTemplateInfo::itemType).Add("template", &DropItemTemplateInfo::template_);
}
void DropItemTemplateSet::Describe(eng::FieldList<DropItemTemplateSet>& f) {
  f.Add("templateList", &DropItemTemplateSet::templateList);
}
void SoundData::Describe(eng::FieldList<SoundData>& f) {
  f.Add("clip", &SoundData::clip).Add("volume", &SoundData::volume);
}
void SoundAssetCollection::Describe(eng::FieldList<SoundAssetCollection>& f) {
  f.Add("soundList", &SoundAssetCollection::soundList);
}

// Registers the types when called, not through static initialisers. The Info types and SoundData
// are described above but have no line here. A new top-level type needs its own Describe and a
// line in this list; each name matches the C++ type name letter for letter.
void RegisterAssetSetTypes() {
  using eng::Resources;
  Resources::RegisterDataAsset<BulletAssetCollection>("BulletAssetCollection");
  Resources::RegisterDataAsset<BulletAssetSet>("BulletAssetSet");
  Resources::RegisterDataAsset<BulletAssetSet_Anim>("BulletAssetSet_Anim");
  Resources::RegisterDataAsset<BulletLaserAssetSet>("BulletLaserAssetSet");
  Resources::RegisterDataAsset<BulletTemplateSet>("BulletTemplateSet");
  Resources::RegisterDataAsset<BulletSpawnAssetSet>("BulletSpawnAssetSet");
  Resources::RegisterDataAsset<BulletEndAssetSet>("BulletEndAssetSet");
  Resources::RegisterDataAsset<DropItemTemplateSet>("DropItemTemplateSet");
  Resources::RegisterDataAsset<SoundAssetCollection>("SoundAssetCollection");
}

}  // namespace qv
