/*
 * Drives the on-screen debugger through its own GUI, clicking items by label and reading back what
 * the last frame drew, next to the state the debugger object reports. Log lines and clicks take
 * effect only when frames run, so each action is followed by frames before anything is checked.
 * The debugger type and the injected pointer are shared beyond a single test, so the fixture
 * resets the one before each test and releases the other after it.
 */
#include "core/visual_debugger.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "engine/testing.h"

namespace {

using qv::DebugGui;
using qv::GuiScaler;
using qv::VisualDebugger;

class VisualDebuggerTest : public ::testing::Test {
 protected:
  VisualDebuggerTest() { VisualDebugger::ResetTypeForTesting(); }
  // Runs before the engine member is destroyed, so the injected pointer is released while the
  // engine still exists.
  ~VisualDebuggerTest() override { DebugGui::StopInjecting(); }

  VisualDebugger* Start() {
    VisualDebugger* d = VisualDebugger::GetInstance();
    // Frames must have been drawn before Click can find an item, since it searches the last frame.
    engine.Frames(2);
    return d;
  }
  // Presses and releases the pointer over the item of the last frame.
  void Click(std::string_view label) {
    const qv::GuiItem* item = DebugGui::FindItem(label);
    ASSERT_NE(item, nullptr) << label;
    // Copied out before any frame runs, because the item belongs to the frame already drawn.
    const eng::Vec2 at = item->Centre();
    // Up, down, up: the pointer first rests on the item, so the press is seen as a change there
    // and the release completes the click.
    DebugGui::InjectPointer(at, false);
    engine.Frame();
    DebugGui::InjectPointer(at, true);
    engine.Frame();
    DebugGui::InjectPointer(at, false);
    engine.Frame();
    engine.Frame();  // the frame after shows the result
  }
  int ListedLines() const {
    int n = 0;
    // rfind with position 0 matches only at the start of the label, so the filter buttons, such as
    // "Warning [1]", are not counted as log lines.
    for (const auto& item : DebugGui::LastFrameItems())
      if (item.label.rfind("[info] [", 0) == 0 || item.label.rfind("[warning] [", 0) == 0 ||
          item.label.rfind("[error] [", 0) == 0)
        ++n;
    return n;
  }

