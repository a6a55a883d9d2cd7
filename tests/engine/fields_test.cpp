/*
 * Checks the field lists that carry C++ objects to JSON and back. A type names its members once in
 * Describe, and that list drives writing, reading and checking without an object. Reading overlays
 * JSON on an object that already has values: a missing member keeps its value, an unknown one is
 * skipped with a warning, and a wrong type or range stops the read with an error that names the
 * source and the path. FromJsonText throws that error as a FieldError, while the Try functions
 * return false and hand back the message. The structs below nest from Profile down to Drop and
 * Condition, so paths several levels deep can be tested.
 */
#include "engine/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

// A small barrage-like tree: profile -> emitters -> bullet -> drops / event groups.
enum class Shape : std::int32_t { Blank = 0, Scale = 1, Custom = 99999 };
// One byte wide, so the range allowed in JSON is 0 to 255; the error test below uses 256.
enum class Tint : std::uint8_t { Red = 0, White = 7 };

struct Drop {
  int type = 0;
  std::string count = "1";
  // Compares member by member, so the round-trip test can compare a whole Profile in one check. A
  // member added to a struct joins this comparison by itself, but reaches the JSON only once
  // Describe lists it too.
  bool operator==(const Drop&) const = default;
  static void Describe(eng::FieldList<Drop>& f) { f.Add("type", &Drop::type).Add("count", &Drop::count); }
};

struct Condition {
  int type = 0;
  int compareValue = 0;
  float compareValueF = 0;
  bool operator==(const Condition&) const = default;
  static void Describe(eng::FieldList<Condition>& f) {
    f.Add("type", &Condition::type)
        .Add("compareValue", &Condition::compareValue)
        .Add("compareValueF", &Condition::compareValueF);
  }
};

struct Event {
  bool enable = false;
  std::vector<Condition> conditions;
  bool operator==(const Event&) const = default;
  static void Describe(eng::FieldList<Event>& f) {
    f.Add("enable", &Event::enable).Add("conditions", &Event::conditions);
  }
};

struct Bullet {
  // Many defaults here differ from zero or empty, so a test can tell a member that kept its
  // default from one that was reset.
  Shape style = Shape::Scale;
  Tint colorStyle = Tint::Red;
  // Held as text, so it can carry an expression such as "rand(100,200)". A plain JSON number is
  // refused here, not converted.
  std::string lifeTime = "200";
  std::string moveSpeed = "5";
  float speed = 5.0f;
  eng::Color tint;
  eng::Vec2 scale{1, 1};
  // Written as null when empty. Reading null empties it, whereas null leaves the plain members as
  // they were.
  std::optional<int> limit;
  std::vector<Drop> dropItems;
  std::vector<Event> events;
  bool operator==(const Bullet&) const = default;
  static void Describe(eng::FieldList<Bullet>& f) {
    f.Add("style", &Bullet::style)
        .Add("colorStyle", &Bullet::colorStyle)
        .Add("lifeTime", &Bullet::lifeTime)
        .Add("moveSpeed", &Bullet::moveSpeed)
        .Add("speed", &Bullet::speed)
        .Add("tint", &Bullet::tint)
        .Add("scale", &Bullet::scale)
        .Add("limit", &Bullet::limit)
        .Add("dropItems", &Bullet::dropItems)
        .Add("events", &Bullet::events);
  }
};

struct Emitter {
  std::string name;
  bool enable = true;
  double posX = 0;
  std::int64_t serial = 0;
  std::vector<Bullet> bulletRecords;
  Bullet bullet;
  bool operator==(const Emitter&) const = default;
  static void Describe(eng::FieldList<Emitter>& f) {
    f.Add("name", &Emitter::name)
        .Add("enable", &Emitter::enable)
        .Add("posX", &Emitter::posX)
        .Add("serial", &Emitter::serial)
        .Add("bulletRecords", &Emitter::bulletRecords)
        .Add("bullet", &Emitter::bullet);
  }
};

