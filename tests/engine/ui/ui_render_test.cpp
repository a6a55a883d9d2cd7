// A test canvas of images, Latin and Chinese texts, buttons and an input
// field drawn through OpenGL and read back, at two window sizes. The PNGs
// land in the temp folder for a look.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/engine/gl_test_support.h"

namespace {

using namespace eng;

// Builds the sprite in memory, so the canvas needs no image files. The border is written in the
// same pass as the gradient and replaces it on the outermost pixels.
std::shared_ptr<Sprite> Rounded(const char* name, int w, int h, Color top, Color bottom) {
  // A vertical gradient with a one-pixel white border.
  auto t = std::make_shared<Texture>(name, w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row 0 is the bottom colour and row h - 1 the top one. For the button's 32 rows, row 8 is
      // 8/31, about a quarter of the way up. h must be above 1 for the division to have a meaning.
      Color c = Color::Lerp(bottom, top, float(y) / float(h - 1));
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = Color(1, 1, 1, 1);
      t->SetPixel(x, y, c);
    }
  return Sprite::FromTexture(t);
}

// Both anchors are set to one point, so size is the full size of the rectangle and not a
// difference from the parent's. pos is counted from that point: anchor {0.5, 1} with y -150 lies
// 150 units below the parent's top edge.
RectTransform* Rect_(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  // Parented before the anchors and sizes are set, because these are relative to the parent.
  rt->SetParent(parent, false);
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Adds a text as a child stretched over its parent, so the parent's size decides where the
// alignment puts the words.
Text* Label(Transform* parent, const std::string& s, float size, TextAnchor align, Color c = Color::White()) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>("label");
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent, false);
  rt->StretchToParent(16, 0, 16, 0);
  auto* t = go->AddComponent<Text>();
  t->SetText(s);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(c);
  // The label covers its button or field; as a raycast target it would take pointer hits meant for
  // the control beneath.
  t->raycastTarget = false;
  return t;
}

// Cuts the fraction off and uses the point as a texel index. This needs a shot with one texel per
// screen pixel and the same y direction as WorldToScreenPoint.
Color Pixel(const Texture& shot, Vec2 p) { return shot.GetPixel(int(p.x), int(p.y)); }

// Carries the picture and the probe points as values, with no pointers into the canvas, so the
// test can read them after Draw has ended its engine scope.
struct Shot {
  std::shared_ptr<Texture> image;
  Vec2 buttonStart, buttonQuit, fieldLeft, background, barFilled, barEmpty;
  Rect titleRect;
};

// Screen-pixel centre of a rectangle's world corners on an overlay-like camera canvas.
Vec2 ScreenCentre(RectTransform* rt, const Camera* cam) {
  const auto c = rt->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
  const Vec3 mid = (c[0] + c[2]) * 0.5f;
  const Vec3 s = cam->WorldToScreenPoint(mid);
  return {s.x, s.y};
}