  eng::EngineTestScope engine;
};

TEST_F(VisualDebuggerTest, GuiScaleFitsTheReferenceAndCentresIt) {
  struct Case {
    float w, h, scale, dx, dy;
  };
  // The scale is the smaller of width / 720 and height / 1280, and the space left over is halved.
  // For 1920 by 1080 it is 1080 / 1280 = 0.84375; the content is then 607.5 wide and starts at
  // (1920 - 607.5) / 2 = 656.25.
  for (const Case& c : {Case{1080, 1920, 1.5f, 0, 0}, Case{1080, 2400, 1.5f, 0, 240}, Case{720, 1280, 1, 0, 0},
                        Case{1920, 1080, 0.84375f, 656.25f, 0}}) {
    const qv::GuiTransform t = GuiScaler::For(c.w, c.h);
    EXPECT_FLOAT_EQ(t.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(t.offset.x, c.dx) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(t.offset.y, c.dy) << c.w << "x" << c.h;
  }
}

TEST_F(VisualDebuggerTest, AWorkerThreadsLineReachesTheConsoleOnTheMainThread) {
  VisualDebugger* d = Start();
  Click("FPS:");
  ASSERT_TRUE(d->DetailShown());
  EXPECT_EQ(d->Page(), qv::DebugTab::Console);
  std::thread worker([] { eng::Log::Warn("from a worker {0}", 7); });
  // The join ensures that the line has been logged before the checks; without it the frames below
  // could run too early.
  worker.join();
  // The worker only queued it; the list changes on the main thread.
  EXPECT_TRUE(d->Logs().empty() || d->Logs().back().message != "from a worker 7");
  engine.Frames(2);
  ASSERT_FALSE(d->Logs().empty());
  EXPECT_EQ(d->Logs().back().message, "from a worker 7");
  EXPECT_EQ(d->Logs().back().type, "warning");
  EXPECT_EQ(d->Logs().back().time.size(), 8u);  // HH:mm:ss
  const qv::GuiItem* shown = DebugGui::FindItem("[warning] [");
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->label.find("from a worker 7"), std::string::npos);
  EXPECT_EQ(shown->color, eng::Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_NE(DebugGui::FindItem("Warning [1]"), nullptr);
}

TEST_F(VisualDebuggerTest, FiltersHideWithoutDroppingAndClearEmptiesEverything) {
  VisualDebugger* d = Start();
  Click("FPS:");
  eng::Log::Info("one");
  eng::Log::Warn("two");
  eng::Log::Error("three");
  d->OnLogMessage("thrown", "at somewhere()", qv::LogType::Exception);
  engine.Frames(2);
  // The logged error and the exception both count as errors.
  EXPECT_EQ(d->Count("error"), 2);
  const qv::GuiItem* error = DebugGui::FindItem("[error] [");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->color, eng::Color(1, 0, 0, 1));
  const int all = ListedLines();
  // At least, because other lines may have been logged besides these four; the later checks are
  // relative to this count.
  EXPECT_GE(all, 4);
  ASSERT_NE(DebugGui::FindItem("Error [2]"), nullptr);

  Click("Warning [");
  EXPECT_FALSE(d->ShowWarning());
  // Exactly one line goes, the warning, and it comes back when the filter is switched on again.
  EXPECT_EQ(ListedLines(), all - 1);
  EXPECT_EQ(DebugGui::FindItem("[warning] ["), nullptr);
  EXPECT_EQ(DebugGui::FindItem("Warning [")->color.a, 0.5f);  // drawn at half brightness
  Click("Warning [");
  EXPECT_TRUE(d->ShowWarning());
  EXPECT_EQ(ListedLines(), all);

  Click("[error] [");
  EXPECT_GE(d->SelectedLog(), 0);
  Click("Clear");
  EXPECT_EQ(ListedLines(), 0);
  EXPECT_EQ(d->SelectedLog(), -1);
  for (const char* type : {"info", "warning", "error"}) EXPECT_EQ(d->Count(type), 0) << type;
  EXPECT_NE(DebugGui::FindItem("Info [0]"), nullptr);
}

TEST_F(VisualDebuggerTest, PagesShowTheirFacts) {
  VisualDebugger* d = Start();
  Click("FPS:");
  struct Case {
    const char* page;
    const char* line;
  };
  for (const Case& c : {Case{"Memory", "总内存："}, Case{"System", "处理器数量："}, Case{"Screen", "分辨率："},
                        Case{"Quality", "图形质量：Default [最低]"}, Case{"Environment", "productName：Quorvane"}}) {
    Click(c.page);
    EXPECT_NE(DebugGui::FindItem(c.line), nullptr) << c.page;
    // The chosen page's button is drawn at full alpha and the others at half, so the Console
    // button shows that the earlier page was left.
    EXPECT_EQ(DebugGui::FindItem(c.page)->color.a, 1.0f) << c.page;
    EXPECT_EQ(DebugGui::FindItem("Console")->color.a, 0.5f) << c.page;
  }
  // Back to the small window.
  Click("FPS:");
  EXPECT_FALSE(d->DetailShown());
  EXPECT_EQ(DebugGui::FindItem("Console"), nullptr);
}

TEST_F(VisualDebuggerTest, FpsLabelSitsInTheTopRightCorner) {
  auto* fps = eng::GameObject::Create("fps")->AddComponent<qv::FPS>();
  // 40 frames are about 0.67 seconds, enough for one sample. An extra frame in it would give 31 /
  // 0.5 = 62, which the tolerance below allows.
  engine.Frames(40);                       // 60 frames a second, sampled every half second
  EXPECT_NEAR(fps->Value(), 60.0f, 2.5f);  // the first sample also counts the frame it started in
  const qv::GuiItem* label = DebugGui::FindItem("FPS: ");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->label, fmt::format("FPS: {0:.1f}", fps->Value()));
  const qv::GuiTransform t = GuiScaler::Current();
  // The label's position is in GUI units; scale and offset turn it into pixels, and its left edge
  // must lie 180 pixels from the right border.
  EXPECT_FLOAT_EQ(label->min.x * t.scale + t.offset.x, static_cast<float>(eng::Application::ScreenWidth()) - 180.0f);
  EXPECT_EQ(label->color, eng::Color(1, 0, 0, 1));
}

}  // namespace
