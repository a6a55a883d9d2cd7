// Rect transforms, canvas scaling and placement, layout, graphics and the
// draw order the UI pass produces.

#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/testing.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pass.h"

namespace {

using namespace eng;

// Builds a rect on a fresh object; the static_cast holds because CreateWithTransform was asked for
// a RectTransform. A null parent leaves it a root. The size goes in as a size delta, which equals
// the rect's size only while both anchors coincide, so tests that spread the anchors set the delta
// again or expect a different width.
RectTransform* MakeRect(const char* name, Transform* parent, Vec2 size = {100, 100}) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  if (parent) rt->SetParent(parent, false);
  rt->SetSizeDelta(size);
  return rt;
}

// Adds the scaler, already set up, before the Canvas. Tests read the scale and the rect straight
// after this call with no frame in between, so keep that order. With match 0 only the width
// counts: 540 / 1080 gives 0.5 on the test screen.
Canvas* MakeCanvas(float match = 0.0f) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>("Canvas");
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = match;
  return go->AddComponent<Canvas>();
}

// A failure is reported at these lines rather than at the caller's, so the label is what tells one
// call from another. The tolerance absorbs float error from chained transforms.
void ExpectVec(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// The parent spans -200..200 by -100..100, so the anchors mark out -200..200 by 0..100, a 400 x
// 100 area. The size delta of -20 on each axis leaves 380 x 80.
TEST(RectTransformTest, AnchorsPivotAndSizeGiveTheRectAndCorners) {
  EngineTestScope engine;
  RectTransform* parent = MakeRect("parent", nullptr, {400, 200});
  RectTransform* child = MakeRect("child", parent, {50, 20});
  // Stretch across the top half with 10 units of inset on each side.
  child->SetAnchors({0, 0.5f}, {1, 1});
  // With the pivot at the top-left, the anchored position is measured from the top-left of the
  // anchor area: (-200, 100) + (10, -10) = (-190, 90). The rect hangs right and down from there,
  // which puts its bottom-left corner at (-190, 10) and its top-right at (190, 90).
  child->SetPivot({0, 1});
  child->SetSizeDelta({-20, -20});
  child->SetAnchoredPosition({10, -10});
  const Rect r = child->GetRect();
  EXPECT_FLOAT_EQ(r.width, 380);
  EXPECT_FLOAT_EQ(r.height, 80);
  // Corners run from the bottom-left through the top-left to the top-right, so indices 0 and 2 are
  // opposite corners and fix the whole rectangle.
  const auto c = child->GetWorldCorners();
  ExpectVec({c[0].x, c[0].y}, {-190, 10}, "bottom-left");
  ExpectVec({c[2].x, c[2].y}, {190, 90}, "top-right");
  ExpectVec(child->GetAnchoredPosition(), {10, -10}, "anchored");
}

// Sets a child whose anchors meet in one point beside one whose anchors span the parent. A parent
// resize moves the first and resizes the second, and only a resize may fire onRectSizeChanged.
TEST(RectTransformTest, ParentResizeKeepsAnchoredPositionAndReportsSizeChanges) {
  EngineTestScope engine;
  RectTransform* parent = MakeRect("parent", nullptr, {400, 200});
  RectTransform* pinned = MakeRect("pinned", parent, {50, 50});
  pinned->SetAnchors({1, 1}, {1, 1});
  pinned->SetAnchoredPosition({-25, -25});
  RectTransform* stretched = MakeRect("stretched", parent);
  stretched->StretchToParent();
  int pinnedChanges = 0, stretchedChanges = 0;
  pinned->onRectSizeChanged.Add([&] { ++pinnedChanges; });
  stretched->onRectSizeChanged.Add([&] { ++stretchedChanges; });

  // The parent's top-right corner moves from (200, 100) to (300, 150). The pinned child stays 25
  // units inside it on both axes, so its centre lands on (275, 125) while its size remains 50 x
  // 50.
  parent->SetSizeDelta({600, 300});
  ExpectVec(pinned->GetAnchoredPosition(), {-25, -25}, "pinned keeps its anchored position");
  const Vec3 p = pinned->GetPosition();
  ExpectVec({p.x, p.y}, {275, 125}, "pinned follows the corner");
  EXPECT_EQ(pinnedChanges, 0);
  EXPECT_EQ(stretchedChanges, 1);
  EXPECT_FLOAT_EQ(stretched->GetRect().width, 600);
  // Listeners may do costly work on a size change, so setting an equal size has to stay silent;
  // the count remains at 1 from the resize before.
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(stretchedChanges, 1) << "the same size is no change";
}

// On an overlay canvas the conversion needs no camera, hence the null argument. The box centre is
// 100 units right of the screen centre, which is 50 pixels, so it sits at (320, 480).
TEST(RectTransformTest, ScreenPointToLocalPointOnAnOverlay) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* box = MakeRect("box", canvas->GetTransform(), {200, 100});
  box->SetAnchoredPosition({100, 0});
  // 540 x 960 screen, reference 1080 x 1920: half a pixel per unit.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  Vec2 local;
  // The 25 pixels above the centre become 50 local units at half a pixel per unit. The result is
  // relative to the box's own pivot, not to the canvas.
  ASSERT_TRUE(box->ScreenPointToLocalPoint({270 + 50, 480 + 25}, nullptr, local));
  ExpectVec(local, {0, 50}, "centre of the box plus 50 units up");
  // Half of the 200 unit width is 50 pixels, so 49 pixels from the centre is just inside the right
  // edge and 51 just outside. The exact edge is left untested because rounding could decide it
  // either way.
  EXPECT_TRUE(box->ContainsScreenPoint({270 + 50 + 49, 480}, nullptr));
  EXPECT_FALSE(box->ContainsScreenPoint({270 + 50 + 51, 480}, nullptr));
}

