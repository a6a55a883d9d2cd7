/*
 * Drives the UI manager with small windows that write their hooks to a shared journal, and checks
 * the events, sorting orders, input routing and log lines that come out. The fixture's SetUp
 * clears the journal, restores the windows' static configurations, writes their JSON templates and
 * resets the singletons. A test then opens an engine scope, builds the scene and gets the manager,
 * in that order, because the manager looks for its UI root when it is made. Frames are stepped by
 * hand, so a test can look at the state both before and after deferred work. The tests at the end
 * use window arguments, listeners and tweens without the fixture.
 */
#include "windows/ui_manager.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_pass.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_camera.h"
#include "tests/core/temp_assets.h"

namespace qv {
namespace {

// What the windows' hooks saw, in order.
std::vector<std::string> journal;

// A window that records its hooks; Cfg fills its configuration.
template <typename Self>
class JournalWindow : public BaseWindow {
 public:
  // Static in a template, so there is one for each window class and a test can change WinA's
  // without touching WinB's. InitConfig copies it, so changes must come before the window is made.
  static inline WindowConfig config;
  int escapes = 0, topUpdates = 0, clicks = 0, backgroundClicks = 0;

 protected:
  void InitConfig(WindowConfig& c) override { c = config; }
  void OnPreShow(const WindowArgs*) override { Note("preShow"); }
  void OnShowComplete(const WindowArgs*) override { Note("showComplete"); }
  void OnHidden(const WindowArgs*) override { Note("hidden"); }
  void OnReset(const WindowArgs*) override { Note("reset"); }
  void OnEscape() override { ++escapes; }
  void OnTopUpdate() override { ++topUpdates; }
  void OnButtonClick(eng::GameObject*) override { ++clicks; }
  void OnBackgroundClick() override { ++backgroundClicks; }
  void OnWindowDestroyed() override { Note("destroyed"); }

