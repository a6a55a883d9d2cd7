/*
 * Covers the helpers beneath the UI windows: hex and rich text formatting, line geometry from a
 * widget to the screen edges, object tree utilities, and string attributes looked up by type. The
 * text and line cases are mostly pure calls with input and expected output. The object tests build
 * small hierarchies inside an engine scope and check what the helpers changed. Several cases pin
 * the fallback for bad input, such as white for short colour text or -1 for a tree with nothing
 * sortable.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "windows/rich_text_util.h"
#include "windows/ui_object_util.h"
#include "windows/widget_edge_lines.h"

namespace qv {
namespace {

TEST(HexCodec, DigitsReadAnythingElseAsFifteen) {
  struct Case {
    char c;
    int value;
  };
  for (const Case& k : {Case{'0', 0}, Case{'9', 9}, Case{'a', 10}, Case{'F', 15}, Case{'g', 15}, Case{'#', 15}})
    EXPECT_EQ(HexCodec::DigitValue(k.c), k.value) << k.c;
  EXPECT_EQ(HexCodec::DigitChar(11), 'B');
  // A value above 15 is held at the last digit instead of running past it.
  EXPECT_EQ(HexCodec::DigitChar(16), 'F');
  // Only the low 24 bits are printed, so the leading 12 is dropped. ToHex2 likewise keeps just the
  // low byte.
  EXPECT_EQ(HexCodec::ToHex6(0x12ABCDEFu), "ABCDEF");
  EXPECT_EQ(HexCodec::ToHex2(0x1FFu), "FF");
  // 0.2 * 255 is 51, a whole step, so packing and unpacking should lose nothing.
  EXPECT_EQ(HexCodec::UnpackRgba(HexCodec::PackRgba({1, 0, 0.2f, 1})).b, 51.0f / 255.0f);
}

TEST(RichTextUtil, ParsesHexAndRoundsChannelsHalfToEven) {
  // Each z reads as 15, so a pair makes 15 * 16 + 15 = 255 and the channel comes out as 1 without
  // any error path.
  const eng::Color white = RichTextUtil::ParseRgb("zzzzzz", 0);
  EXPECT_EQ(white.r, 1.0f);
  EXPECT_EQ(white.g, 1.0f);
  EXPECT_EQ(white.b, 1.0f);
  // Start index 1 steps over the '#'. The pairs are then ff, 80, 00 and 40, so green is 128 and
  // alpha 64.
  const eng::Color c = RichTextUtil::ParseRgba("#ff800040", 1);
  EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 64.0f / 255.0f);
  // Here the '#' is passed over although the second argument is 0. Reading from the '#' itself
  // would give 15 * 16 + 8 = 248.
  EXPECT_FLOAT_EQ(RichTextUtil::ParseChannel("#80", 0), 128.0f / 255.0f);

  // Values outside 0 to 1 clamp to 00 or FF. The 0.5 step tells the rounding modes apart: half-up
  // would give 01, half-to-even gives 00.
  struct Case {
    float value;
    const char* hex;
  };
  // 127.5 and 0.5 are ties and go to the even neighbour.
  for (const Case& k :
       {Case{0.5f, "80"}, Case{1.2f, "FF"}, Case{-0.1f, "00"}, Case{0.5f / 255.0f, "00"}, Case{1.5f / 255.0f, "02"}})
    EXPECT_EQ(RichTextUtil::ChannelToHex(k.value), k.hex) << k.value;
}

TEST(RichTextUtil, ShortTextLogsAndGivesWhite) {
  eng::LogCapture log;
  // Three channels need six digits and this text has four, so the whole colour falls back to
  // white.
  const eng::Color c = RichTextUtil::ParseRgb("ff00", 0);
  EXPECT_EQ(c.g, 1.0f);
  EXPECT_EQ(RichTextUtil::ParseChannel("#8", 0), 1.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
}

TEST(RichTextUtil, StylesWrapInListOrder) {
  // The first style ends up innermost, so the colour wraps the bold tag. The empty value and the
  // int are skipped, and style u adds no tag here.
  const std::vector<std::any> styles{RichTextStyle::b, std::any{}, 42, eng::Color(1, 0, 0, 1), RichTextStyle::u};
  EXPECT_EQ(RichTextUtil::ApplyStyles("hi", &styles), "<color=#FF0000FF><b>hi</b></color>");
  EXPECT_EQ(RichTextUtil::ApplyStyles("hi", nullptr), "hi");
  EXPECT_EQ(RichTextUtil::ApplyStyle("x", RichTextStyle::i), "<i>x</i>");
  // The bracket form has no alpha, so 0.3 is dropped. Blue at 0.5 is the 127.5 tie that rounds to
  // 80 hex.
  EXPECT_EQ(RichTextUtil::ApplyBracketColor("x", {0, 1, 0.5f, 0.3f}), "[c][00FF80]x[-][/c]");
  EXPECT_EQ(RichTextTags::ColorTags().at("[color5]"), "[ff8000]");
}

TEST(LineIntersect, ParallelAndBothVerticalMeetNowhere) {
  EXPECT_FALSE(LineIntersect::Intersect({0, 0}, {1, 1}, {0, 1}, {1, 2}));
  // Two vertical lines have no slope to compare, so this case is separate from the parallel one
  // above.
  EXPECT_FALSE(LineIntersect::Intersect({2, 0}, {2, 5}, {3, 0}, {3, 1}));
  const auto cross = LineIntersect::Intersect({0, 0}, {2, 2}, {0, 2}, {2, 0});
  ASSERT_TRUE(cross);
  EXPECT_FLOAT_EQ(cross->x, 1.0f);
  EXPECT_FLOAT_EQ(cross->y, 1.0f);
  // The second line is y = x + 1, which reaches 4 at x = 3. That lies past the end of its segment,
  // so the inputs act as endless lines and not as segments.
  const auto firstVertical = LineIntersect::Intersect({3, 0}, {3, 1}, {0, 1}, {1, 2});
  ASSERT_TRUE(firstVertical);
  EXPECT_FLOAT_EQ(firstVertical->y, 4.0f);
  // The same two lines in swapped order must give the same point, whichever of them is vertical.
  const auto secondVertical = LineIntersect::Intersect({0, 1}, {1, 2}, {3, 0}, {3, 1});
  ASSERT_TRUE(secondVertical);
  EXPECT_FLOAT_EQ(secondVertical->x, 3.0f);
  EXPECT_FLOAT_EQ(secondVertical->y, 4.0f);
}

TEST(WidgetEdgeLines, SidesReachTheNearestScreenEdge) {
  // Nearer to the reference wins; edge 2 takes a tie.
  const auto hit = WidgetEdgeLines::NearestEdgeHit({0, 0}, {1, 1}, {0, 10}, {10, 10}, {5, 0}, {5, 10}, {0, 0});
  // The line y = x meets the first edge at (10, 10) and the second at (5, 5), and the second hit
  // is nearer to the origin.
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->x, 5.0f);
  // All three lines are vertical, so neither edge is hit.
  EXPECT_FALSE(WidgetEdgeLines::NearestEdgeHit({0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 0}));
  // A point within a fraction of a unit counts as on the edge. The codes seen here are 1 for top,
  // 3 for left, 4 for right and 0 for no edge; in the corner, right wins over top.
  EXPECT_EQ(WidgetEdgeLines::EdgeTypeOfPoint({0.4f, 7}, {100, 50}), 3);
  EXPECT_EQ(WidgetEdgeLines::EdgeTypeOfPoint({100, 50}, {100, 50}), 4);
  EXPECT_EQ(WidgetEdgeLines::EdgeTypeOfPoint({30, 50.2f}, {100, 50}), 1);
  EXPECT_EQ(WidgetEdgeLines::EdgeTypeOfPoint({30, 20}, {100, 50}), 0);

  // Without a camera there is no projection to work from, so the result is empty.
  EXPECT_FALSE(WidgetEdgeLines::Compute(nullptr, {}, {}, {}, {}, 1));
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetScreenSize(200, 100);
  auto* camGo = eng::GameObject::Create("cam");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(50.0f);  // one world unit per pixel, origin at the centre
  camGo->GetTransform()->SetPosition({0, 0, -10});
  // A tilted quad: every side slopes, so each meets an edge.
  const auto lines = WidgetEdgeLines::Compute(cam, {-10, -12, 0}, {-12, 10, 0}, {10, 12, 0}, {12, -10, 0}, 4);
  ASSERT_TRUE(lines);
  for (const LineInfo& l : *lines) {
    EXPECT_TRUE(l.isValid);
    EXPECT_NE(l.edgeType, 0);
    EXPECT_EQ(l.width, 4.0f);
  }
  EXPECT_EQ((*lines)[0].point1_widget_world, eng::Vec3(-10, -12, 0));
  // The top side climbs gently to the right: the right edge is nearer to
  // its corner than the top edge, at y = 12 + 90 x 2 / 22.
  EXPECT_EQ((*lines)[1].edgeType, 4);
  // The side from (-12, 10) to (10, 12) rises 2 over 22. After 90 more units in x it is at about
  // 20.2, well under the top edge at 50.
  EXPECT_NEAR((*lines)[1].point2_edge_world.x, 100.0f, 1e-3f);
  EXPECT_NEAR((*lines)[1].point2_edge_world.y, 12.0f + 90.0f * 2.0f / 22.0f, 1e-3f);
}

TEST(LineInfo, OffsetPointMovesOutwardAlongTheSlant) {
  LineInfo l;
  l.point1_widget_world = {0, 0, 0};
  l.point2_edge_world = {10, 10, 0};
  l.width = 4;
  l.edgeType = 4;
  const eng::Vec3 p = l.GetOffsetPoint();
  // Half of width 4 is 2, and a 45 degree slant leaves 2 / sqrt(2), about 1.41, of that in x.
  EXPECT_NEAR(p.x, 10 + 2 / std::sqrt(2.0f), 1e-4f);
  l.edgeType = 0;
  // Edge type 0 means no edge was met, so the point is returned unshifted.
  EXPECT_EQ(l.GetOffsetPoint(), l.point2_edge_world);
}

// A sortable component beside the canvases.
class OrderTarget : public eng::Component, public ISortingOrderTarget {
 public:
  int order = 0;
  int GetSortingOrder() const override { return order; }
  void SetSortingOrder(int o) override { order = o; }
};

// Returns the new object, so calls can be nested to build a chain.
eng::GameObject* Child(eng::GameObject* parent, const char* name) {
  auto* go = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
  go->GetTransform()->SetParent(parent->GetTransform(), false);
  return go;
}

TEST(UIObjectUtil, SortingOrdersNumberEveryCanvasAndTargetFromTheBase) {
  eng::EngineTestScope engine;
  auto* window = eng::GameObject::CreateWithTransform<eng::RectTransform>("w");
  auto* c5 = window->AddComponent<eng::Canvas>();
  c5->sortingOrder = 5;
  auto* a = Child(window, "a");
  auto* c1 = a->AddComponent<eng::Canvas>();
  c1->sortingOrder = 1;
  auto* b = Child(window, "b");
  // This branch is inactive on purpose: its canvas must still be numbered.
  b->SetActive(false);
  auto* c3 = b->AddComponent<eng::Canvas>();
  c3->sortingOrder = 3;
  EXPECT_EQ(UIObjectUtil::GetMaxSortingOrder(window, false), 5);
  // Canvases are renumbered in ascending order of their old values: 1, 3, 5 become 100, 101, 102.
  // Their relative order is kept and the gaps close.
  UIObjectUtil::SetSortingOrders(window, 100);
  EXPECT_EQ(c5->sortingOrder, 102);
  EXPECT_EQ(c1->sortingOrder, 100);
  EXPECT_EQ(c3->sortingOrder, 101);
  EXPECT_EQ(UIObjectUtil::GetEdgeCanvasObject(window, false, false), a);
  EXPECT_EQ(UIObjectUtil::GetEdgeCanvasObject(window, true, true), window);

  auto* t = Child(a, "t")->AddComponent<OrderTarget>();
  t->order = 150;
  // With true, sorting targets count as well as canvases, so 150 beats the highest canvas at 102.
  EXPECT_EQ(UIObjectUtil::GetMaxSortingOrder(window, true), 150);
  auto* empty = eng::GameObject::Create("empty");
  EXPECT_EQ(UIObjectUtil::GetMaxSortingOrder(empty, true), -1);
}

TEST(UIObjectUtil, FindsByPathThenDepthFirstAndAttachesWithLayer) {
  eng::EngineTestScope engine;
  auto* root = eng::GameObject::Create("root");
  auto* a = Child(root, "a");
  auto* deep = Child(Child(a, "x"), "target");
  auto* b = Child(root, "b");
  auto* direct = Child(b, "target");
  EXPECT_EQ(UIObjectUtil::FindDescendant(root->GetTransform(), "b/target"), direct->GetTransform());
  // The root has no direct child named "target", so the search goes depth first and enters a
  // before b, finding the deeper object.
  EXPECT_EQ(UIObjectUtil::FindDescendant(root->GetTransform(), "target"), deep->GetTransform());
  EXPECT_EQ(UIObjectUtil::FindDescendant(root->GetTransform(), ""), nullptr);
  EXPECT_EQ(UIObjectUtil::FindDescendant(nullptr, "a"), nullptr);

  UIObjectUtil::SetLayerByName(root->GetTransform(), "UI");
  EXPECT_EQ(ObjectLayer::Of(deep), 5);
  eng::LogCapture log;
  UIObjectUtil::SetLayerByName(root->GetTransform(), "NoSuchLayer");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  // An unknown layer name warns and leaves the layers already set in place.
  EXPECT_EQ(ObjectLayer::Of(deep), 5);

  auto* loose = eng::GameObject::Create("loose");
  loose->GetTransform()->SetLocalPosition({3, 4, 5});
  loose->GetTransform()->SetLocalScale({2, 2, 2});
  // The child's old position and scale are replaced by 0 and 1, and it takes the layer of its new
  // parent.
  UIObjectUtil::AttachChild(b->GetTransform(), loose->GetTransform(), true, true);
  EXPECT_EQ(loose->GetTransform()->GetParent(), b->GetTransform());
  EXPECT_EQ(loose->GetTransform()->GetLocalPosition(), eng::Vec3(0));
  EXPECT_EQ(loose->GetTransform()->GetLocalScale(), eng::Vec3(1));
  EXPECT_EQ(ObjectLayer::Of(loose), 5);
}

TEST(UIObjectUtil, WindowBgGoesFirstUnderTheLowestCanvasAndIsFoundAgain) {
  eng::EngineTestScope engine;
  auto* window = eng::GameObject::CreateWithTransform<eng::RectTransform>("w");
  window->AddComponent<eng::Canvas>()->sortingOrder = 4;
  auto* low = Child(window, "low");
  low->AddComponent<eng::Canvas>()->sortingOrder = 2;
  Child(low, "content");
  const auto made = UIObjectUtil::CreateWindowBg(window, false, 0.6f);
  ASSERT_NE(made.object, nullptr);
  EXPECT_TRUE(made.created);
  // Canvas order 2 is lower than the window's own 4, so the background goes under that child,
  // ahead of the existing content.
  EXPECT_EQ(made.object->GetTransform()->GetParent(), low->GetTransform());
  EXPECT_EQ(made.object->GetTransform()->GetSiblingIndex(), 0);
  EXPECT_FLOAT_EQ(made.object->GetComponent<eng::Image>()->GetColor().a, 0.6f);
  // The second call finds the object made earlier, even though its flag differs, so a window
  // doesn't collect backgrounds.
  const auto again = UIObjectUtil::CreateWindowBg(window, true, 0.6f);
  EXPECT_EQ(again.object, made.object);
  EXPECT_FALSE(again.created);
  EXPECT_EQ(UIObjectUtil::CreateWindowBg(nullptr, true, 1).object, nullptr);

  auto* plain = eng::GameObject::CreateWithTransform<eng::RectTransform>("plain");
  // With no canvas in the tree the window itself becomes the parent. Passing true gives alpha 0
  // whatever alpha is asked for.
  const auto clear = UIObjectUtil::CreateWindowBg(plain, true, 0.6f);
  EXPECT_EQ(clear.object->GetTransform()->GetParent(), plain->GetTransform());
  EXPECT_EQ(clear.object->GetComponent<eng::Image>()->GetColor().a, 0.0f);
}

struct PathAttr : IStringAttribute {
  std::string path;
  explicit PathAttr(std::string p) : path(std::move(p)) {}
  const std::string& GetString() const override { return path; }
};
// Empty types that serve only as typeid keys. Derived does not inherit from BaseClass in C++; the
// link exists only through DeclareBase.
struct BaseClass {};
struct Derived {};
struct Unrelated {};

TEST(AttributeUtil, ReadsTheDeclarationOfTheClassOrItsBases) {
  AttributeUtil::Declare(typeid(BaseClass), PathAttr("UI/base"));
  AttributeUtil::DeclareBase(typeid(Derived), typeid(BaseClass));
  // Derived has no declaration of its own, so the lookup climbs to BaseClass. With no declaration
  // along the way, or a null type, the result is nullopt.
  EXPECT_EQ(AttributeUtil::GetAttributeString<PathAttr>(&typeid(Derived)), "UI/base");
  EXPECT_EQ(AttributeUtil::GetAttributeString<PathAttr>(&typeid(Unrelated)), std::nullopt);
  EXPECT_EQ(AttributeUtil::GetAttributeString<PathAttr>(nullptr), std::nullopt);
}

}  // namespace
}  // namespace qv
