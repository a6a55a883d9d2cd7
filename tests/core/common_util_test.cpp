/*
 * Checks a set of helpers for transforms, UI, routines, lists, parsing, sprites and colours, along
 * with hex and HSV colour conversion and polygon triangulation. Scene cases build small object
 * trees and read the result back from the engine objects, while the others compare plain values.
 * Much of the ground covered is edge input: null targets, absent text, values out of range, and
 * shapes with no area. Sprite lookup goes through a static cache, which its case clears before and
 * after use.
 */
#include "core/common_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/resource_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/core/temp_assets.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using qv::ColorHex;
using qv::CommonUtil;
using qv::HSVColor;
using qv::Triangulator;

// Adds nothing to its base, whose temporary asset folder the sprite case writes to.
class CommonUtilTest : public TempAssetsTest {};

TEST_F(CommonUtilTest, SettersChangeOneCoordinateAndIgnoreAbsentTargets) {
  auto* parent = eng::GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 20, 30});
  auto* child = eng::GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform(), false);
  child->GetTransform()->SetLocalPosition({1, 2, 3});
  CommonUtil::SetPosY(child->GetTransform(), 5);
  // The setter works in world space. The child starts at (10+1, 20+2, 30+3) = (11, 22, 33), and
  // only Y changes. To get there its local Y becomes 5 - 20 = -15, which the local check below
  // sees.
  EXPECT_EQ(child->GetTransform()->GetPosition(), Vec3(11, 5, 33));
  CommonUtil::SetLocalPosX(child->GetTransform(), -4);
  CommonUtil::SetLocalPosZ(child->GetTransform(), 9);
  EXPECT_EQ(child->GetTransform()->GetLocalPosition(), Vec3(-4, -15, 9));

  auto* ui = eng::GameObject::CreateWithTransform<eng::RectTransform>("ui");
  auto* rt = static_cast<eng::RectTransform*>(ui->GetTransform());
  rt->SetAnchoredPosition({3, 4});
  CommonUtil::SetAnchoredPosX(rt, 7);
  EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(7, 4));

  // Null targets are skipped without a crash, and reading the alpha of one gives 0.
  CommonUtil::SetPosY(nullptr, 1);
  CommonUtil::SetLocalPosX(nullptr, 1);
  CommonUtil::SetAnchoredPosX(nullptr, 1);
  CommonUtil::SetSpriteAlpha(nullptr, 1);
  CommonUtil::SetAlpha(nullptr, 1);
  EXPECT_EQ(CommonUtil::GetAlpha(nullptr), 0.0f);
}

TEST_F(CommonUtilTest, UiAlphaIsClampedSpriteAlphaIsNot) {
  auto* go = eng::GameObject::CreateWithTransform<eng::RectTransform>("img");
  auto* image = go->AddComponent<eng::Image>();
  image->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  // The alpha is held to 0..1 and the other channels are left as they were.
  CommonUtil::SetAlpha(image, 1.5f);
  EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  CommonUtil::SetAlpha(image, -0.2f);
  EXPECT_EQ(CommonUtil::GetAlpha(image), 0.0f);

  auto* sr = eng::GameObject::Create("sprite")->AddComponent<eng::SpriteRenderer>();
  sr->SetColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
  // Here 1.5 reaches the renderer as it is, so a caller who wants 0..1 has to clamp it first.
  CommonUtil::SetSpriteAlpha(sr, 1.5f);
  EXPECT_EQ(sr->GetColor(), Color(0.1f, 0.2f, 0.3f, 1.5f));
}

TEST_F(CommonUtilTest, ChildrenAndDescendantsInDepthFirstPreOrder) {
  auto make = [](const char* name, eng::GameObject* parent) {
    auto* go = eng::GameObject::Create(name);
    if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
  };
  auto* root = make("root", nullptr);
  auto* a = make("a", root);
  make("a1", a);
  make("a2", a);
  make("b", root);
  std::vector<eng::Transform*> all;
  CommonUtil::CollectDescendants(root->GetTransform(), all);
  std::vector<std::string> names;
  for (auto* t : all) names.push_back(t->GetGameObject()->GetName());
  // The root itself is left out, and the children of a come before its sibling b.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "b"}));

  // Only direct children are offered to the filter: a1 and a2 would pass it, yet they are not in
  // the result.
  auto direct = CommonUtil::GetChildren(root->GetTransform(),
                                        [](eng::Transform* t) { return t->GetGameObject()->GetName() != "a"; });
  ASSERT_TRUE(direct);
  ASSERT_EQ(direct->size(), 1u);
  EXPECT_EQ((*direct)[0]->GetGameObject()->GetName(), "b");
  // A null parent gives no list at all, not an empty one.
  EXPECT_FALSE(CommonUtil::GetChildren(nullptr));
}