 private:
  // The name comes from Self, so WinA's destruction is noted as "WinA.destroyed".
  void Note(const char* what) { journal.push_back(detail::SimpleTypeName(typeid(Self)) + "." + what); }
};

class WinA : public JournalWindow<WinA> {};
class WinB : public JournalWindow<WinB> {};
class WinPopup : public JournalWindow<WinPopup> {};
class WinFixed : public JournalWindow<WinFixed> {};
class WinNoTop : public JournalWindow<WinNoTop> {};
// SetUp declares no template path for this one. WinMissing has a path with no file behind it, and
// NotAWindow has a path and a file but isn't a BaseWindow, which gives three different ways for a
// load to fail.
class WinNoPath : public JournalWindow<WinNoPath> {};
class WinMissing : public JournalWindow<WinMissing> {};
class NotAWindow : public eng::Behaviour {};

// Shows and hides wait for the test to finish them.
class WinAnimated : public JournalWindow<WinAnimated>, public IWindowAnimation {
 public:
  // Show and hide share this one slot, so starting a second animation replaces the callback of the
  // first.
  std::function<void()> pending;
  void PlayShow(const WindowArgs*, std::function<void()> done) override { pending = std::move(done); }
  void PlayHide(const WindowArgs*, std::function<void()> done) override { pending = std::move(done); }
  // Empties the slot before the call, so a callback that starts another animation can store a new
  // one without losing it. There must be an animation waiting: calling an empty std::function
  // throws.
  void Finish() { std::exchange(pending, nullptr)(); }
};

class UIManagerTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    // A static initialiser, so the registrations run once per process however many tests use the
    // fixture. What follows it runs for every test.
    static bool registered = [] {
      ENG_REGISTER_COMPONENT(WinA);
      ENG_REGISTER_COMPONENT(WinB);
      ENG_REGISTER_COMPONENT(WinPopup);
      ENG_REGISTER_COMPONENT(WinFixed);
      ENG_REGISTER_COMPONENT(WinNoTop);
      ENG_REGISTER_COMPONENT(WinAnimated);
      UIResPathAttribute::Declare<WinA>("UI/WinA");
      UIResPathAttribute::Declare<WinB>("UI/WinB");
      UIResPathAttribute::Declare<WinPopup>("UI/WinPopup");
      UIResPathAttribute::Declare<WinFixed>("UI/WinFixed");
      UIResPathAttribute::Declare<WinNoTop>("UI/WinNoTop");
      UIResPathAttribute::Declare<WinAnimated>("UI/WinAnimated");
      UIResPathAttribute::Declare<WinMissing>("UI/Nowhere");
      UIResPathAttribute::Declare<NotAWindow>("UI/Plain");
      return true;
    }();
    (void)registered;
    eng::RegisterUIComponentTypes();
    journal.clear();
    // The configurations are static and tests change them, so without this a mask or layer set in
    // one test would leak into the next.
    WinA::config = {};
    WinB::config = {};
    WinPopup::config = {};
    WinPopup::config.layer = UILayer::Popup;
    WinFixed::config = {};
    WinFixed::config.layer = UILayer::Fixed;
    WinFixed::config.keepOnDestroyAll = true;
    WinNoTop::config = {};
    WinNoTop::config.canBeTop = false;
    WinAnimated::config = {};
    // Each window template: a canvas at order 0 and one at order 2 below it.
    for (const char* name : {"WinA", "WinB", "WinPopup", "WinFixed", "WinNoTop", "WinAnimated"})
      Write(std::string("UI/") + name + ".json",
            std::string(R"({"$type":"ObjectTemplate","root":{"name":")") + name +
                R"(","transform":{"type":"RectTransform"},"components":[{"type":"Canvas"},{"type":")" + name +
                R"("}],"children":[{"name":"inner","transform":{"type":"RectTransform"},
                "components":[{"type":"Canvas","fields":{"sortingOrder":2}}],
                "children":[{"name":"btn","active":false,"transform":{"type":"RectTransform"},
                "components":[{"type":"Image"},{"type":"Button"}]}]}]}})");
    WriteTemplate("UI/Plain", "Plain");
    // Makes the next GetInstance build a new manager. Tests that open a further engine scope
    // repeat this themselves.
    UIManager::ResetTypeForTesting();
    ResourceManager::ResetTypeForTesting();
  }

  // A UI root with its root canvas and UI camera, then the manager.
  UIManager* MakeManager() {
    // Call this inside an engine scope. The canvas needs its parent before the manager is made,
    // since a root canvas without one is passed over.
    auto* root = eng::GameObject::Create("UI Root");
    auto* canvasGo = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    canvasGo->GetTransform()->SetParent(root->GetTransform(), false);
    canvasGo->AddComponent<eng::Canvas>();
    auto* cam = eng::GameObject::Create("UICamera");
    cam->GetTransform()->SetParent(root->GetTransform(), false);
    cam->AddComponent<UICamera>();
    return UIManager::GetInstance();
  }
};

enum class Op { Show, Hide, Reset, Close, Destroy };