struct Layer {
  bool enable = true;
  int duration = 200;
  int loopCount = 1;
  bool operator==(const Layer&) const = default;
  static void Describe(eng::FieldList<Layer>& f) {
    f.Add("enable", &Layer::enable).Add("duration", &Layer::duration).Add("loopCount", &Layer::loopCount);
  }
};

struct Profile {
  std::string description;
  std::vector<Emitter> emitters;
  // Starts with one default layer, which stays when the JSON has no "layers". A list that is
  // present replaces it: two written layers read back as two, not three.
  std::vector<Layer> layers{Layer{}};
  bool operator==(const Profile&) const = default;
  static void Describe(eng::FieldList<Profile>& f) {
    f.Add("description", &Profile::description).Add("emitters", &Profile::emitters).Add("layers", &Profile::layers);
  }
};

// Described by a free function, with members inherited from a described base.
struct Named {
  std::string id = "none";
  static void Describe(eng::FieldList<Named>& f) { f.Add("id", &Named::id); }
};
namespace freefn {
// Has one member for each integer width in the range tests, next to the math types and an
// inherited id.
struct Widths : Named {
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  eng::Vec3 v3{};
  eng::Vec4 v4{};
  eng::Rect rect{};
  eng::Quat rot{1, 0, 0, 0};
  // std::vector<bool> gives out proxy objects instead of bool references, so it cannot be handled
  // like the other vectors.
  std::vector<bool> flags;
};
// Kept in the namespace of Widths, where argument-dependent lookup finds it through the
// FieldList<Widths> parameter.
void Describe(eng::FieldList<Widths>& f) {
  // Lists the base first, so id is written ahead of i8.
  f.Base<Named>()
      .Add("i8", &Widths::i8)
      .Add("u8", &Widths::u8)
      .Add("i16", &Widths::i16)
      .Add("u16", &Widths::u16)
      .Add("u32", &Widths::u32)
      .Add("i64", &Widths::i64)
      .Add("u64", &Widths::u64)
      .Add("v3", &Widths::v3)
      .Add("v4", &Widths::v4)
      .Add("rect", &Widths::rect)
      .Add("rot", &Widths::rot)
      .Add("flags", &Widths::flags);
}
}  // namespace freefn

Profile SampleProfile() {
  Profile p;
  p.description = "two emitters, \"quoted\" and ünïcode";
  p.layers = {Layer{true, 120, 0}, Layer{false, 60, 3}};
  Emitter a;
  a.name = "ring";
  a.posX = -12.25;
  // Too large for 32 bits, so a narrowing on the way would show up in the comparison.
  a.serial = 9'999'999'999LL;
  a.bullet.style = Shape::Custom;
  a.bullet.colorStyle = Tint::White;
  a.bullet.lifeTime = "rand(100,200)";
  a.bullet.speed = 0.1f;
  a.bullet.tint = eng::Color(0.5f, 0.25f, 1, 0.75f);
  a.bullet.scale = {2, 0.5f};
  a.bullet.limit = 7;
  a.bullet.dropItems = {Drop{10, "3"}, Drop{1, "1"}};
  a.bullet.events = {Event{true, {Condition{1, 30, 0}, Condition{7, 0, 2.5f}}}};
  Emitter b;
  b.enable = false;
  // Pairs a filled bullet with a default one, so the list covers both set and empty optionals and
  // nested lists.
  b.bulletRecords = {a.bullet, Bullet{}};
  p.emitters = {a, b};
  return p;
}

TEST(Fields, NestedRoundTripKeepsEveryValue) {
  Profile p = SampleProfile();
  std::string text = eng::ToJsonText(p);
  // The braces set the source name that is put in front of messages, here "test".
  Profile back = eng::FromJsonText<Profile>(text, {"test"});
  EXPECT_EQ(back, p);
  // Written text is stable: writing what was read gives the same text.
  EXPECT_EQ(eng::ToJsonText(back), text);
}