TEST_F(CommonUtilTest, RunToEndDrainsNestedRoutinesAndSkipsWaits) {
  std::vector<int> steps;
  // A coroutine lambda keeps its captures in the closure object, not in the coroutine frame, so
  // inner and outer are named locals that outlive the routine.
  auto inner = [&]() -> eng::Routine {
    steps.push_back(2);
    co_await eng::WaitSeconds{100};
    steps.push_back(3);
  };
  auto outer = [&]() -> eng::Routine {
    steps.push_back(1);
    co_await inner();
    co_await eng::NextFrame{};
    steps.push_back(4);
  };
  eng::Routine r = outer();
  // No frames run here and nobody waits 100 seconds: waits are stepped over, and a nested routine
  // is finished before the outer one goes on, which gives 2 and 3 between 1 and 4.
  CommonUtil::RunToEnd(r);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CommonUtilTest, ListHelpers) {
  std::vector<int> src{5, 1, 4, 2};
  std::vector<int> out;
  CommonUtil::FilterInto<int>(
      &src, [](const int& x) { return x > 2; }, &out);
  EXPECT_EQ(out, (std::vector<int>{5, 4}));
  // An empty predicate accepts everything, and the output is added to, not replaced: 2 kept above
  // plus 4 now makes 6. A null source then adds nothing.
  CommonUtil::FilterInto<int>(&src, {}, &out);
  EXPECT_EQ(out.size(), 6u);
  CommonUtil::FilterInto<int>(nullptr, {}, &out);
  EXPECT_EQ(out.size(), 6u);

  // Sign of f decides; NaN and 0 keep the order (stable).
  std::vector<std::pair<int, int>> items{{2, 0}, {1, 0}, {2, 1}, {1, 1}};
  // Equal keys return NaN, which is neither below nor above 0, so such pairs count as equal and
  // keep their input order: {1, 0} stays ahead of {1, 1}.
  CommonUtil::SortBy<std::pair<int, int>>(items, [](const auto& x, const auto& y) {
    return x.first == y.first ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(x.first - y.first);
  });
  EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));

  std::vector<int> target{0, 0};
  const std::vector<int> source{7, 8, 9};
  // The shorter side sets the count: two elements are copied, the 9 is dropped and the target does
  // not grow.
  CommonUtil::CopyArray<int>(target, source);
  EXPECT_EQ(target, (std::vector<int>{7, 8}));

  struct Provider : qv::IValueProvider<int> {
    int v;
    explicit Provider(int x) : v(x) {}
    int GetValue() override { return v; }
  } p1(3), p2(4);
  // Null entries in the list are passed over, while a null list gives no result at all.
  std::vector<qv::IValueProvider<int>*> providers{&p1, nullptr, &p2};
  EXPECT_EQ(*CommonUtil::CollectValues(&providers), (std::vector<int>{3, 4}));
  EXPECT_FALSE(CommonUtil::CollectValues<int>(nullptr));
}

TEST_F(CommonUtilTest, ParsingIgnoresTheLocaleAndRejectsMalformedText) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // decimal comma, where installed
  // With a decimal comma in force, a parser that follows the locale would stop after the 2.
  EXPECT_EQ(CommonUtil::ParseFloat("2.5"), 2.5f);
  // The locale belongs to the whole process, so it is put back before later cases parse or print
  // numbers.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(CommonUtil::ParseInt(" -42 "), -42);
  EXPECT_EQ(CommonUtil::ParseInt("+7"), 7);
  // Absent text counts as zero, whereas text that is present but empty throws.
  EXPECT_EQ(CommonUtil::ParseInt(std::nullopt), 0);
  EXPECT_EQ(CommonUtil::ParseFloat(std::nullopt), 0.0f);
  EXPECT_THROW(CommonUtil::ParseInt("12abc"), std::invalid_argument);
  EXPECT_THROW(CommonUtil::ParseInt(""), std::invalid_argument);
  // Well-formed but larger than an int can hold, so the exception type differs from that for
  // malformed text.
  EXPECT_THROW(CommonUtil::ParseInt("99999999999"), std::out_of_range);
  // The comma is an error; the text is not cut short to 1.
  EXPECT_THROW(CommonUtil::ParseFloat("1,5"), std::invalid_argument);

  EXPECT_TRUE(CommonUtil::ParseBool("1"));
  EXPECT_FALSE(CommonUtil::ParseBool("0"));
  // The words are matched without regard to case, but a number other than 0 or 1 is refused, not
  // taken as true.
  EXPECT_FALSE(CommonUtil::ParseBool("False"));
  EXPECT_TRUE(CommonUtil::ParseBool("TRUE"));
  EXPECT_FALSE(CommonUtil::ParseBool(std::nullopt));
  EXPECT_THROW(CommonUtil::ParseBool("yes"), std::invalid_argument);
  EXPECT_THROW(CommonUtil::ParseBool("2"), std::invalid_argument);
}