TEST_F(UIManagerTest, LifeCycleInEachOrder) {
  // loaded and shown describe the state after the last step; the event and log counts cover the
  // whole row.
  struct Row {
    std::vector<Op> ops;
    bool loaded, shown;
    int shownEvents, hiddenEvents, destroyedEvents, infoLines;
  };
  // In the first row Close meets a hidden window and leaves it loaded, so the one destroyed event
  // comes from the final Destroy. In the third, Destroy takes a shown window away without a hidden
  // event, Hide on nothing is silent and Reset on nothing logs the one line. The fourth gets its
  // two lines from Destroy and Reset before anything is loaded.
  const std::vector<Row> rows{
      {{Op::Show, Op::Hide, Op::Reset, Op::Close, Op::Destroy}, false, false, 1, 1, 1, 0},
      {{Op::Show, Op::Close}, false, false, 1, 1, 1, 0},
      {{Op::Show, Op::Destroy, Op::Hide, Op::Reset}, false, false, 1, 0, 1, 1},
      {{Op::Destroy, Op::Reset, Op::Show}, true, true, 1, 0, 0, 2},
      {{Op::Show, Op::Show, Op::Reset}, true, true, 1, 0, 0, 0},
      {{Op::Hide, Op::Close, Op::Show, Op::Hide, Op::Show}, true, true, 2, 1, 0, 0},
      {{Op::Show, Op::Hide, Op::Close, Op::Show}, true, true, 2, 1, 0, 0},
      {{Op::Show, Op::Close, Op::Show}, true, true, 2, 1, 1, 0},
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    eng::EngineTestScope engine;
    UIManager::ResetTypeForTesting();
    UIManager* m = MakeManager();
    int shown = 0, hidden = 0, destroyed = 0;
    m->AddShownListener([&](BaseWindow*) { ++shown; });
    m->AddHiddenListener([&](BaseWindow*) { ++hidden; });
    m->AddDestroyedListener([&](BaseWindow*) { ++destroyed; });
    // Opened after the manager is made, so lines from its start-up aren't counted.
    eng::LogCapture log(eng::LogLevel::Info);
    for (Op op : rows[r].ops) {
      switch (op) {
        case Op::Show: m->Show<WinA>(); break;
        case Op::Hide: m->Hide<WinA>(); break;
        case Op::Reset: m->Reset<WinA>(); break;
        case Op::Close: m->Close<WinA>(); break;
        case Op::Destroy: m->Destroy<WinA>(); break;
      }
      // Gives deferred work, such as the destruction of objects, time to run before the next step.
      engine.Frames(2);
    }
    const Row& want = rows[r];
    EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinA>()) != nullptr, want.loaded);
    EXPECT_EQ(m->IsShownOf<WinA>(), want.shown);
    EXPECT_EQ(shown, want.shownEvents);
    EXPECT_EQ(hidden, want.hiddenEvents);
    EXPECT_EQ(destroyed, want.destroyedEvents);
    EXPECT_EQ(log.Count(eng::LogLevel::Info), want.infoLines);
    if (BaseWindow* w = m->GetLoadedWindow(WindowClass::Of<WinA>())) {
      EXPECT_EQ(w->GetGameObject()->ActiveSelf(), want.shown);
      EXPECT_FALSE(w->IsBusy());
    }
  }
}

TEST_F(UIManagerTest, ShowingAShownWindowRunsNothing) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  int shown = 0, calls = 0;
  m->AddShownListener([&](BaseWindow*) { ++shown; });
  WinA* a = m->ShowThen<WinA>([&] { ++calls; });
  ASSERT_NE(a, nullptr);
  // Drops the hooks of the first show, so anything found below comes from the second.
  journal.clear();
  EXPECT_EQ(m->ShowThen<WinA>([&] { ++calls; }), a);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(shown, 1);
  // The second callback is dropped, not called at once, so the count stays at the one from the
  // first show.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(m->ShowByType(nullptr), nullptr);
}

TEST_F(UIManagerTest, EscapeAndTheTickReachOnlyTheTopWindow) {
  eng::EngineTestScope engine;
  eng::ScriptedInput input;
  UIManager* m = MakeManager();
  WinA* a = m->Show<WinA>();
  WinB* b = m->Show<WinB>();
  WinNoTop* noTop = m->Show<WinNoTop>();  // highest order, but may not be on top
  ASSERT_TRUE(a && b && noTop);
  EXPECT_GT(noTop->GetSortingOrder(), b->GetSortingOrder());
  EXPECT_EQ(m->GetTopWindow(), b);
  // Held for one frame and released for the next, so the escape counts once while the tick below
  // counts both frames.
  input.PressKey(eng::KeyCode::Escape);
  engine.Frame();
  input.ReleaseKey(eng::KeyCode::Escape);
  engine.Frame();
  EXPECT_EQ(b->escapes, 1);
  EXPECT_EQ(b->topUpdates, 2);
  EXPECT_EQ(a->escapes + a->topUpdates + noTop->escapes + noTop->topUpdates, 0);

  m->Hide<WinB>();
  // WinNoTop is still shown with a higher order, but canBeTop is false, so the next window down
  // takes over.
  EXPECT_EQ(m->GetTopWindow(), a);
  input.PressKey(eng::KeyCode::Escape);
  engine.Frame();
  EXPECT_EQ(a->escapes, 1);
  EXPECT_EQ(b->escapes, 1);
}