// Match blends the width and height ratios as powers, not linearly. For 540 x 1920 against 1080 x
// 1920 the ratios are 0.5 and 1, and a match of 0.5 gives sqrt(0.5) = 0.7071, where a plain
// average would give 0.75. At match 1 only the height counts: 1080 / 1920 = 0.5625.
TEST(CanvasScalerTest, ScaleFollowsTheScreenByMatch) {
  struct Case {
    Vec2 screen;
    float match;
    float want;
  } cases[] = {
      {{540, 960}, 0.0f, 0.5f},      {{1080, 1920}, 0.5f, 1.0f},       {{1080, 1080}, 0.0f, 1.0f},
      {{1080, 1080}, 1.0f, 0.5625f}, {{540, 1920}, 0.5f, 0.70710678f},
  };
  // The scaler is used bare, with no game object or engine scope, so ComputeScaleFactor has to
  // work from its own fields and the screen size passed in.
  CanvasScaler s;
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.want, 1e-5f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
  }
  // In this mode the screen size plays no part: even a 10 x 10 screen yields the fixed factor.
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({10, 10}), 2.0f);
}

// A root canvas takes its rect from the screen divided by the scale: 540 / 0.5 by 960 / 0.5 is
// 1080 x 1920 units, while PixelRect stays in pixels. The size delta is never set here, so the
// canvas has to drive it.
TEST(CanvasTest, RootCanvasCoversTheScreenAndFollowsAResize) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas(0.0f);
  ExpectVec(canvas->GetRectTransform()->GetRect().Size(), {1080, 1920}, "reference size");
  const Rect px = canvas->PixelRect();
  EXPECT_FLOAT_EQ(px.width, 540);
  EXPECT_FLOAT_EQ(px.height, 960);
  engine.Platform().SetScreenSize(1080, 1080);
  // The new screen size is checked after a frame. At 1080 x 1080 with the width matched the scale
  // becomes 1, so the height in units shrinks to 1080 instead of keeping the reference 1920.
  engine.Frame();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  ExpectVec(canvas->GetRectTransform()->GetRect().Size(), {1080, 1080}, "width matched");
}