TEST_F(CommonUtilTest, ByteColoursFloorEachChannel) {
  // 0.5 * 255 = 127.5 becomes 127 and 0.999 * 255 = 254.7 becomes 254. ColorHex rounds instead and
  // gives 128 (hex 80) for the same 0.5, so the two are not interchangeable.
  EXPECT_EQ(CommonUtil::ToColor32(Color(1, 0.5f, 0.999f, 0)), (qv::Color32{255, 127, 254, 0}));
  EXPECT_EQ(CommonUtil::ToColor(qv::Color32{255, 0, 51, 255}), Color(1, 0, 0.2f, 1));
}

TEST_F(CommonUtilTest, SetImageSpriteLooksInTheAtlasAndClearsOnAMiss) {
  WritePng("UI/Atlas/common.png", 4, 4);
  Write("UI/Atlas/common.json",
        R"({"$type":"SpriteSheet","texture":"common.png","sprites":[{"name":"dot","rect":[0,0,2,2]}]})");
  // The cache is static; clearing it makes the atlas come from the files just written.
  qv::SpriteAtlasCache::ClearForTesting();
  auto* image = eng::GameObject::CreateWithTransform<eng::RectTransform>("img")->AddComponent<eng::Image>();
  EXPECT_TRUE(CommonUtil::SetImageSprite(image, "common", "dot"));
  ASSERT_TRUE(image->GetSprite());
  EXPECT_EQ(image->GetSprite()->Name(), "dot");
  // A miss also changes the image: the dot set above is taken off, so no stale picture stays on
  // screen.
  EXPECT_FALSE(CommonUtil::SetImageSprite(image, "common", "missing"));
  EXPECT_FALSE(image->GetSprite());
  EXPECT_FALSE(CommonUtil::SetImageSprite(nullptr, "common", "dot"));
  // Empty names load nothing.
  EXPECT_EQ(qv::SpriteAtlasCache::GetSprite("", "common"), nullptr);
  EXPECT_EQ(qv::SpriteAtlasCache::GetSprite("dot", ""), nullptr);
  // Leaves nothing from this temporary folder for later cases to find.
  qv::SpriteAtlasCache::ClearForTesting();
}

TEST(ColorHexTest, HexAndPackedForms) {
  EXPECT_EQ(ColorHex::ToHex8(Color(1, 0.5f, 0, 1)), "FF8000FF");  // 127.5 rounds to even 128
  EXPECT_EQ(ColorHex::ToHex6(Color(1, 0.5f, 0, 1)), "FF8000");
  EXPECT_EQ(ColorHex::ToPacked(Color(0, 0, 0.5f / 255.0f * 1.0f, 0)), 0u);  // 0.5 rounds to even 0
  // Only the low 24 bits are written, so the top byte 12 does not appear.
  EXPECT_EQ(ColorHex::PackedToHex6(0x12ABCDEFu), "ABCDEF");
  // The second argument is where reading starts; 1 steps over the "#".
  const Color c = ColorHex::FromHex8("#11223344", 1);
  EXPECT_EQ(ColorHex::ToHex8(c), "11223344");
  // Red sits in the top byte and alpha in the lowest, the same order as the text, and letter case
  // does not matter.
  EXPECT_EQ(ColorHex::FromPacked(0xFF8000FFu), ColorHex::FromHex8("ff8000ff"));
  // Six digits carry no alpha, so the colour comes out opaque.
  EXPECT_EQ(ColorHex::FromHex6("00FF00").a, 1.0f);
  // Non-hex characters count as 15, and so do digits past the end.
  EXPECT_EQ(ColorHex::FromHex8("zz000000").r, 1.0f);
  // Two digits are given and the six missing ones read as F. In the next check, reading from index
  // 4 finds EF and fills in the other four.
  EXPECT_EQ(ColorHex::ToHex8(ColorHex::FromHex8("12")), "12FFFFFF");
  EXPECT_EQ(ColorHex::ToHex6(ColorHex::FromHex6("ABCDEF", 4)), "EFFFFF");
  EXPECT_EQ(ColorHex::HexDigit('b'), 11);
  EXPECT_EQ(ColorHex::HexDigit('g'), 15);
}

