/*
 * Tests the small components that sit on UI objects: screen scaling, progress bar, text, toggle,
 * sprite, effect and button tint. Some act as soon as they are added, so their tests prepare the
 * object first and call AddComponent last. Others do their setup in a frame, so the engine is
 * stepped before they are used. The closing test builds widgets from a JSON template, which checks
 * that type names, plain fields and object references reach the components.
 */
#include "windows/ui_widgets.h"

#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "windows/ui_object_util.h"
#include "windows/windows_registration.h"

namespace qv {
namespace {

eng::GameObject* UIObject(const char* name) { return eng::GameObject::CreateWithTransform<eng::RectTransform>(name); }

TEST(DesignScaler, ScalesOnlyTheSideTheScreenIsShortOf) {
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetScreenSize(1080, 2340);
  // The screen is taller than the 1080 x 1920 design: (2340 / 1080) / (1920 / 1080) = 1.21875, so
  // 100 becomes 121.875 and rounds to 122. The x side stays unscaled.
  EXPECT_NEAR(DesignScaler::ScaleY(100.0f), 121.875f, 1e-3f);
  EXPECT_EQ(DesignScaler::ScaleX(100.0f), 100.0f);
  EXPECT_EQ(DesignScaler::ScaleYRounded(100), 122);
  eng::Renderer::Instance().SetScreenSize(1080, 1600);  // wider than the design
  // The ratio is now 1920 / 1600 = 1.2, so 90 becomes 108 in x while y is left alone.
  EXPECT_NEAR(DesignScaler::ScaleX(90.0f), 90.0f * (1920.0f / 1080.0f) / (1600.0f / 1080.0f), 1e-3f);
  EXPECT_EQ(DesignScaler::ScaleY(90.0f), 90.0f);
}

TEST(UIAdaptor, MatchesTheWiderSideOfTheReference) {
  eng::EngineTestScope engine;
  struct Case {
    eng::Vec2 reference;
    float match;
  };
  for (const Case& c : {Case{{1080, 1920}, 0.0f}, Case{{1920, 1080}, 1.0f}}) {
    auto* go = UIObject("canvas");
    go->AddComponent<eng::Canvas>();
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = c.reference;
    // Starting from 0.5 means that both expected results, 0 and 1, prove the adaptor wrote the
    // value.
    scaler->matchWidthOrHeight = 0.5f;
    // The adaptor goes on last because it reads the reference resolution when it is added.
    go->AddComponent<UIAdaptor>();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
  }
}

TEST(UIAdaptPosFromDesign, MovesFromTheDesignPositionAtWake) {
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetScreenSize(1080, 2340);
  auto* go = UIObject("w");
  // The position must be set before the component is added, since that is when it is read and
  // moved. Only y changes on this tall screen.
  go->GetTransform()->SetLocalPosition({50, 100, 7});
  go->AddComponent<UIAdaptPosFromDesign>();
  EXPECT_NEAR(go->GetTransform()->GetLocalPosition().y, 121.875f, 1e-3f);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition().x, 50.0f);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition().z, 7.0f);
}

TEST(UIMaskClipProgressBar, ClampsAndPlacesTheForegroundOnce) {
  eng::EngineTestScope engine;
  auto* bar = eng::GameObject::Create("bar")->AddComponent<UIMaskClipProgressBar>();
  auto* fg = eng::GameObject::Create("fg")->GetTransform();
  auto* start = eng::GameObject::Create("start")->GetTransform();
  auto* end = eng::GameObject::Create("end")->GetTransform();
  start->SetPosition({0, 0, 0});
  end->SetPosition({10, 20, 0});
  // -1 lies outside the range 0 to 1, so it marks a bar that has no value yet.
  EXPECT_EQ(bar->GetValue(), -1.0f);
  bar->SetValue(0.5f);  // missing transforms: stored, nothing placed
  bar->foreground = fg;
  bar->progressStartPos = start;
  bar->progressEndPos = end;
  // 1.5 is clamped to 1, which puts the foreground exactly on the end position.
  bar->SetValue(1.5f);
  EXPECT_EQ(bar->GetValue(), 1.0f);
  EXPECT_EQ(fg->GetPosition(), eng::Vec3(10, 20, 0));
  // Moving the foreground by hand shows whether the next call places it again. The repeated 1.5
  // clamps to the stored 1, so it doesn't.
  fg->SetPosition({3, 3, 3});
  bar->SetValue(1.5f);  // the same value: nothing happens
  EXPECT_EQ(fg->GetPosition(), eng::Vec3(3, 3, 3));
  bar->SetValue(0.25f);
  // A quarter of the way from (0, 0, 0) to (10, 20, 0).
  EXPECT_EQ(fg->GetPosition(), eng::Vec3(2.5f, 5, 0));
}