TEST(Fields, WritesMembersInDeclaredOrder) {
  eng::Json j = eng::WriteFields(Bullet{});
  std::vector<std::string> keys;
  // Collects the keys in document order. A JSON object that sorted its keys would put colorStyle
  // ahead of style and fail here.
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"style", "colorStyle", "lifeTime", "moveSpeed", "speed", "tint", "scale",
                                            "limit", "dropItems", "events"}));
  // Enums as integers, an empty optional as null, floats in their short form.
  EXPECT_EQ(j["style"], 1);
  EXPECT_TRUE(j["limit"].is_null());
  Bullet b;
  b.speed = 0.1f;
  // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the searched text
  // rules out such longer forms.
  EXPECT_NE(eng::ToJsonText(b).find("\"speed\":0.1,"), std::string::npos) << eng::ToJsonText(b);
}

TEST(Fields, MissingMembersKeepTheirDefaults) {
  Profile p = eng::FromJsonText<Profile>(R"({"emitters":[{"name":"e","bullet":{"speed":2}}]})");
  ASSERT_EQ(p.emitters.size(), 1u);
  const Emitter& e = p.emitters[0];
  EXPECT_EQ(e.name, "e");
  EXPECT_TRUE(e.enable);
  EXPECT_EQ(e.bullet.speed, 2.0f);
  EXPECT_EQ(e.bullet.lifeTime, "200");
  EXPECT_EQ(e.bullet.style, Shape::Scale);
  EXPECT_EQ(e.bullet.tint, eng::Color::White());
  // A profile without "layers" keeps its one default layer.
  ASSERT_EQ(p.layers.size(), 1u);
  EXPECT_EQ(p.layers[0], Layer{});

  // Null means "no value" as well; an optional takes it as empty.
  Bullet b;
  b.limit = 3;
  // Reads over an object that already has values. The null takes limit from 3 to empty, while
  // speed and lifeTime keep their defaults.
  eng::ReadFields(eng::Json::parse(R"({"speed":null,"lifeTime":null,"limit":null,"tint":{"r":0}})"), b);
  EXPECT_EQ(b.speed, 5.0f);
  EXPECT_EQ(b.lifeTime, "200");
  EXPECT_FALSE(b.limit.has_value());
  EXPECT_EQ(b.tint, eng::Color(0, 1, 1, 1));  // missing channels keep theirs too
}