// Offsets run down from the holder's top edge: 20 of padding, 40 for the first child, 5 of
// spacing, then 60 for the last, so the edges fall at 20, 60, 65 and 125. No frame runs, so the
// forced rebuild alone must place the children.
TEST(LayoutTest, VerticalGroupStacksActiveChildrenAndRebuildsAtOnce) {
  EngineTestScope engine;
  RectTransform* holder = MakeRect("holder", nullptr, {300, 500});
  auto* group = holder->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The expected width of 280 is 300 less the two side
  // paddings of 10, and the first child starts 20 below the top.
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  group->childControlWidth = true;
  RectTransform* a = MakeRect("a", holder, {50, 40});
  // This child is tall enough that counting it by mistake would push the last child far out of
  // place.
  RectTransform* hidden = MakeRect("hidden", holder, {50, 1000});
  RectTransform* b = MakeRect("b", holder, {50, 60});
  hidden->GetGameObject()->SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
  // The holder's top edge is at y = 250.
  const auto ca = a->GetWorldCorners(), cb = b->GetWorldCorners();
  EXPECT_FLOAT_EQ(ca[1].y, 250 - 20);
  EXPECT_FLOAT_EQ(ca[0].y, 250 - 60);
  EXPECT_FLOAT_EQ(cb[1].y, 250 - 65) << "inactive child takes no room";
  EXPECT_FLOAT_EQ(cb[0].y, 250 - 125);
  EXPECT_FLOAT_EQ(a->GetRect().width, 280);
  EXPECT_FLOAT_EQ(ca[0].x, -150 + 10);
}

// A canvas holding a group that holds a nested group: frames lay out only
// what changed, and whatever changed is laid out as a full rebuild would.
TEST(LayoutTest, AFrameLaysOutOnlyTheGroupsWhoseInputsOrPlacementsChanged) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("outer", canvas->GetTransform(), {400, 900});
  auto* outerGroup = outer->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  outerGroup->spacing = 4;
  outerGroup->childControlWidth = true;
  RectTransform* a = MakeRect("a", outer, {50, 40});
  RectTransform* inner = MakeRect("inner", outer, {50, 300});
  auto* innerGroup = inner->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  innerGroup->childControlWidth = true;
  innerGroup->fitHeightToChildren = true;
  RectTransform* x = MakeRect("x", inner, {10, 30});
  RectTransform* y = MakeRect("y", inner, {10, 50});
  RectTransform* b = MakeRect("b", outer, {50, 60});

  // The counter is static and keeps running across tests, so only the difference over one frame
  // means anything.
  auto frameLayouts = [&] {
    const std::uint64_t before = VerticalLayoutGroup::LayoutCount();
    engine.Frame();
    return VerticalLayoutGroup::LayoutCount() - before;
  };
  frameLayouts();
  // The nested group's fitted height reaches its parent a frame later.
  frameLayouts();
  EXPECT_EQ(frameLayouts(), 0u) << "nothing changed";
  EXPECT_EQ(frameLayouts(), 0u) << "nothing changed, again";
  // The nested group fits itself to its children, 30 + 50 = 80, replacing the 300 it was created
  // with. Widths go the other way: the outer group gives the nested one 400, and that one passes
  // it on.
  EXPECT_FLOAT_EQ(inner->GetRect().height, 80);
  EXPECT_FLOAT_EQ(x->GetRect().width, 400) << "widths follow the outer group down";

  // What a rebuild of everything from scratch would give.
  auto expectSettled = [&](const char* what) {
    const Vec3 pa = a->GetLocalPosition(), pi = inner->GetLocalPosition(), pb = b->GetLocalPosition();
    const Vec3 px = x->GetLocalPosition(), py = y->GetLocalPosition();
    const Vec2 si = inner->GetSizeDelta();
    LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
    LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
    EXPECT_EQ(a->GetLocalPosition(), pa) << what;
    EXPECT_EQ(inner->GetLocalPosition(), pi) << what;
    EXPECT_EQ(b->GetLocalPosition(), pb) << what;
    EXPECT_EQ(x->GetLocalPosition(), px) << what;
    EXPECT_EQ(y->GetLocalPosition(), py) << what;
    EXPECT_EQ(inner->GetSizeDelta(), si) << what;
  };

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The steps run in order on one hierarchy and their effects add up, so moving or removing an
  // entry alters what later ones start from. The height expected after the loop depends on several
  // of them.
  const Change changes[] = {
      {"a field of the group", [&] { outerGroup->spacing = 10; }},
      {"a field of the nested group", [&] { innerGroup->padding.top = 7; }},
      {"a child's size",
       [&] {
         a->SetSizeDelta({50, 45});
       }},
      {"a nested child's size",
       [&] {
         y->SetSizeDelta({10, 65});
       }},
      {"a child's scale",
       [&] {
         b->SetLocalScale({1, 2, 1});
       }},
      {"a child's pivot",
       [&] {
         b->SetPivot({0.5f, 0.0f});
       }},
      {"a child moved by someone else",
       [&] {
         a->SetAnchoredPosition({33, -5});
       }},
      {"a child switched off", [&] { a->GetGameObject()->SetActive(false); }},
      {"a child switched on", [&] { a->GetGameObject()->SetActive(true); }},
      {"a child added",
       [&] {
         MakeRect("c", inner, {10, 20});
       }},
      {"children reordered", [&] { b->SetAsFirstSibling(); }},
      {"the group's own size",
       [&] {
         outer->SetSizeDelta({500, 900});
       }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_GT(frameLayouts(), 0u) << c.what;
    frameLayouts();  // a fitted height travelling up
    expectSettled(c.what);
    // This also shows that the forced rebuilds just made do not themselves count as a change,
    // which would keep the groups laying out forever.
    EXPECT_EQ(frameLayouts(), 0u) << "settled after " << c.what;
  }

  // A switched-off group is not laid out, and is when it comes back.
  innerGroup->SetEnabled(false);
  y->SetSizeDelta({10, 20});
  frameLayouts();
  // 7 of top padding, then 30, 65 and the added child's 20 make 122. The 65 is the second child's
  // height from before it was cut to 20, so the disabled group has kept its old result.
  EXPECT_FLOAT_EQ(inner->GetRect().height, 7 + 30 + 65 + 20) << "kept while off";
  innerGroup->SetEnabled(true);
  EXPECT_GT(frameLayouts(), 0u);
}