TEST_F(UIManagerTest, WindowsAreNumberedAboveTheirLayer) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  WinA* a = m->Show<WinA>();
  ASSERT_NE(a, nullptr);
  // The Normal layer starts at 100. The template's canvas orders 0 and 2 are closed up to 100 and
  // 101, which makes 102 the next free number.
  EXPECT_EQ(a->GetSortingOrder(), 100);
  EXPECT_EQ(a->GetCanvas()->sortingOrder, 100);
  EXPECT_EQ(a->GetTransform()->GetParent()->GetGameObject()->GetName(), "NormalRoot");
  WinB* b = m->Show<WinB>();
  EXPECT_EQ(b->GetSortingOrder(), 102);  // above a's inner canvas at 101
  EXPECT_EQ(b->GetCanvas()->sortingOrder, 102);
  WinPopup* p = m->Show<WinPopup>();
  EXPECT_EQ(p->GetSortingOrder(), 300);
  // A value outside the enum falls back to base order 1 and has no root.
  EXPECT_EQ(m->GetLayerBaseOrder(static_cast<UILayer>(7)), 1);
  EXPECT_EQ(m->GetLayerRoot(static_cast<UILayer>(7)), nullptr);

  // Equal orders: the first one in the shown map stays on top.
  a->SetSortingOrder(500);
  b->SetSortingOrder(500);
  // Leaves just the two tied windows in the shown set.
  m->Hide<WinPopup>();
  BaseWindow* top = m->GetTopWindow();
  const auto shown = m->GetShownWindows();
  ASSERT_EQ(shown.size(), 2u);
  // Compared with the first entry and not with a or b, so the test doesn't depend on which of them
  // the map puts first.
  EXPECT_EQ(top, shown[0]);
}

TEST_F(UIManagerTest, AnimatedHideLeavesTheShownSetAtOnceAndStaysBusy) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  int hidden = 0, hideDone = 0, showDone = 0;
  m->AddHiddenListener([&](BaseWindow*) { ++hidden; });
  WinAnimated* w = m->ShowThen<WinAnimated>([&] { ++showDone; });
  ASSERT_NE(w, nullptr);
  // The window stays busy until Finish runs the stored callback, and showDone waits for the same
  // moment.
  EXPECT_TRUE(w->IsBusy());
  EXPECT_EQ(showDone, 0);
  // A click during the show animation does not reach the window.
  eng::GameObject* btn = UIObjectUtil::FindDescendant(w->GetTransform(), "btn")->GetGameObject();
  engine.Frame();  // first frame: buttons hooked, the inactive one too
  btn->SetActive(true);
  btn->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(w->clicks, 0);
  w->Finish();
  EXPECT_EQ(showDone, 1);
  btn->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(w->clicks, 1);

  m->HideThen<WinAnimated>([&] { ++hideDone; });
  // The shown set and the hidden event change when the hide starts. The object stays active so
  // that the animation can be seen, and hideDone and the deactivation wait for Finish.
  EXPECT_FALSE(m->IsShownOf<WinAnimated>());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(w->IsBusy());
  EXPECT_TRUE(w->GetGameObject()->ActiveSelf());
  // The call still returns the window, so a result that isn't null doesn't prove that it was
  // shown.
  EXPECT_EQ(m->Show<WinAnimated>(), w);  // busy: unchanged
  EXPECT_FALSE(m->IsShownOf<WinAnimated>());
  w->Finish();
  EXPECT_EQ(hideDone, 1);
  EXPECT_FALSE(w->IsBusy());
  EXPECT_FALSE(w->GetGameObject()->ActiveSelf());
  // Without animation it finishes at once.
  m->ShowAnimated<WinAnimated>(false);
  // PlayShow would have left it busy, since nothing calls Finish here.
  EXPECT_FALSE(w->IsBusy());
}