// Builds the canvas, steps the frames that lead to the wanted state, reads the pixels back and
// works out where to probe them. The OpenGL context must exist before the call, and the probe
// points are taken while the camera and canvas are still alive.
Shot Draw(int width, int height, const std::string& file) {
  EngineTestScope engine;
  engine.Platform().SetScreenSize(width, height);
  ScriptedInput input(width, height);
  Renderer::Instance().SetBackend(std::make_unique<GlBackend>());

  GameObject* camGo = GameObject::Create("UICamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(10);
  cam->SetBackgroundColor(Color(0.08f, 0.06f, 0.16f, 1));
  cam->SetCullingMask(0);  // the UI pass draws the canvas; no world renderers here
  camGo->GetTransform()->SetPosition({0, 0, -10});

  GameObject* canvasGo = GameObject::CreateWithTransform<RectTransform>("Canvas");
  canvasGo->AddComponent<CanvasScaler>();
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->planeDistance = 5;
  canvasGo->AddComponent<GraphicRaycaster>();
  Transform* root = canvasGo->GetTransform();
  GameObject* esGo = GameObject::Create("EventSystem");
  auto* es = esGo->AddComponent<EventSystem>();
  esGo->AddComponent<StandaloneInputModule>();

  // Backdrop panel and title.
  RectTransform* panel = Rect_("panel", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The margin of 40 units leaves a strip of plain camera colour around the panel, which is where
  // the background probe at pixel (3, 3) falls.
  panel->StretchToParent(40, 40, 40, 40);
  panel->GetGameObject()->AddComponent<Image>()->SetSprite(
      Rounded("panel", 64, 256, Color(0.20f, 0.22f, 0.42f, 1), Color(0.10f, 0.10f, 0.22f, 1)));
  panel->GetGameObject()->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0.9f));
  RectTransform* title = Rect_("title", root, {0.5f, 1}, {0, -150}, {1000, 110});
  Label(title, "Quorvane  <color=#ffcc44>Options</color>", 72, TextAnchor::MiddleCenter);
  RectTransform* zh = Rect_("zh", root, {0.5f, 1}, {0, -260}, {1000, 90});
  Label(zh, "选择难度・中文显示测试", 56, TextAnchor::MiddleCenter, Color(0.7f, 0.9f, 1, 1));

  // A gauge: a horizontally filled image over its empty track.
  RectTransform* track = Rect_("track", root, {0.5f, 1}, {0, -360}, {800, 36});
  track->GetGameObject()->AddComponent<Image>()->SetColor(Color(0.25f, 0.25f, 0.3f, 1));
  RectTransform* fill = Rect_("fill", track, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Replaces the zero size passed above: the rectangle covers the whole track, and fillAmount
  // alone decides how much of it is drawn.
  fill->StretchToParent();
  auto* fillImg = fill->GetGameObject()->AddComponent<Image>();
  fillImg->type = Image::Type::Filled;
  // Of the 800 units 480 are filled. Counted from the track's centre that is -400 to +80, so the
  // probes at -300 and +300 fall well to either side of the end.
  fillImg->fillAmount = 0.6f;
  fillImg->SetColor(Color(0.3f, 0.9f, 0.4f, 1));

  // Three buttons; the middle one selected (tinted), the last one disabled.
  auto buttonSprite = Rounded("button", 128, 32, Color(0.95f, 0.55f, 0.25f, 1), Color(0.75f, 0.25f, 0.15f, 1));
  const char* names[] = {"Start", "选项 Options", "Quit"};
  Button* buttons[3];
  RectTransform* buttonRects[3];
  for (int i = 0; i < 3; ++i) {
    // The buttons sit at y 120, -30 and -180; with a height of 120 that leaves gaps of 30 units.
    RectTransform* b = Rect_(names[i], root, {0.5f, 0.5f}, {0, 120.0f - 150.0f * i}, {560, 120});
    // All three share one sprite, so a difference in colour between them comes from the state
    // tint.
    b->GetGameObject()->AddComponent<Image>()->SetSprite(buttonSprite);
    buttons[i] = b->GetGameObject()->AddComponent<Button>();
    buttons[i]->colors.selectedColor = Color(1, 1, 0.6f, 1);
    // Without a fade the tint is at its full value at once; otherwise the shot would depend on how
    // much time the frames took.
    buttons[i]->colors.fadeDuration = 0;
    Label(b, names[i], 52, TextAnchor::MiddleCenter, Color(0.1f, 0.05f, 0.05f, 1));
    buttonRects[i] = b;
  }
  buttons[2]->SetInteractable(false);

  // Name entry at the bottom, editing, with a typed name.
  RectTransform* fieldRt = Rect_("field", root, {0.5f, 0}, {0, 200}, {700, 110});
  fieldRt->GetGameObject()->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.97f, 1));
  auto* field = fieldRt->GetGameObject()->AddComponent<InputField>();
  field->caretBlinkRate = 0;
  Text* fieldText = Label(fieldRt, "", 52, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.15f, 1));
  // The text is a child of the field and is made after it, so the field has to be told which one
  // to write into.
  field->SetTextComponent(fieldText);
  Text* placeholder = Label(fieldRt, "Enter a name", 52, TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.5f, 1));
  field->SetPlaceholder(placeholder);

  // The frames between the steps matter: the first starts and lays out the controls, the second
  // lets the selected field begin editing, the third takes in the typed text and the fourth draws
  // the final state.
  engine.Frame();
  es->SetSelectedGameObject(field->GetGameObject());
  engine.Frame();
  input.TypeText("Player 一");
  engine.Frame();
  // Calls the handler directly and not through the event system, so the input field stays the
  // selected object while this button shows its tint.
  buttons[1]->OnSelect(*std::make_unique<BaseEventData>(es));  // show the selected tint too
  engine.Frame();

  Shot s;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(Renderer::Instance().Backend().ReadPixels(nullptr, px, w, h));
  s.image = std::make_shared<Texture>("shot", w, h, px);
  const std::string path = (std::filesystem::temp_directory_path() / file).string();
  EXPECT_TRUE(s.image->SavePng(path));
  std::printf("ui canvas written to %s\n", path.c_str());

  // Probes are given in canvas units and scaled to pixels, so they hit the same spot at both
  // window sizes. 120 and 200 units left of centre stay inside the button, whose edge is at 280,
  // and keep away from the dark letters in the middle.
  s.buttonStart = ScreenCentre(buttonRects[0], cam) + Vec2(-120 * canvas->ScaleFactor(), 0);
  s.buttonQuit = ScreenCentre(buttonRects[2], cam) + Vec2(-200 * canvas->ScaleFactor(), 0);
  // 300 units right of the centre, 50 short of the edge of the 700-wide field: the name starts at
  // the left, so this spot shows the bare background.
  s.fieldLeft = ScreenCentre(fieldRt, cam) + Vec2(300 * canvas->ScaleFactor(), 0);
  s.background = {3, 3};
  const Vec2 trackMid = ScreenCentre(track, cam);
  s.barFilled = trackMid + Vec2(-300 * canvas->ScaleFactor(), 0);
  s.barEmpty = trackMid + Vec2(300 * canvas->ScaleFactor(), 0);
  EXPECT_EQ(field->GetText(), "Player 一");
  // Drops the backend while the engine scope still exists; the next Draw installs its own.
  Renderer::Instance().SetBackend(nullptr);
  return s;
}