// The sprite covers only part of its 64 x 32 texture, so the size must come from the sprite's
// rectangle. The rect starts at 100 x 100, which means the expected size cannot be there by
// chance.
TEST(ImageTest, NativeSizeFromTheSprite) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("img", canvas->GetTransform());
  auto* img = rt->GetGameObject()->AddComponent<Image>();
  auto tex = std::make_shared<Texture>("t", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
  img->SetSprite(std::make_shared<Sprite>("s", tex, Rect{0, 0, 48, 20}));
  img->SetNativeSize();
  ExpectVec(rt->GetRect().Size(), {48, 20}, "native size");
}

// Depth is counted per sorting canvas in hierarchy order. The nested canvas takes its image out of
// the root's count, so the root's two images get 0 and 1 although the nested one stands between
// them, and that one starts again at 0.
TEST(UIPassTest, DrawOrderFollowsHierarchyAndOverrideSorting) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("a", canvas->GetTransform());
  RectTransform* nested = MakeRect("nested", canvas->GetTransform());
  RectTransform* b = MakeRect("b", nested);
  RectTransform* c = MakeRect("c", canvas->GetTransform());
  auto* ga = a->GetGameObject()->AddComponent<Image>();
  auto* gb = b->GetGameObject()->AddComponent<Image>();
  auto* gc = c->GetGameObject()->AddComponent<Image>();
  auto* sub = nested->GetGameObject()->AddComponent<Canvas>();
  sub->overrideSorting = true;
  sub->sortingOrder = 5;
  // Prepare is called directly, without a frame, so the test sees the order the pass itself works
  // out.
  UIPass::Get().Prepare();
  EXPECT_EQ(ga->Depth(), 0);
  EXPECT_EQ(gc->Depth(), 1);
  EXPECT_EQ(gb->Depth(), 0) << "first in its own sorting canvas";
  ASSERT_EQ(UIPass::Get().Units().size(), 2u);
  // Disabling the nested canvas does not hand its image back to the root canvas: its depth becomes
  // -1, the value for a graphic that is not drawn.
  sub->SetEnabled(false);
  UIPass::Get().Prepare();
  EXPECT_EQ(gb->Depth(), -1) << "a disabled canvas hides its content";
}

