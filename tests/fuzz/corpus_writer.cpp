// Writes the seed corpora with the game's own writers:
//   fuzz_corpus_writer tests/fuzz/corpus
// Each seed goes to <corpus>/<target>/seed_<name>; crash inputs found by the
// fuzzers sit beside them under their own names and are never rewritten.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "barrage/barrage_profile.h"
#include "core/zip_codec.h"
#include "engine/fields.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/template.h"
#include "engine/ui/utf8.h"

namespace fs = std::filesystem;

namespace {

// Set once by main before any seed function runs; both Seed overloads depend on it, since the
// paths they write start here.
fs::path g_root;

// Creates the target's folder on demand and truncates the file, so a second run replaces a seed
// instead of appending to it. Names must be unique within a target, or the later seed overwrites
// the earlier one. Binary mode keeps line ends and control bytes as given.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_root / target);
  std::ofstream(g_root / target / ("seed_" + name), std::ios::binary | std::ios::trunc) << bytes;
}
// Copies by iterator range, so zero bytes inside compressed data do not cut the seed short.
void Seed(const std::string& target, const std::string& name, const qv::Bytes& bytes) {
  Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// A resource document: the type first, then the writer's members.
std::string Document(const char* type, const eng::Json& members, bool indent) {
  eng::Json doc = eng::Json::object();
  doc["$type"] = type;
  // Members are copied over the document one by one, so a member that was itself called $type
  // would replace the type set above.
  for (const auto& [k, v] : members.items()) doc[k] = v;
  return eng::DumpJson(doc, indent ? 2 : -1);
}

// Each payload goes through both codecs under the same name, which gives the gzip and zip readers
// matching contents, from no bytes at all to 4396 bytes of long runs (4096 + 300).
void Codecs() {
  const std::vector<std::pair<std::string, std::string>> payloads = {
      {"empty", ""},
      {"text", "Quorvane replay 0001\n"},
      {"json", R"({"_Setting_BGM_Volume":80,"_Setting_DefaultPlayerName":"Velda"})"},
      {"repeats", std::string(4096, 'a') + std::string(300, '\x01')},
  };
  for (const auto& [name, text] : payloads) {
    qv::Bytes bytes(text.begin(), text.end());
    Seed("gzip", name, qv::ZipCodec::GzipBytes(bytes, 6));
    Seed("zip", name, qv::ZipCodec::ZipBytes(bytes, "data.bin", 6));
  }
  // Level 0 asks for no compression, so the readers also start from stored data and not only from
  // the level 6 output above.
  Seed("gzip", "stored", qv::ZipCodec::GzipBytes(qv::Bytes{1, 2, 3}, 0));
  Seed("zip", "stored", qv::ZipCodec::ZipBytes(qv::Bytes{1, 2, 3}, "a", 0));
}

void Profiles() {
  using namespace qv;
  BarrageProfile small;
  // One emitter with its default fields, written without indentation; the larger profile below is
  // indented, so the corpus holds both layouts.
  small.emitters.resize(1);
  Seed("barrage_profile", "one_emitter", Document("BarrageProfile", eng::WriteFields(small), false));

  BarrageProfile p;
  p.description = "two emitters, bound, with events";
  p.layers.push_back({true, 120, 2});
  p.emitters.resize(2);
  // These fields hold number texts, not numbers, in the same notations that Texts seeds for
  // data_number: a plain base, a +- part, and player as the base.
  p.emitters[0].emitDirCount = "8+-2";
  p.emitters[0].emitPosX = "player+-20";
  p.emitters[0].speedDir = "player";
  p.emitters[0].bullet.randomBulletStr = "1,2,3;0,4";
  p.emitters[0].bullet.dropItems.push_back({DropItemType::PowerPoint, "2"});
  EmitterEventResultData r;
  r.type = EmitterResultType::Radius;
  r.targetValue = "30";
  r.changeTime = 20;
  EmitterEventConditionData c;
  c.compareValue = 30;
  p.emitters[0].eventGroups.push_back({true, "grow", 60, 60, {{true, {c}, r}}});
  BulletEventResultData speed;
  speed.type = BulletResultType::Speed;
  speed.targetValue = "3-1";
  p.emitters[1].layerIndex = 1;
  // Passes {} where the emitter's event above passes {c}, so the seed holds one event with a
  // filled-in condition and one without.
  p.emitters[1].bullet.eventGroups.push_back({true, {}, 1, 0, {{true, {}, speed}}});
  p.emitterBinds.push_back({0, 1, true, false, true, false});
  Seed("barrage_profile", "bound_with_events", Document("BarrageProfile", eng::WriteFields(p), true));
}

void Templates() {
  eng::TemplateNode root;
  root.name = "Plane";
  root.position = {1, 2, 0};
  root.scale = {2, 2, 1};
  eng::TemplateComponent text;
  text.type = "Text";
  text.id = 5;
  text.fields = eng::Json::object({{"text", "<b>Ready</b>"}, {"fontSize", 30}});
  root.components.push_back(text);
  eng::TemplateNode child;
  child.name = "HitPoint";
  child.id = 2;
  child.active = false;
  // The grandchild has to be added before the push_back below, which copies child; a later change
  // to child would not reach root.
  child.children.emplace_back().name = "Glow";
  root.children.push_back(child);
  eng::Json members = eng::Json::object();
  members["root"] = eng::WriteFields(root);
  Seed("object_template", "plane", Document("ObjectTemplate", members, true));
  // Replaces the plane under the same key. That seed is already on disk, so reusing members does
  // not affect it.
  members["root"] = eng::WriteFields(eng::TemplateNode{});
  Seed("object_template", "empty_root", Document("ObjectTemplate", members, false));

  eng::SceneData scene;
  scene.roots.push_back(root);
  scene.roots.emplace_back().name = "Camera";
  Seed("scene", "two_roots", Document("SceneData", eng::WriteFields(scene), true));
}

void SpriteSheets() {
  // The sheets our art tool writes.
  const fs::path sprites = fs::path(QV_SOURCE_DIR) / "assets" / "Sprites";
  // Copied byte for byte from the source tree, so a changed sheet reaches the corpus only when
  // this program runs again.
  for (const char* name : {"placeholder_bullets", "placeholder_generic"}) {
    std::ifstream in(sprites / (std::string(name) + ".json"), std::ios::binary);
    Seed("sprite_sheet", name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
}

// Goes through the real PlayerPrefs so that the seed has the layout Save writes. The data root is
// redirected to an emptied temp folder first, and Reload then drops values read earlier; the
// override stays in force for the rest of the process.
void Prefs() {
  const fs::path root = fs::temp_directory_path() / "qv_fuzz_corpus_prefs";
  fs::remove_all(root);
  eng::Files::OverrideDataRoot(root.string());
  eng::PlayerPrefs::Reload();
  eng::PlayerPrefs::SetInt("_Setting_BGM_Volume", 80);
  eng::PlayerPrefs::SetInt("_Setting_Min", INT32_MIN);
  eng::PlayerPrefs::SetString("_Setting_DefaultPlayerName", "Ráiko 雷");
  eng::PlayerPrefs::SetString("empty", "");
  eng::PlayerPrefs::Save();
  std::ifstream in(eng::PlayerPrefs::FilePath(), std::ios::binary);
  Seed("prefs", "settings", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  fs::remove_all(root);
}

// Seeds are named by list position, so "7" becomes seed_0 and "1.25" seed_2. Append new texts at
// the end: inserting one earlier shifts the contents of every later seed in that list.
void Texts() {
  const char* numbers[] = {"7",       "-7",   "1.25",       "10+-2",      "10+2",      "5-3",
                           "-10-2",   "1e3",  "player",     "player+-15", "player-30", "self+4",
                           "src+-10", "0+-0", "2147483647", "3+ -2",      " 10 + 2 "};
  int i = 0;
  for (const char* n : numbers) Seed("data_number", std::to_string(i++), n);

  const std::u32string texts[] = {U"plain ASCII", U"Ráiko 雷 — 東方", U"\U0001F600 emoji",
                                  U"\u00A0no-break\u3000space"};
  i = 0;
  for (const auto& t : texts) Seed("utf8", std::to_string(i++), eng::Utf8::Encode(t));
  static const char kMalformed[] = "ok\xC3 \xE2\x82 \xF0\x9F\x98 \xFF\xC0\xAF";  // cut and invalid sequences
  // The explicit length leaves out the literal's terminating zero, which would otherwise become
  // part of the input.
  Seed("utf8", "malformed", std::string(kMalformed, sizeof kMalformed - 1));

  // Well-formed and nested tags sit beside an unclosed one, stray brackets and a size too large
  // for a 32-bit integer.
  const char* markup[] = {"<b>bold</b> and <i>italic</i>",
                          "<color=#ff000080>red</color>",
                          "<size=40>big</size>",
                          "<color=red><b><i>nested</i></b></color>",
                          "<b>unclosed",
                          "a < b > c </i>",
                          "<size=99999999999>x</size>"};
  i = 0;
  for (const char* m : markup) Seed("rich_text", std::to_string(i++), m);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_corpus_writer <corpus folder>\n";
    return 2;
  }
  g_root = argv[1];
  eng::Log::SetConsole(false);
  Codecs();
  Profiles();
  Templates();
  SpriteSheets();
  Prefs();
  Texts();
  std::cout << "seeds written under " << g_root << "\n";
  return 0;
}