TEST_F(UIManagerTest, HideAllAndDestroyAllSpareWhatTheyShould) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  int hidden = 0, destroyed = 0;
  m->AddHiddenListener([&](BaseWindow*) { ++hidden; });
  m->AddDestroyedListener([&](BaseWindow*) { ++destroyed; });
  m->Show<WinA>();
  WinFixed* f = m->Show<WinFixed>();
  // Without the flag the window on the Fixed layer is spared; with true, as below, it goes too.
  m->HideAll(false);
  EXPECT_FALSE(m->IsShownOf<WinA>());
  EXPECT_TRUE(m->IsShownOf<WinFixed>());
  m->HideAll(true);
  EXPECT_FALSE(m->IsShownOf<WinFixed>());
  // Hiding in bulk raises no hidden events, unlike Hide on a single window.
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(m->GetShownWindows().size(), 0u);

  m->Show<WinA>();
  m->Show<WinFixed>();
  journal.clear();
  m->DestroyAll();
  // WinFixed is spared because its configuration sets keepOnDestroyAll. The event for WinA comes
  // at once, while its own destroyed hook doesn't run until the next frame.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(journal, std::vector<std::string>{});  // no hide step ran
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinA>()), nullptr);
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinFixed>()), f);
  EXPECT_TRUE(m->IsShownOf<WinFixed>());
  engine.Frame();
  EXPECT_EQ(journal, std::vector<std::string>{"WinA.destroyed"});
}

TEST_F(UIManagerTest, GetShowsOnlyWhenAskedAndShowDelayedClampsTheDelay) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  // The second flag shows a window that is already loaded but doesn't load one. The first, used
  // for WinB below, loads and shows one that isn't there yet.
  EXPECT_EQ(m->Get<WinA>(false, true), nullptr);
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinA>()), nullptr);
  WinA* preloaded = m->Preload<WinA>();
  ASSERT_NE(preloaded, nullptr);
  EXPECT_FALSE(preloaded->GetGameObject()->ActiveSelf());
  EXPECT_EQ(m->Get<WinA>(false, false), preloaded);  // loaded, not shown
  EXPECT_FALSE(m->IsShownOf<WinA>());
  EXPECT_EQ(m->Get<WinA>(false, true), preloaded);
  EXPECT_TRUE(m->IsShownOf<WinA>());
  WinB* b = m->Get<WinB>(true, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b, m->GetLoadedWindow(WindowClass::Of<WinB>()));
  EXPECT_TRUE(b->IsShown());

  // The negative delay counts as zero, yet the show still waits for the next frame.
  m->ShowDelayed<WinPopup>(-3.0f);
  EXPECT_FALSE(m->IsShownOf<WinPopup>());
  engine.Frame();
  EXPECT_TRUE(m->IsShownOf<WinPopup>());
}

TEST_F(UIManagerTest, MissingTemplatesAndWrongClassesLogAndGiveNone) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  eng::LogCapture log;
  EXPECT_EQ(m->ShowByType(WindowClass::Of<WinMissing>()), nullptr);
  EXPECT_TRUE(log.Contains("CreateWindow() failed! window = WinMissing"));
  EXPECT_EQ(m->ShowByType(WindowClass::Of<WinNoPath>()), nullptr);
  EXPECT_TRUE(log.Contains("WinNoPath declares no UIResPathAttribute"));
  EXPECT_EQ(m->ShowByType(WindowClass::Of<NotAWindow>()), nullptr);
  EXPECT_TRUE(log.Contains("CreateWindow() failed! window = NotAWindow"));
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<NotAWindow>()), nullptr);
  // The template was there to be instantiated, so this checks that no copy is left in the scene
  // after the failure.
  EXPECT_EQ(eng::FindGameObject("Plain(Clone)"), nullptr);
}