TEST(HSVColorTest, ConversionsClampAndLerp) {
  // The constructor clamps its arguments: 1.5 and 2 become 1, and -1 becomes 0.
  const HSVColor clamped(1.5f, -1.0f, 0.5f, 2.0f);
  EXPECT_EQ(clamped.H, 1.0f);
  EXPECT_EQ(clamped.S, 0.0f);
  EXPECT_EQ(clamped.colorAddition, 1.0f);
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue runs from 0 to 1 round the circle, so green is at 2/6, blue at 4/6 and magenta at 5/6.
  // Grey has no hue of its own and gets 0 with zero saturation. V is the largest channel, hence
  // 0.5 for the dark blue. Thirds are not exact in binary, so the checks allow a small error.
  for (const Case& c :
       {Case{Color(1, 0, 0), 0, 1, 1}, Case{Color(0, 1, 0), 1.0f / 3, 1, 1}, Case{Color(0, 0, 0.5f), 2.0f / 3, 1, 0.5f},
        Case{Color(0.5f, 0.5f, 0.5f), 0, 0, 0.5f}, Case{Color(1, 0, 1), 5.0f / 6, 1, 1}}) {
    const HSVColor hsv(c.rgb);
    EXPECT_NEAR(hsv.H, c.h, 1e-6f);
    EXPECT_NEAR(hsv.S, c.s, 1e-6f);
    EXPECT_NEAR(hsv.V, c.v, 1e-6f);
    const Color back = hsv.ToRGB();
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
  }
  // Hue moves as a number, not round the circle.
  EXPECT_FLOAT_EQ(HSVColor::Lerp(HSVColor(0.9f, 1, 1), HSVColor(0.1f, 1, 1), 0.5f).H, 0.5f);
  // The factor is held to 1, so 7 gives the end hue 0.4; unclamped, it would run on to 0.2 + 7 *
  // 0.2 = 1.6.
  EXPECT_FLOAT_EQ(HSVColor::Lerp(HSVColor(0.2f, 0, 0), HSVColor(0.4f, 0, 0), 7.0f).H, 0.4f);
}

TEST(TriangulatorTest, SquaresBothWaysConcaveShapesAndDegenerateInput) {
  const std::vector<Vec2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Vec2> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Counter-clockwise corners give a positive area and clockwise ones a negative area.
  EXPECT_FLOAT_EQ(Triangulator::SignedArea(ccw), 1.0f);
  EXPECT_FLOAT_EQ(Triangulator::SignedArea(cw), -1.0f);
  for (const auto& square : {ccw, cw}) {
    // The result is a flat list of corner indices, three per triangle. A simple polygon of n
    // corners needs n - 2 triangles, so the square gives 2 triangles and 6 indices in either
    // direction.
    const auto idx = Triangulator::Triangulate(square);
    ASSERT_EQ(idx.size(), 6u);
    float area = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3)
      area += std::abs(Triangulator::SignedArea({square[idx[t]], square[idx[t + 1]], square[idx[t + 2]]}));
    EXPECT_FLOAT_EQ(area, 1.0f);
  }
  // An L shape: 4 triangles covering area 3, none through the notch.
  const std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The shape is a 2x2 square less one unit corner, so its area is 4 - 1 = 3, and its 6 corners
  // give 4 triangles.
  const auto idx = Triangulator::Triangulate(ell);
  ASSERT_EQ(idx.size(), 12u);
  float area = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    const std::vector<Vec2> tri{ell[idx[t]], ell[idx[t + 1]], ell[idx[t + 2]]};
    area += std::abs(Triangulator::SignedArea(tri));
    const Vec2 centre = (tri[0] + tri[1] + tri[2]) / 3.0f;
    // The missing corner is where x and y are both above 1, so a triangle centred there would lie
    // across the notch.
    EXPECT_FALSE(centre.x > 1 && centre.y > 1);
  }
  EXPECT_FLOAT_EQ(area, 3.0f);

  // Points on one line enclose no area, and two points make no triangle, so both give an empty
  // list.
  EXPECT_TRUE(Triangulator::Triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
  EXPECT_TRUE(Triangulator::Triangulate({{0, 0}, {1, 1}}).empty());
  // The old contents must go even when there is nothing to put in their place, or a caller reusing
  // the list would draw stale triangles.
  std::vector<int> reused{9, 9, 9};
  Triangulator::TriangulateInto({{0, 0}, {1, 0}}, reused);
  EXPECT_TRUE(reused.empty());
}

}  // namespace