TEST(UIRender, TestCanvasAtTwoWindowSizes) {
  auto& gl = eng::testing::GlTestWindow::Get(960, 1280);  // large enough for both sizes
  // A machine without a suitable context skips the test and does not fail it.
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The size is part of the name, so the second picture does not overwrite the first.
    const Shot s = Draw(w, h, "qv_ui_canvas_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    ASSERT_TRUE(s.image);
    const Color bg = Pixel(*s.image, s.background);
    // The tolerance covers 8-bit storage: 0.08 * 255 is 20.4, kept as 20, which reads back as
    // about 0.078.
    EXPECT_NEAR(bg.r, 0.08f, 0.02f) << "camera clear colour outside the panel";
    const Color start = Pixel(*s.image, s.buttonStart);
    // The gradient's red runs from 0.75 to 0.95 and its blue from 0.15 to 0.25, so both bounds
    // leave room for rounding.
    EXPECT_GT(start.r, 0.6f) << "orange button";
    EXPECT_LT(start.b, 0.4f);
    const Color quit = Pixel(*s.image, s.buttonQuit);
    // Compared with the first button and not with a fixed value, since the disabled tint is left
    // at the button's default.
    EXPECT_LT(quit.r, start.r) << "the disabled button is dimmed";
    const Color field = Pixel(*s.image, s.fieldLeft);
    EXPECT_GT(field.g, 0.8f) << "light input field";
    const Color filled = Pixel(*s.image, s.barFilled), empty = Pixel(*s.image, s.barEmpty);
    // The fill's green is 0.9 and the track's 0.3; the two bounds lie between them.
    EXPECT_GT(filled.g, 0.7f) << "filled part of the gauge";
    EXPECT_LT(empty.g, 0.4f) << "the rest of the gauge stays empty";
  }
}

}  // namespace