TEST_F(UIManagerTest, MasksCatchClicksUnlessTheWindowIsBusy) {
  eng::EngineTestScope engine;
  // Set before the first Show, because the window reads its configuration when it is initialised.
  WinA::config.maskType = WindowMaskType::Black;
  WinA::config.maskAlpha = 0.4f;
  WinB::config.maskType = WindowMaskType::Normal;
  UIManager* m = MakeManager();
  WinA* a = m->Show<WinA>();
  ASSERT_TRUE(a->HasBackgroundMask());
  eng::GameObject* bg = UIObjectUtil::FindDescendant(a->GetTransform(), "_WindowBg")->GetGameObject();
  EXPECT_FLOAT_EQ(bg->GetComponent<eng::Image>()->GetColor().a, 0.4f);
  // Under the lowest canvas, which is the window's own.
  EXPECT_EQ(bg->GetTransform()->GetParent(), a->GetTransform());
  eng::PointerEventData click(nullptr);
  bg->GetComponent<UIEventListener>()->OnPointerClick(click);
  EXPECT_EQ(a->backgroundClicks, 1);
  // A busy window drops background clicks, so the count below stays at 1.
  a->SetBusy();
  bg->GetComponent<UIEventListener>()->OnPointerClick(click);
  EXPECT_EQ(a->backgroundClicks, 1);
  a->ClearBusy();

  WinB* b = m->Show<WinB>();
  eng::GameObject* clear = UIObjectUtil::FindDescendant(b->GetTransform(), "_WindowBg")->GetGameObject();
  // A Normal mask is fully transparent, where a Black one takes its alpha from maskAlpha.
  EXPECT_EQ(clear->GetComponent<eng::Image>()->GetColor().a, 0.0f);

  // A second mask: the first image goes, its object stays.
  auto* other = eng::GameObject::CreateWithTransform<eng::RectTransform>("other");
  other->AddComponent<eng::Image>();
  a->SetBackgroundMask(other);
  EXPECT_EQ(bg->GetComponent<eng::Image>(), nullptr);
  EXPECT_NE(UIObjectUtil::FindDescendant(a->GetTransform(), "_WindowBg"), nullptr);
}

TEST_F(UIManagerTest, SceneWindowsAreAdoptedLoadedButNotShown) {
  eng::EngineTestScope engine;
  auto* root = eng::GameObject::Create("UI Root");
  auto* canvasGo = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
  canvasGo->GetTransform()->SetParent(root->GetTransform(), false);
  canvasGo->AddComponent<eng::Canvas>();
  auto* placed = eng::GameObject::CreateWithTransform<eng::RectTransform>("placed");
  placed->GetTransform()->SetParent(canvasGo->GetTransform(), false);
  placed->GetTransform()->SetLocalPosition({5, 6, 0});
  placed->AddComponent<eng::Canvas>();
  WinB* b = placed->AddComponent<WinB>();
  // Comes after the window is placed, since the manager adopts what it finds in the scene while
  // starting up.
  UIManager* m = UIManager::GetInstance();
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinB>()), b);
  EXPECT_FALSE(m->IsShownOf<WinB>());
  EXPECT_EQ(b->GetTransform()->GetLocalPosition(), eng::Vec3(5, 6, 0));  // kept
  EXPECT_EQ(b->GetSortingOrder(), 100);                                  // active: readied
  m->Hide<WinB>();                                                       // not shown through the manager: ignored
  EXPECT_TRUE(placed->ActiveSelf());
  // This scene has no UICamera, so the reference resolution below falls back to the screen size.
  EXPECT_EQ(m->uiCamera.Get(), nullptr);
  EXPECT_EQ(m->GetReferenceResolution(), eng::Vec2(eng::Renderer::Instance().ScreenSize()));
}