// The first Prepare lets the pass take note of both images. After one is destroyed the survivor
// has to move up from depth 1 to 0, which shows that the order was gathered again and not reused.
TEST(UIPassTest, AGraphicDestroyedAfterAPassIsNotTouchedByTheNext) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("a", canvas->GetTransform());
  RectTransform* b = MakeRect("b", canvas->GetTransform());
  a->GetGameObject()->AddComponent<Image>();
  auto* gb = b->GetGameObject()->AddComponent<Image>();
  UIPass::Get().Prepare();
  DestroyImmediate(a->GetGameObject());
  UIPass::Get().Prepare();  // the sanitizer build fails here on a stale pointer
  EXPECT_EQ(gb->Depth(), 0);
}

// A canvas of an image, a stretched image, a raw image and two labels, one
// under a canvas group: a frame where nothing changed builds no geometry,
// and whatever changed is built again and drawn as a fresh build would.
TEST(UIPassTest, AFrameBuildsGeometryOnlyForTheGraphicsWhoseInputsChanged) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  auto tex = std::make_shared<Texture>("t", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  auto spriteA = std::make_shared<Sprite>("a", tex, Rect{0, 0, 4, 4});
  auto spriteB = std::make_shared<Sprite>("b", tex, Rect{4, 4, 4, 4});
  RectTransform* panel = MakeRect("panel", canvas->GetTransform(), {300, 200});
  auto* image = MakeRect("image", panel, {40, 40})->GetGameObject()->AddComponent<Image>();
  image->SetSprite(spriteA);
  RectTransform* bandRt = MakeRect("band", panel, {0, 0});
  // The anchors span the panel's width and its lower half, so with a zero size delta the band's
  // size comes entirely from the panel. It is the one graphic here that a panel resize reshapes.
  bandRt->SetAnchors({0, 0}, {1, 0.5f});
  auto* band = bandRt->GetGameObject()->AddComponent<Image>();
  auto* raw = MakeRect("raw", panel, {20, 30})->GetGameObject()->AddComponent<RawImage>();
  raw->SetTexture(tex);
  auto* label = MakeRect("label", panel, {200, 40})->GetGameObject()->AddComponent<Text>();
  label->SetText("Score 12");
  RectTransform* groupRt = MakeRect("group", canvas->GetTransform(), {200, 60});
  auto* group = groupRt->GetGameObject()->AddComponent<CanvasGroup>();
  auto* faded = MakeRect("faded", groupRt, {200, 40})->GetGameObject()->AddComponent<Text>();
  faded->SetText("Lives");
  const Graphic* all[] = {image, band, raw, label, faded};

  // The total is taken as a difference, like the layout count, so builds from earlier frames do
  // not matter.
  auto frameBuilds = [&] {
    const std::uint64_t before = UIPass::Get().MeshBuilds();
    engine.Frame();
    return UIPass::Get().MeshBuilds() - before;
  };
  // What building every graphic afresh would draw.
  auto expectAsFresh = [&](const char* what) {
    for (const Graphic* cg : all) {
      auto* g = const_cast<Graphic*>(cg);
      // A graphic that is not drawn has no current geometry to compare, as with the band while it
      // is switched off.
      if (g->Depth() < 0) continue;
      UIMeshBuilder fresh;
      const Color tint = g->GetRendererColor();
      // The renderer tint and the alpha of the enclosing canvas groups are multiplied into the
      // vertex colours. That is why changing either one costs a rebuild.
      fresh.SetColorMultiplier(Color(tint.r, tint.g, tint.b, tint.a * CanvasGroup::AlphaAt(g->GetGameObject())));
      g->PopulateMesh(fresh);
      std::vector<const UIMeshBuilder::Piece*> pieces;
      for (const UIMeshBuilder::Piece& p : fresh.Pieces())
        if (!p.triangles.empty()) pieces.push_back(&p);
      const auto built = g->BuiltMeshes();
      ASSERT_EQ(built.size(), pieces.size()) << what << ": " << g->GetGameObject()->GetName();
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(built[i]->vertices, pieces[i]->vertices) << what << ": " << g->GetGameObject()->GetName();
        EXPECT_EQ(built[i]->uv, pieces[i]->uv) << what << ": " << g->GetGameObject()->GetName();
        EXPECT_EQ(built[i]->colors, pieces[i]->colors) << what << ": " << g->GetGameObject()->GetName();
      }
    }
  };
  EXPECT_EQ(frameBuilds(), 5u);
  expectAsFresh("first frame");
  EXPECT_EQ(frameBuilds(), 0u) << "nothing changed";
  EXPECT_EQ(frameBuilds(), 0u) << "nothing changed, again";

  struct Change {
    const char* what;
    std::function<void()> make;
    std::uint64_t builds;
  };
  // As in the layout test, the steps build on one another. The last column is the exact number of
  // builds, so rebuilding too much fails just as rebuilding too little does.
  const Change changes[] = {
      {"a label's text", [&] { label->SetText("Score 13"); }, 1},
      {"the same text again", [&] { label->SetText("Score 13"); }, 0},
      {"a label's colour", [&] { label->SetColor(Color(1, 0, 0, 1)); }, 1},
      {"an image's sprite", [&] { image->SetSprite(spriteB); }, 1},
      {"an image's override sprite", [&] { image->SetOverrideSprite(spriteA); }, 1},
      {"an image's fill",
       [&] {
         image->type = Image::Type::Filled;
         image->fillAmount = 0.5f;
       },
       1},
      {"an image's colour", [&] { image->SetColor(Color(0, 1, 0, 0.5f)); }, 1},
      {"an image's size",
       [&] {
         image->GetRectTransform()->SetSizeDelta({50, 40});
       },
       1},
      {"an image's pivot",
       [&] {
         image->GetRectTransform()->SetPivot({0, 0});
       },
       1},
      {"a raw image's uv rectangle",
       [&] {
         raw->uvRect = {0, 0, 0.5f, 1};
       },
       1},
      {"a raw image's texture", [&] { raw->SetTexture(nullptr); }, 1},
      {"the parent's size, which stretches one child and moves none",
       [&] {
         panel->SetSizeDelta({400, 200});
       },
       1},
      {"a move, which only places the geometry",
       [&] {
         image->GetRectTransform()->SetAnchoredPosition({30, 9});
       },
       0},
      {"a renderer tint", [&] { band->SetRendererColor(Color(1, 1, 1, 0.5f)); }, 1},
      {"a canvas group's alpha", [&] { group->alpha = 0.5f; }, 1},
      {"a graphic switched off", [&] { band->SetEnabled(false); }, 0},
      {"a graphic switched on", [&] { band->SetEnabled(true); }, 0},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(frameBuilds(), c.builds) << c.what;
    expectAsFresh(c.what);
    EXPECT_EQ(frameBuilds(), 0u) << "settled after " << c.what;
  }

  // A running cross-fade builds every frame it runs, then rests.
  label->CrossFadeAlpha(0.0f, 0.05f, true);
  EXPECT_EQ(frameBuilds(), 1u);
  for (int i = 0; i < 10; ++i) frameBuilds();
  EXPECT_FALSE(label->IsCrossFading());
  EXPECT_EQ(frameBuilds(), 0u) << "a faded-out label";
}