TEST(Fields, UnknownMembersWarnWithTheirPathAndAreSkipped) {
  eng::LogCapture cap;
  // The empty first emitter is there so that the path has to show index 1.
  Profile p = eng::FromJsonText<Profile>(R"({"emitters":[{},{"bullet":{"sped":3,"speed":4}}],"extra":{"deep":1}})",
                                         {"AssetSet/test"});
  EXPECT_EQ(p.emitters.at(1).bullet.speed, 4.0f);
  EXPECT_TRUE(cap.Contains("AssetSet/test: emitters[1].bullet.sped: unknown member, ignored"));
  EXPECT_TRUE(cap.Contains("AssetSet/test: extra: unknown member, ignored"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 2);  // nothing below an unknown member is visited

  eng::LogCapture quiet;
  eng::ReadOptions opts;
  opts.warnUnknown = false;
  eng::FromJsonText<Profile>(R"({"extra":1})", opts);
  EXPECT_EQ(quiet.Count(eng::LogLevel::Warning), 0);
}

TEST(Fields, WrongTypesNameTheSourceAndPath) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message is the source, the path and the reason. The path grows by a dotted name for a
  // member and by [i] for a list element; a fault at the root has no path, as in the last case.
  // 2.5 is quoted by value because its JSON type, number, would not explain the refusal.
  const Case cases[] = {
      {R"({"emitters":[{},{},{},{"bulletRecords":[{"speed":"fast"}]}]})",
       "AssetSet/bullet_asset_collection: emitters[3].bulletRecords[0].speed: expected number, got string"},
      {R"({"emitters":[{"bullet":{"lifeTime":200}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.lifeTime: expected string, got number"},
      {R"({"emitters":{}})", "AssetSet/bullet_asset_collection: emitters: expected array, got object"},
      {R"({"emitters":[5]})", "AssetSet/bullet_asset_collection: emitters[0]: expected object, got number"},
      {R"({"emitters":[{"enable":1}]})",
       "AssetSet/bullet_asset_collection: emitters[0].enable: expected boolean, got number"},
      {R"({"layers":[{"duration":true}]})",
       "AssetSet/bullet_asset_collection: layers[0].duration: expected integer, got boolean"},
      {R"({"layers":[{"duration":2.5}]})",
       "AssetSet/bullet_asset_collection: layers[0].duration: expected integer, got 2.5"},
      {R"({"emitters":[{"bullet":{"style":"1"}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.style: expected integer, got string"},
      {R"({"emitters":[{"bullet":{"colorStyle":256}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.colorStyle: 256 is out of range (0 to 255)"},
      {R"({"emitters":[{"bullet":{"scale":[1,2,3]}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.scale: expected 2 numbers, got 3"},
      {R"({"emitters":[{"bullet":{"tint":{"g":"x"}}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.tint.g: expected number, got string"},
      {R"({"emitters":[{"bullet":{"events":[{"conditions":[{},{"compareValue":[]}]}]}}]})",
       "AssetSet/bullet_asset_collection: emitters[0].bullet.events[0].conditions[1].compareValue: expected integer, "
       "got array"},
      {R"([1])", "AssetSet/bullet_asset_collection: expected object, got array"},
  };
  for (const auto& c : cases) {
    std::string error;
    // A new Profile for each case, so values read before one failure cannot affect the next.
    Profile p;
    EXPECT_FALSE(eng::TryFromJsonText(c.json, p, {"AssetSet/bullet_asset_collection"}, &error)) << c.json;
    EXPECT_EQ(error, c.message) << c.json;
  }
}