TEST(UITextSpaceCharacterAdaptor, SpacesBecomeNoBreakSpaces) {
  eng::EngineTestScope engine;
  auto* go = UIObject("label");
  auto* text = go->AddComponent<eng::Text>();
  go->AddComponent<UITextSpaceCharacterAdaptor>();
  text->SetText("A B");
  // C2 A0 is the UTF-8 form of the no-break space. The literal is split because a B straight after
  // \xA0 would be read as another hex digit of the escape.
  EXPECT_EQ(text->GetText(),
            "A\xC2\xA0"
            "B");
  text->SetText("AB");
  EXPECT_EQ(text->GetText(), "AB");
}

TEST(UIButtonTargetEnableCtrl, ClicksToggleWithAnEventAndSetEnableRaisesNone) {
  eng::EngineTestScope engine;
  auto* go = UIObject("btn");
  auto* on = UIObject("on")->AddComponent<eng::Image>();
  auto* off = UIObject("off")->AddComponent<eng::Image>();
  auto* ctrl = go->AddComponent<UIButtonTargetEnableCtrl>();
  ctrl->enableTarget = on;
  ctrl->disableTarget = off;
  ctrl->m_CheckClick = true;
  std::vector<bool> events;
  ctrl->onStateChanged = [&](bool v) { events.push_back(v); };
  engine.Frame();  // hooks the click
  auto* listener = go->GetComponent<UIEventListener>();
  ASSERT_NE(listener, nullptr);
  eng::PointerEventData click(nullptr);
  // The listener's callback is called directly, so the test needs no pointer input or event
  // system.
  listener->onClick(go, click);
  EXPECT_TRUE(ctrl->IsEnable());
  EXPECT_TRUE(on->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(off->GetGameObject()->ActiveSelf());
  EXPECT_EQ(events, std::vector<bool>{true});
  ctrl->SetEnable(false);
  EXPECT_FALSE(on->GetGameObject()->ActiveSelf());
  // Still the one event from the click: SetEnable switches the targets but doesn't notify.
  EXPECT_EQ(events.size(), 1u);
  ctrl->SetCheckClick(false);
  // Turning click checking off removes the listener component itself, not just its callback.
  EXPECT_EQ(go->GetComponent<UIEventListener>(), nullptr);
}

TEST(UISpriteState, SelectedSwapsScaleAndBack) {
  eng::EngineTestScope engine;
  auto* go = UIObject("icon");
  // A base scale other than 1 proves that deselecting brings back the original scale and not a
  // default.
  go->GetTransform()->SetLocalScale(eng::Vec3(2));
  go->AddComponent<eng::Image>();
  auto* state = go->AddComponent<UISpriteState>();
  state->scale_selected = eng::Vec3(3);
  state->SetSelected(true);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(3));
  state->SetSelected(false);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(2));
}

TEST(BaseUIEffect, LifetimeHidesTheEffectWhileParticlesStillLive) {
  eng::EngineTestScope engine;
  auto* go = UIObject("fx");
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->Settings().duration = 10.0f;
  ps->Settings().looping = true;
  auto* fx = go->AddComponent<BaseUIEffect>();
  // Adding the effect component already puts the object on the UI layer.
  EXPECT_EQ(ObjectLayer::Of(go), ObjectLayer::NameToLayer("UI"));
  // Two seconds are 120 frames, so the checks at 110 and 125 fall on either side of the end. The
  // looping particle system would keep playing on its own, so only the lifetime can stop the
  // effect.
  fx->SetLifetime(2.0f);
  fx->Play();
  engine.Frames(110);
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_TRUE(fx->IsPlaying());
  engine.Frames(15);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(fx->IsPlaying());
}