// A graphic of the game's own draws from whatever it likes: it is built
// every frame, so no change of its goes unseen.
TEST(UIPassTest, ADerivedGraphicIsBuiltEveryFrame) {
  struct Ticker : Image {
    int calls = 0;
    void PopulateMesh(UIMeshBuilder& b) override {
      ++calls;
      Image::PopulateMesh(b);
    }
  };
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  auto* t = MakeRect("ticker", canvas->GetTransform())->GetGameObject()->AddComponent<Ticker>();
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(t->calls, 2);
}

// The fade is told to ignore the time scale and to leave alpha alone. Time stands still at scale
// 0, so any progress must come from the unscaled clock.
TEST(GraphicTest, CrossFadeRunsOnItsClockAndMultipliesWithColour) {
  EngineTestScope engine;
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("img", canvas->GetTransform());
  auto* img = rt->GetGameObject()->AddComponent<Image>();
  img->SetColor(Color(1, 0.5f, 1, 1));
  img->CrossFadeColor(Color(0, 0, 0, 0), 0.5f, true, false);
  Time::SetTimeScale(0);
  engine.Frames(15);  // 0.25 s of real time
  // Half of the 0.5 s fade has run, so red is about halfway from 1 to 0. One frame moves it by
  // about 0.033, and the tolerance of 0.04 lets the fade start a frame early or late.
  EXPECT_NEAR(img->GetRendererColor().r, 0.5f, 0.04f);
  EXPECT_FLOAT_EQ(img->GetRendererColor().a, 1.0f) << "alpha kept without useAlpha";
  engine.Frames(20);
  EXPECT_FALSE(img->IsCrossFading());
  EXPECT_EQ(img->GetRendererColor(), Color(0, 0, 0, 1));
  // The time scale is global, so it is put back before the rest of the test.
  Time::SetTimeScale(1);
  // The tint (0.5, 1, 1) times the image's own colour (1, 0.5, 1) gives (0.5, 0.5, 1): the two
  // multiply per channel and neither replaces the other.
  img->SetRendererColor(Color(0.5f, 1, 1, 1));
  UIMeshBuilder b;
  b.SetColorMultiplier(img->GetRendererColor());
  img->PopulateMesh(b);
  ASSERT_EQ(b.Pieces().size(), 1u);
  EXPECT_EQ(b.Pieces()[0].colors[0], Color(0.5f, 0.5f, 1, 1));
}

}  // namespace