TEST_F(UIManagerTest, NoRootOrNoCanvasStopsInitialisationWithAnError) {
  {
    eng::EngineTestScope engine;
    eng::LogCapture log;
    UIManager* m = UIManager::GetInstance();
    // A failed start still gives an instance, but one without layer roots.
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.Contains("UIManager : Can not find UIRoot!"));
    EXPECT_EQ(m->GetLayerRoot(UILayer::Normal), nullptr);
  }
  {
    eng::EngineTestScope engine;
    UIManager::ResetTypeForTesting();
    eng::GameObject::Create("UI Root");
    eng::LogCapture log;
    UIManager::GetInstance();
    // The root is found this time, so the search gets one step further and stops at the missing
    // canvas.
    EXPECT_TRUE(log.Contains("UIManager : Can not find Canvas Root!"));
  }
  {
    // A root canvas without a parent is passed over with a line, not taken.
    eng::EngineTestScope engine;
    UIManager::ResetTypeForTesting();
    eng::GameObject::CreateWithTransform<eng::RectTransform>("Loose")->AddComponent<eng::Canvas>();
    eng::LogCapture log;
    UIManager::GetInstance();
    EXPECT_TRUE(log.Contains("has no parent to serve as the UI root"));
    EXPECT_TRUE(log.Contains("UIManager : Can not find UIRoot!"));
  }
}

TEST_F(UIManagerTest, WindowCloseAndRequestsGoThroughTheManager) {
  eng::EngineTestScope engine;
  UIManager* m = MakeManager();
  WinA* a = m->Show<WinA>();
  m->Hide<WinA>();
  a->Close(true);  // hidden: the hide does nothing, so it stays loaded
  engine.Frames(2);
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinA>()), a);
  m->Show<WinA>();
  // Shown this time, so the hide runs and the window is unloaded before the call returns, without
  // a frame in between.
  a->Close(true);
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinA>()), nullptr);
  WinB* b = m->Show<WinB>();
  b->Hide();
  EXPECT_FALSE(m->IsShownOf<WinB>());
  // With false the window is unloaded even though it is already hidden, unlike Close(true) on a
  // hidden window above.
  b->Close(false);
  EXPECT_EQ(m->GetLoadedWindow(WindowClass::Of<WinB>()), nullptr);
}

TEST(WindowArgs, EmptyKeysStoreNothing) {
  // The pair with the empty key is dropped, which leaves one parameter of the two.
  WindowArgs args("name", 3, {{"a", 1}, {"", 2}});
  EXPECT_EQ(std::any_cast<int>(args.GetValue()), 3);
  EXPECT_TRUE(args.ContainsParam("a"));
  EXPECT_EQ(args.Params().size(), 1u);
  args.Set("", 5);
  EXPECT_EQ(args.Get(""), nullptr);
  EXPECT_EQ(args.Get("missing"), nullptr);
  args.RemoveParam("missing");
  args.SetCallback("", [] {});
  // A null callback isn't stored either, so ContainsCallback is enough to know that there is
  // something to call.
  args.SetCallback("go", nullptr);
  EXPECT_FALSE(args.ContainsCallback("go"));
  int calls = 0;
  args.SetCallback("go", [&] { ++calls; });
  args.GetCallback("go")();
  EXPECT_EQ(calls, 1);
  WindowArgs empty;
  EXPECT_TRUE(empty.Params().empty());
  // Params gives an empty map where ParamsOrNull gives null, so only callers of the second need a
  // null check.
  EXPECT_EQ(empty.ParamsOrNull(), nullptr);
}

// A window without a canvas of its own, and a listener under it.
class Bare : public BaseWindow {
 protected:
  void InitConfig(WindowConfig&) override {}
};
// Notes the hooks it gets from the window above it. It doesn't override the one for a completed
// show, so that step leaves nothing in seen.
class Follower : public WindowListener {
 public:
  std::vector<std::string> seen;
  void OnInit() override { seen.push_back("init"); }
  void OnPreShow(const WindowArgs*) override { seen.push_back("preShow"); }
  void OnReset(const WindowArgs*) override { seen.push_back("reset"); }
};