TEST(UIEffectRenderOrder, SortsThroughTheParticleRenderer) {
  eng::EngineTestScope engine;
  auto* bare = eng::GameObject::Create("bare")->AddComponent<UIEffectRenderOrder>();
  EXPECT_EQ(bare->GetSortingOrder(), 0);
  bare->SetSortingOrder(5);  // no renderer: nothing
  auto* go = eng::GameObject::Create("fx");
  auto* renderer = go->AddComponent<eng::ParticleSystemRenderer>();
  auto* order = go->AddComponent<UIEffectRenderOrder>();
  order->SetSortingOrder(42);
  EXPECT_EQ(renderer->GetSortingOrder(), 42);
  // There is no canvas here; the order component is found as a sorting target and passes on the
  // renderer's value.
  EXPECT_EQ(UIObjectUtil::GetMaxSortingOrder(go, true), 42);
}

TEST(UIButtonClickStateSync, TintsEveryGraphicButTheTargetAndTheExcluded) {
  eng::EngineTestScope engine;
  auto* go = UIObject("btn");
  auto* target = go->AddComponent<eng::Image>();
  auto* button = go->AddComponent<eng::Button>();
  button->SetTargetGraphic(target);
  // The applied tint is pressed colour times multiplier: 0.5 * 2 = 1 for red and 1 * 2 = 2 for
  // alpha. Since red ends at its untinted value, the alpha of 2 is what shows that a graphic was
  // tinted.
  button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->colors.colorMultiplier = 2.0f;
  auto* icon = UIObject("icon")->AddComponent<eng::Image>();
  icon->GetTransform()->SetParent(go->GetTransform(), false);
  auto* skipped = UIObject("skipped")->AddComponent<eng::Image>();
  skipped->GetTransform()->SetParent(go->GetTransform(), false);
  auto* sync = go->AddComponent<UIButtonClickStateSync>();
  // The exclusion is in place before the first frame runs.
  sync->m_ExcludeGraphics.emplace_back(skipped);
  engine.Frame();
  sync->ApplyPressedColor(true);
  EXPECT_EQ(icon->GetRendererColor().r, 1.0f);
  EXPECT_EQ(icon->GetRendererColor().a, 2.0f);
  EXPECT_EQ(skipped->GetRendererColor().r, 1.0f);
  EXPECT_EQ(skipped->GetRendererColor().a, 1.0f);
  // The button's own target graphic is left out by the sync, so its alpha stays at 1.
  EXPECT_EQ(target->GetRendererColor().a, 1.0f);
  button->SetInteractable(false);
  sync->ApplyNormalColor(true);
  EXPECT_EQ(icon->GetRendererColor().a, 2.0f);  // not interactable: unchanged
}

TEST(WindowsTypes, WidgetsComeFromTemplatesWithTheirFields) {
  eng::EngineTestScope engine;
  eng::ObjectTemplate::Install();
  // Types must be registered before the document is parsed, because components are looked up by
  // their type name.
  RegisterWindowsTypes();
  // Each $ref names the id of an object in the same document. The children with ids 2 to 4 come
  // after the components that refer to them.
  eng::Json doc = eng::Json::parse(R"({"root":{"name":"bar","components":[
      {"type":"UIMaskClipProgressBar","fields":{"foreground":{"$ref":2},"progressStartPos":{"$ref":3},
       "progressEndPos":{"$ref":4}}},
      {"type":"BaseUIEffect","fields":{"checkDisable":false,"renderInfo":{"sortingOrder":7}}}],
      "children":[{"name":"fg","id":2},{"name":"a","id":3},{"name":"b","id":4,"position":[10,0,0]}]}})");
  std::string error;
  auto tpl = eng::ObjectTemplate::FromJson(doc, "test/bar", &error);
  ASSERT_NE(tpl, nullptr) << error;
  eng::GameObject* go = tpl->Instantiate();
  auto* bar = go->GetComponent<UIMaskClipProgressBar>();
  ASSERT_NE(bar, nullptr);
  bar->SetValue(0.5f);
  // Halfway between a at the origin and b at x = 10, which works only if all three references were
  // resolved.
  EXPECT_EQ(bar->foreground->GetPosition(), eng::Vec3(5, 0, 0));
  auto* fx = go->GetComponent<BaseUIEffect>();
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->checkDisable);
  EXPECT_EQ(fx->renderInfo.sortingOrder, 7);
}

}  // namespace
}  // namespace qv