namespace {

// The camera stands away from the origin, so a conversion that ignored its position would miss.
// The frame before the box is made lets the canvas settle in front of the camera.
TEST(RectTransformTest, ConversionsThroughACameraCanvas) {
  using namespace eng;
  EngineTestScope engine;
  GameObject* camGo = GameObject::Create("UICamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  camGo->GetTransform()->SetPosition({3, 2, -10});
  GameObject* cgo = GameObject::CreateWithTransform<RectTransform>("Canvas");
  cgo->AddComponent<CanvasScaler>();
  auto* canvas = cgo->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  engine.Frame();
  RectTransform* box = MakeRect("box", canvas->GetTransform(), {200, 100});
  box->SetAnchoredPosition({-300, 400});
  // The box centre sits 300 units left and 400 up of the screen centre: at
  // half a pixel per unit that is (120, 680) on a 540 x 960 screen.
  const Vec3 centre = box->TransformPoint({0, 0, 0});
  const Vec2 s = RectTransformUtility::WorldToScreenPoint(cam, centre);
  EXPECT_NEAR(s.x, 120, 0.05f);
  EXPECT_NEAR(s.y, 680, 0.05f);
  Vec2 local;
  // The point lies 10 pixels right of and 10 below the box centre, which is 20 units each way at
  // half a pixel per unit.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {130, 670}, cam, local));
  EXPECT_NEAR(local.x, 20, 0.05f);
  EXPECT_NEAR(local.y, -20, 0.05f);
  cam->SetEnabled(false);  // still converts: placement comes from the transform
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {120 + 49, 680}, cam));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {120 + 51, 680}, cam));
}

}  // namespace

namespace {

// The game's UI root carries its own camera: the canvas must not chase it.
TEST(RectTransformTest, ACameraUnderItsOwnCanvasStaysAtThePlaneDistance) {
  using namespace eng;
  EngineTestScope engine;
  GameObject* cgo = GameObject::CreateWithTransform<RectTransform>("Canvas");
  GameObject* camGo = GameObject::Create("UICamera");
  camGo->GetTransform()->SetParent(cgo->GetTransform(), false);
  camGo->GetTransform()->SetLocalPosition({0, 0, -100});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cgo->AddComponent<CanvasScaler>();
  auto* canvas = cgo->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->planeDistance = 100.0f;
  engine.Frame();
  const Vec3 placed = cgo->GetTransform()->GetPosition();
  engine.Frames(30);
  const Vec3 later = cgo->GetTransform()->GetPosition();
  EXPECT_NEAR(later.z, placed.z, 1e-3f);
  // The distance is measured in world units and has to equal planeDistance, whatever scale the
  // canvas gives its children.
  EXPECT_NEAR(camGo->GetTransform()->GetPosition().z, later.z - 100.0f, 1e-3f);
  RectTransform* box = MakeRect("box", canvas->GetTransform(), {200, 100});
  // A box at the canvas centre has to project to the centre of the 540 x 960 screen, so the camera
  // still looks straight at the canvas.
  const Vec2 s = RectTransformUtility::WorldToScreenPoint(cam, box->TransformPoint({0, 0, 0}));
  EXPECT_NEAR(s.x, 270, 0.05f);
  EXPECT_NEAR(s.y, 480, 0.05f);
}

}  // namespace