TEST(BaseWindow, WarnsWithoutACanvasAndTellsItsListeners) {
  eng::EngineTestScope engine;
  auto* go = eng::GameObject::CreateWithTransform<eng::RectTransform>("bare");
  auto* child = eng::GameObject::Create("child");
  child->GetTransform()->SetParent(go->GetTransform(), false);
  // Inactive before the window is initialised: listeners must be found on inactive objects too.
  child->SetActive(false);
  auto* follower = child->AddComponent<Follower>();
  auto* w = go->AddComponent<Bare>();
  eng::LogCapture log;
  w->InitWindow();
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_EQ(w->GetRaycaster(), nullptr);
  EXPECT_EQ(follower->GetWindow(), w);
  // The steps are called by hand here, with no manager involved. This one marks the window shown
  // and busy, and DoShowComplete ends the busy state.
  w->DoPreShow(nullptr);
  EXPECT_TRUE(w->IsShown() && w->IsBusy());
  w->DoShowComplete(nullptr);
  EXPECT_FALSE(w->IsBusy());
  w->DoReset(nullptr);
  EXPECT_EQ(follower->seen, (std::vector<std::string>{"init", "preShow", "reset"}));
  EXPECT_EQ(w->GetPoolSet(), w->GetPoolSet());
  // No manager: requests do nothing and make none.
  w->Hide();
  w->Close(true);
  // PeekInstance doesn't create a manager, whereas GetInstance would make the very one that must
  // be absent.
  EXPECT_EQ(UIManager::PeekInstance(), nullptr);
}

TEST(BaseUITween, ZeroDurationEndsOnTheNextFrameAndOneKeyCurvesAreIgnored) {
  eng::EngineTestScope engine;
  UIManager::ResetTypeForTesting();
  auto* w = eng::GameObject::Create("w")->AddComponent<Bare>();
  auto* t = eng::GameObject::Create("t")->GetTransform();
  int done = 0;
  w->TweenLocalScale(t, eng::Vec3(2), eng::Vec3(4), 0.0f, [&] { ++done; });
  // The start value is applied within the call itself. Even with no duration, the end value and
  // the callback wait for a frame.
  EXPECT_EQ(t->GetLocalScale(), eng::Vec3(2));
  EXPECT_EQ(done, 0);
  engine.Frame();
  EXPECT_EQ(t->GetLocalScale(), eng::Vec3(4));
  EXPECT_EQ(done, 1);

  // 60 frames a second over 1 s: linear despite a curve of one key.
  eng::AnimationCurve oneKey;
  oneKey.AddKey(0.0f, 1.0f);
  w->TweenLocalPosition(t, eng::Vec3(0), eng::Vec3(60, 0, 0), 1.0f, nullptr, &oneKey);
  engine.Frames(30);
  EXPECT_NEAR(t->GetLocalPosition().x, 30.0f, 0.5f);
  // That makes 61 frames, one more than the 60 needed, so rounding in the summed frame times can't
  // leave the tween just short of its end.
  engine.Frames(31);
  EXPECT_EQ(t->GetLocalPosition().x, 60.0f);

  // A gone target completes at once.
  w->TweenLocalPosition(nullptr, {}, {}, 1.0f, [&] { ++done; });
  // The callback still runs for a null target, so code waiting on it isn't left hanging.
  EXPECT_EQ(done, 2);

  // With no callback there is nothing to schedule, so no manager is made. The DelayCall below has
  // one and does create it.
  w->DelayCallEx(1.0f, false, false, nullptr);
  EXPECT_EQ(UIManager::PeekInstance(), nullptr);
  int later = 0;
  w->DelayCall(-1.0f, [&] { ++later; });
  EXPECT_NE(UIManager::PeekInstance(), nullptr);
  w->CallNextFrame([&] { ++later; });
  // The negative delay and the next-frame call both fall due in this one frame, which gives 2.
  engine.Frame();
  EXPECT_EQ(later, 2);
}

}  // namespace
}  // namespace qv