TEST(Fields, IntegersOutOfRangeAreErrorsNotWraps) {
  struct Case {
    const char* json;
    bool ok;
  };
  // Takes the ends of the ranges and values just past them. A whole number with a fraction part is
  // accepted, so 3.0 fits i8 and 300.0 fails for its size, not its form. 1e19 is above the signed
  // 64-bit limit of about 9.22e18, and 1e20 above the unsigned one of about 1.84e19.
  const Case cases[] = {
      {R"({"i8":-128,"u8":255,"i16":-32768,"u16":65535,"u32":4294967295})", true},
      {R"({"i64":-9223372036854775808,"u64":18446744073709551615})", true},
      {R"({"i8":128})", false},
      {R"({"i8":-129})", false},
      {R"({"u8":-1})", false},
      {R"({"u16":65536})", false},
      {R"({"u32":-1})", false},
      {R"({"u32":4294967296})", false},
      {R"({"i64":9223372036854775808})", false},
      {R"({"u64":-1})", false},
      {R"({"i8":3.0})", true},  // whole numbers written with a fraction part
      {R"({"i8":300.0})", false},
      {R"({"i64":1e19})", false},
      {R"({"u64":1e20})", false},
  };
  for (const auto& c : cases) {
    freefn::Widths w;
    std::string error;
    EXPECT_EQ(eng::TryFromJsonText(c.json, w, {}, &error), c.ok) << c.json << " " << error;
    if (!c.ok) {
      // Checks the reason as well, so a case that fails for some other fault does not pass as a
      // range error.
      EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
  }
  // The table checks acceptance but not the values. Going through a double would turn
  // 18446744073709551615 into 2^64, so this reads both extremes back exactly.
  freefn::Widths w = eng::FromJsonText<freefn::Widths>(R"({"i64":-9223372036854775808,"u64":18446744073709551615})");
  EXPECT_EQ(w.i64, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(w.u64, std::numeric_limits<std::uint64_t>::max());

  Bullet b;
  // 1e39 is an ordinary double, but the largest float is about 3.4e38.
  EXPECT_FALSE(eng::TryFromJsonText(R"({"speed":1e39})", b));  // beyond float
  // The largest float's shortest text reads as a double just above it.
  b.speed = -std::numeric_limits<float>::max();
  // The range check therefore has to allow for rounding to float; comparing the double with the
  // float limit directly would refuse text the writer itself produced.
  EXPECT_EQ(eng::FromJsonText<Bullet>(eng::ToJsonText(b)).speed, b.speed);
}

TEST(Fields, FreeDescribeBaseMembersAndMathTypes) {
  freefn::Widths w;
  w.id = "w1";
  w.i8 = -5;
  w.v3 = {1, 2, 3};
  w.v4 = {4, 5, 6, 7};
  w.rect = {1, 2, 30, 40};
  w.rot = eng::Quat(0.5f, 0.5f, 0.5f, 0.5f);
  w.flags = {true, false, true};
  eng::Json j = eng::WriteFields(w);
  EXPECT_EQ(j.begin().key(), "id");  // base members come first
  EXPECT_EQ(j["rect"].dump(), R"({"x":1.0,"y":2.0,"width":30.0,"height":40.0})");
  auto back = eng::FromJsonText<freefn::Widths>(j.dump());
  EXPECT_EQ(back.id, "w1");
  EXPECT_EQ(back.i8, -5);
  EXPECT_EQ(back.v3, w.v3);
  EXPECT_EQ(back.v4, w.v4);
  EXPECT_EQ(back.rect, w.rect);
  EXPECT_EQ(back.rot, w.rot);
  EXPECT_EQ(back.flags, w.flags);

  // Vectors also read from arrays.
  auto arr = eng::FromJsonText<freefn::Widths>(R"({"v3":[7,8,9]})");
  EXPECT_EQ(arr.v3, eng::Vec3(7, 8, 9));
}

TEST(Fields, RootMayBeAList) {
  std::vector<Layer> layers{Layer{true, 5, 2}, Layer{false, 6, 3}};
  // A root list needs no Describe of its own; the one in Layer serves its elements.
  auto back = eng::FromJsonText<std::vector<Layer>>(eng::ToJsonText(layers));
  EXPECT_EQ(back, layers);
}

TEST(Fields, NonFiniteFloatsWriteAsNullAndReadAsDefault) {
  Bullet b;
  b.speed = std::numeric_limits<float>::quiet_NaN();
  std::string text = eng::ToJsonText(b);
  // JSON has no way to write NaN, so the value is lost: null reads back as the default 5, not as
  // NaN.
  EXPECT_NE(text.find("\"speed\":null"), std::string::npos);
  EXPECT_EQ(eng::FromJsonText<Bullet>(text).speed, 5.0f);
}

TEST(Fields, UnparsableTextIsAFieldErrorWithPosition) {
  try {
    // The stray brace after "[" is on the second line, which is the line the message has to
    // report.
    eng::FromJsonText<Profile>("{\n  \"emitters\": [}\n", {"AssetSet/broken"});
    FAIL() << "no error";
  } catch (const eng::FieldError& e) {
    EXPECT_EQ(e.Source(), "AssetSet/broken");
    // rfind with position 0 tests for a prefix: it gives 0 only if the message starts with this
    // text. The column number after it is left open.
    EXPECT_EQ(std::string(e.what()).rfind("AssetSet/broken: parse error at line 2, column", 0), 0u) << e.what();
  }
  Profile p;
  // Empty text is not a JSON document, so it is an error and does not count as an object with no
  // members.
  EXPECT_FALSE(eng::TryFromJsonText("", p));
}

TEST(Fields, InvalidUtf8IsReplacedNotThrown) {
  Emitter e;
  e.name = "bad\xC3";  // cut in the middle of a two-byte sequence
  std::string text;
  EXPECT_NO_THROW(text = eng::ToJsonText(e));
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The bad byte is lost, but the rest of
  // the name survives and the text stays valid JSON.
  EXPECT_EQ(eng::FromJsonText<Emitter>(text).name, "bad\xEF\xBF\xBD");
}

TEST(Fields, CheckWithoutAnObjectFindsTheSameFaults) {
  eng::ReadOptions opts;
  opts.source = "T";
  eng::FieldReader ok(opts);
  // Takes the type as a template argument and fills no Profile; the types and paths still come
  // from the same Describe lists, so the faults match those of a real read.
  EXPECT_NO_THROW(eng::CheckFields<Profile>(eng::WriteFields(SampleProfile()), ok));
  eng::FieldReader bad(opts);
  try {
    eng::CheckFields<Profile>(eng::Json::parse(R"({"emitters":[{"bullet":{"dropItems":[{"type":"x"}]}}]})"), bad);
    FAIL() << "no error";
  } catch (const eng::FieldError& e) {
    EXPECT_STREQ(e.what(), "T: emitters[0].bullet.dropItems[0].type: expected integer, got string");
  }
}

// Mixes a described member with a free-form one: payload is not matched against a field list but
// kept as the JSON it was given.
struct Raw {
  int kind = 0;
  eng::Json payload;
  static void Describe(eng::FieldList<Raw>& f) { f.Add("kind", &Raw::kind).Add("payload", &Raw::payload); }
};

TEST(Fields, JsonMembersKeepTheirDocumentAsItStands) {
  auto r = eng::FromJsonText<Raw>(R"({"kind":2,"payload":{"b":[1,"x",null],"a":true}})");
  // b stays ahead of a, so the key order inside the payload is kept too.
  EXPECT_EQ(r.payload.dump(), R"({"b":[1,"x",null],"a":true})");
  EXPECT_EQ(eng::ToJsonText(r), R"({"kind":2,"payload":{"b":[1,"x",null],"a":true}})");
}

class Private {
 public:
  eng::Color GetTint() const { return tint_; }
  void SetTint(const eng::Color& c) {
    tint_ = c;
    // Counts calls, so the test can tell a setter that was skipped from one that was called with
    // an unchanged value.
    ++sets_;
  }
  int GetLevel() const { return level_; }
  void SetLevel(int v) { level_ = v < 0 ? 0 : v; }  // setters keep their own rules
  int Sets() const { return sets_; }
  static void Describe(eng::FieldList<Private>& f) {
    // Registers getter and setter pairs in place of member pointers, so reading passes through the
    // setters and their rules.
    f.AddProperty("tint", &Private::GetTint, &Private::SetTint)
        .AddProperty("level", &Private::GetLevel, &Private::SetLevel);
  }

 private:
  eng::Color tint_;
  int level_ = 1;
  int sets_ = 0;
};

TEST(Fields, PropertiesGoThroughTheirAccessors) {
  Private p;
  // The getter gives the default white, g becomes 0.5 on that copy, and the setter receives the
  // whole colour once. The level of -4 is raised to 0 by its setter.
  eng::ReadFields(eng::Json::parse(R"({"tint":{"g":0.5},"level":-4})"), p);
  EXPECT_EQ(p.GetTint(), eng::Color(1, 0.5f, 1, 1));  // overlaid on what the getter gave
  EXPECT_EQ(p.GetLevel(), 0);
  EXPECT_EQ(p.Sets(), 1);
  eng::ReadFields(eng::Json::parse(R"({"tint":null})"), p);
  EXPECT_EQ(p.Sets(), 1);  // null leaves it alone
  EXPECT_EQ(eng::ToJsonText(p), R"({"tint":{"r":1.0,"g":0.5,"b":1.0,"a":1.0},"level":0})");
  std::string error;
  EXPECT_FALSE(eng::TryReadFields(eng::Json::parse(R"({"level":"high"})"), p, {"P"}, &error));
  EXPECT_EQ(error, "P: level: expected integer, got string");
}

}  // namespace
