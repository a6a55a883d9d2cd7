/*
 * Draws a debug window with a frame rate, a log console and pages of system data, plus a separate
 * plain frame rate text. Log lines travel from any thread into a locked queue, and TakeQueuedLines
 * moves them into logs_ and counts_, which the console reads without a lock. OnEnable registers
 * the log listener and the gui callback and OnDisable removes them; drawing runs from that
 * callback, not from Update. Button presses change page_, detailShown_ and windowRect_, and
 * resize_ carries a new size over to the next time the window is drawn.
 */
#include "core/visual_debugger.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/app.h"
#include "engine/datetime.h"
#include "engine/platform/sdl_platform.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace qv {

namespace {

constexpr double kMB = 1048576.0;

// A field of /proc/self/status in bytes ("VmRSS:  1234 kB").
std::uint64_t ProcStatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.compare(0, prefix.size(), prefix) == 0) {
      std::istringstream fields(line.substr(prefix.size()));
      std::uint64_t kb = 0;
      fields >> kb;
      // The file counts in units of 1024 bytes, so 1234 becomes 1263616. A key that is not found
      // ends in 0 below.
      return kb * 1024;
    }
  return 0;
}

// Stops at the first "model name" line, so a machine with several processors shows one. Without
// such a line the result is "n/a".
std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  return "n/a";
}

std::string FirstLineOf(const char* file) {
  std::ifstream in(file);
  std::string line;
  return std::getline(in, line) && !line.empty() ? line : "n/a";
}

std::string GlString(GLenum name) {
  // glGetString needs a current GL context, so it is not called when the gui is drawn some other
  // way. It can also return null, which must not reach std::string.
  if (!DebugGui::IsDrawnWithGl()) return "n/a";
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "n/a";
}

long MB(double bytes) { return static_cast<long>(bytes / kMB); }

// A bordered box tall enough for n lines.
void BoxBegin(const char* id, int lines) {
  // The padding counts twice, for top and bottom: 5 lines of 17 pixels with a padding of 8 give
  // 101. Each BoxBegin needs its BoxEnd, whatever is drawn between.
  const float h =
      ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(lines) + ImGui::GetStyle().WindowPadding.y * 2;
  ImGui::BeginChild(id, ImVec2(0, h), true);
}
void BoxEnd() { ImGui::EndChild(); }

SDL_Window* Window() {
  eng::Platform* p = eng::Engine::GetPlatform();
  return p ? static_cast<SDL_Window*>(p->NativeWindow()) : nullptr;
}

// The one quality level this game has.
constexpr const char* kQualityNames[] = {"Default"};
// Index into kQualityNames, shared by the whole file; the quality page keeps it in range when it
// changes it.
int gQualityLevel = 0;

}  // namespace

// ---- VisualDebugger ----

VisualDebugger::VisualDebugger() { counts_ = {{"info", 0}, {"warning", 0}, {"error", 0}}; }

// Used for its characters and not shown as text: OnEnable passes it to AddGlyphText. When a label
// gains a new non-ASCII character, add it here as well.
std::string VisualDebugger::AllLabelText() {
  return "总内存：已占用内存：空闲中内存：堆内存：堆已用：MB卸载未使用的资源使用GC垃圾回收"
         "操作系统：系统内存：处理器：处理器数量：显卡：显卡类型：显存：显卡标识：显卡供应商：显卡供应商标识码："
         "设备模式：设备名称：设备类型：设备标识：分辨率：全屏图形质量：[最低][最高]降低一级图形质量提升一级图形质量"
         "退出程序：";
}

void VisualDebugger::OnEnable() {
  mainThread_ = std::this_thread::get_id();
  // The listener captures this pointer instead of the component, so a logging thread never touches
  // the component's own members.
  auto queue = queue_;
  // Runs on whichever thread logs: only the queue is touched there.
  listenerId_ = eng::Log::AddListener([queue](eng::LogLevel level, const std::string& text) {
    const char* type = level == eng::LogLevel::Error ? "error" : level == eng::LogLevel::Warning ? "warning" : "info";
    // The line is built before the lock is taken, which keeps the lock down to the push.
    LogData line{eng::DateTime::Now().Format("HH:mm:ss"), type, text, {}};
    std::lock_guard lock(queue->lock);
    queue->lines.push_back(std::move(line));
  });
  DebugGui::AddGlyphText(AllLabelText());
  // Holds a Ref and looks it up at each call, so the callback does nothing once the component is
  // gone.
  guiClient_ = DebugGui::AddClient([self = eng::Ref<VisualDebugger>(this)] {
    if (VisualDebugger* d = self.Get()) d->OnGui();
  });
}

void VisualDebugger::OnDisable() {
  // An id of 0 means not registered. Clearing it after removal makes a repeated call harmless.
  if (listenerId_) eng::Log::RemoveListener(listenerId_);
  listenerId_ = 0;
  if (guiClient_) DebugGui::RemoveClient(guiClient_);
  guiClient_ = 0;
}

void VisualDebugger::Update() {
  UpdateFps();
  TakeQueuedLines();
}

void VisualDebugger::TakeQueuedLines() {
  std::vector<LogData> lines;
  {
    std::lock_guard lock(queue_->lock);
    // Swapping empties the queue in one short step. The work below then runs without the lock, so
    // other threads can go on logging, and a line logged meanwhile waits for the next call.
    lines.swap(queue_->lines);
  }
  for (auto& l : lines) {
    // Any byte from 0x80 up means non-ASCII text whose glyphs must be requested, once per message.
    // The unsigned type matters: a signed char would never reach 0x80.
    for (unsigned char c : l.message)
      if (c >= 0x80) {
        DebugGui::AddGlyphText(l.message);
        break;
      }
    // Counted before the move, which may leave l.type empty.
    ++counts_[l.type];
    logs_.push_back(std::move(l));
  }
}

// Adds a line directly, past the queue and its lock, so it belongs on the thread that draws the
// window.
void VisualDebugger::OnLogMessage(const std::string& message, const std::string& stackTrace, LogType logType) {
  const char* type = "info";
  if (logType == LogType::Error || logType == LogType::Assert || logType == LogType::Exception) type = "error";
  if (logType == LogType::Warning) type = "warning";
  logs_.push_back(LogData{eng::DateTime::Now().Format("HH:mm:ss"), type, message, stackTrace});
  ++counts_[type];
}

void VisualDebugger::ShowPage(DebugTab tab) {
  detailShown_ = true;
  page_ = tab;
  windowRect_.width = 600;
  windowRect_.height = 360;
  resize_ = true;
}

void VisualDebugger::ClearLog() {
  logs_.clear();
  // The selection is an index into logs_, so it would point at some later line if it outlived the
  // clearing. The counts keep their keys and only drop to 0.
  selectedLog_ = -1;
  for (auto& [type, n] : counts_) n = 0;
}

int VisualDebugger::Count(const std::string& type) const {
  // Uses find because operator[] would add an entry for an unknown type, and cannot be used in a
  // const method.
  auto it = counts_.find(type);
  return it == counts_.end() ? 0 : it->second;
}

void VisualDebugger::UpdateFps() {
  ++framesCounted_;
  const float now = static_cast<float>(eng::Time::RealtimeSinceStartup());
  const float span = now - lastSample_;
  // Averages over the span instead of a single frame: 30 frames in 0.5 seconds give 60. The 0.05
  // floor also keeps the division away from zero when the interval is set to 0.
  if (span >= std::max(sampleInterval_, 0.05f)) {
    fps_ = static_cast<float>(framesCounted_) / span;
    framesCounted_ = 0;
    lastSample_ = now;
  }
}

void VisualDebugger::OnGui() {
  // Taken here as well as in Update, so lines logged since then already show in this drawing.
  TakeQueuedLines();
  GuiScaler::BeginScaledGui();
  DrawWindow();
  GuiScaler::EndScaledGui();
}

void VisualDebugger::DrawWindow() {
  // Sets the place only the first time; after that the user may drag the window, and the position
  // is read back below.
  ImGui::SetNextWindowPos(ImVec2(windowRect_.x, windowRect_.y), ImGuiCond_FirstUseEver);
  if (resize_) {
    ImGui::SetNextWindowSize(ImVec2(windowRect_.width, windowRect_.height));
    resize_ = false;
  }
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (!detailShown_) flags |= ImGuiWindowFlags_AlwaysAutoResize;
  // One window id, so it keeps where it was dragged.
  ImGui::Begin(detailShown_ ? "Detail###VisualDebugger" : "FPS###VisualDebugger", nullptr, flags);
  if (detailShown_)
    DrawDetailWindow();
  else
    DrawFpsWindow();
  // Has to stand between Begin and End, since both calls ask about the current window.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  windowRect_.x = pos.x;
  windowRect_.y = pos.y;
  // A button drawn above may just have asked for a new size. Copying the present size then would
  // overwrite the request before the next drawing applies it.
  if (!resize_) {
    windowRect_.width = size.x;
    windowRect_.height = size.y;
  }
  ImGui::End();
}

void VisualDebugger::DrawFpsWindow() {
  if (DebugGui::Button(fmt::format("FPS:{0:.1f}###fps", fps_), {80, 30})) {
    detailShown_ = true;
    windowRect_.width = 600;
    windowRect_.height = 360;
    resize_ = true;
  }
}

void VisualDebugger::PageButton(const char* label, DebugTab tab) {
  // Continues the current row, so something must already be drawn there; for the first page button
  // that is the FPS button.
  ImGui::SameLine();
  if (DebugGui::Button(label, {0, 30}, page_ == tab ? 1.0f : 0.5f)) page_ = tab;
}

void VisualDebugger::DrawDetailWindow() {
  if (DebugGui::Button(fmt::format("FPS:{0}###fps", static_cast<int>(fps_)), {0, 30})) {
    detailShown_ = false;
    windowRect_.width = 100;
    windowRect_.height = 60;
    resize_ = true;
  }
  PageButton("Console", DebugTab::Console);
  PageButton("Memory", DebugTab::Memory);
  PageButton("System", DebugTab::System);
  PageButton("Screen", DebugTab::Screen);
  PageButton("Quality", DebugTab::Quality);
  PageButton("Environment", DebugTab::Environment);
  // Comes after the buttons, so a click on a page button changes the page in the same drawing.
  switch (page_) {
    case DebugTab::Console: DrawConsoleTab(); break;
    case DebugTab::Memory: DrawMemoryTab(); break;
    case DebugTab::System: DrawSystemTab(); break;
    case DebugTab::Screen: DrawScreenTab(); break;
    case DebugTab::Quality: DrawQualityTab(); break;
    case DebugTab::Environment: DrawEnvironmentTab(); break;
  }
}

void VisualDebugger::DrawConsoleTab() {
  if (DebugGui::Button("Clear")) ClearLog();
  ImGui::SameLine();
  DebugGui::Toggle(fmt::format("Info [{0}]###info", Count("info")), &showInfo_);
  ImGui::SameLine();
  DebugGui::Toggle(fmt::format("Warning [{0}]###warning", Count("warning")), &showWarning_);
  ImGui::SameLine();
  DebugGui::Toggle(fmt::format("Error [{0}]###error", Count("error")), &showError_);

  ImGui::BeginChild("console_list", ImVec2(0, 165), true);
  for (int i = 0; i < static_cast<int>(logs_.size()); ++i) {
    const LogData& l = logs_[i];
    // Any type other than error or warning follows the info toggle.
    const bool shown = l.type == "error" ? showError_ : l.type == "warning" ? showWarning_ : showInfo_;
    if (!shown) continue;
    const eng::Color c = l.type == "error"     ? eng::Color(1, 0, 0, 1)
                         : l.type == "warning" ? eng::Color(1, 0.92156863f, 0.015686275f, 1)
                                               : eng::Color(1, 1, 1, 1);
    const std::string text = fmt::format("[{0}] [{1}] {2}", l.type, l.time, l.message);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
    // The index in the id keeps two lines with the same text and time apart; without it they would
    // clash as one item.
    if (ImGui::Selectable(fmt::format("{0}##log{1}", text, i).c_str(), selectedLog_ == i)) selectedLog_ = i;
    ImGui::PopStyleColor();
    const ImVec2 mn = ImGui::GetItemRectMin(), mx = ImGui::GetItemRectMax();
    DebugGui::RecordItem(text, {mn.x, mn.y}, {mx.x, mx.y}, c);
  }
  ImGui::EndChild();

  ImGui::BeginChild("console_detail", ImVec2(0, 100), true);
  // Covers both -1, which means nothing is selected, and an index past the end.
  if (selectedLog_ >= 0 && selectedLog_ < static_cast<int>(logs_.size())) {
    DebugGui::Label(logs_[selectedLog_].message);
    if (!logs_[selectedLog_].stackTrace.empty()) DebugGui::Label(logs_[selectedLog_].stackTrace);
  }
  ImGui::EndChild();
}

void VisualDebugger::DrawMemoryTab() {
  DebugGui::Heading("Memory");
  const struct mallinfo2 heap = mallinfo2();
  const double resident = static_cast<double>(ProcStatusBytes("VmRSS"));
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks or arena,
  // so it is added to both. The resident size above covers the whole process, so used and free
  // need not add up to it.
  const double used = static_cast<double>(heap.uordblks + heap.hblkhd);
  const double freeBytes = static_cast<double>(heap.fordblks);
  BoxBegin("memory", 5);
  DebugGui::Label(fmt::format("总内存：{0} MB", MB(resident)));
  DebugGui::Label(fmt::format("已占用内存：{0} MB", MB(used)));
  DebugGui::Label(fmt::format("空闲中内存：{0} MB", MB(freeBytes)));
  // The process heap stands in for a managed heap.
  DebugGui::Label(fmt::format("堆内存：{0} MB", MB(static_cast<double>(heap.arena + heap.hblkhd))));
  DebugGui::Label(fmt::format("堆已用：{0} MB", MB(used)));
  BoxEnd();
  if (DebugGui::Button("卸载未使用的资源")) eng::Resources::UnloadUnused();
  // Heap trimming is this platform's nearest thing to a collection.
  if (DebugGui::Button("使用GC垃圾回收")) malloc_trim(0);
}

void VisualDebugger::DrawSystemTab() {
  DebugGui::Heading("System");
  utsname u{};
  uname(&u);
  char host[256] = {};
  // The buffer starts zeroed and its last byte is held back, so a host name that gets cut off
  // still ends in a zero.
  gethostname(host, sizeof(host) - 1);
  ImGui::BeginChild("system", ImVec2(0, 220), true);
  DebugGui::Label(fmt::format("操作系统：{0} {1} {2}", SDL_GetPlatform(), u.sysname, u.release));
  DebugGui::Label(fmt::format("系统内存：{0} MB", SDL_GetSystemRAM()));
  DebugGui::Label(fmt::format("处理器：{0}", CpuModel()));
  DebugGui::Label(fmt::format("处理器数量：{0}", SDL_GetCPUCount()));
  DebugGui::Label(fmt::format("显卡：{0}", GlString(GL_RENDERER)));
  DebugGui::Label(fmt::format("显卡类型：OpenGL {0}", GlString(GL_VERSION)));
  DebugGui::Label("显存：n/a MB");
  DebugGui::Label("显卡标识：n/a");
  DebugGui::Label(fmt::format("显卡供应商：{0}", GlString(GL_VENDOR)));
  DebugGui::Label("显卡供应商标识码：n/a");
  DebugGui::Label(fmt::format("设备模式：{0}", FirstLineOf("/sys/devices/virtual/dmi/id/product_name")));
  DebugGui::Label(fmt::format("设备名称：{0}", host));
  DebugGui::Label("设备类型：Desktop");
  DebugGui::Label(fmt::format("设备标识：{0}", FirstLineOf("/etc/machine-id")));
  ImGui::EndChild();
}

void VisualDebugger::DrawScreenTab() {
  DebugGui::Heading("Screen");
  float dpi = 0;
  SDL_DisplayMode mode{};
  SDL_Window* window = Window();
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  // SDL returns 0 for success. On failure the value is reset to 0, which the label shows as "n/a".
  if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
  const bool haveMode = SDL_GetCurrentDisplayMode(display, &mode) == 0;
  BoxBegin("screen", 2);
  DebugGui::Label(dpi > 0 ? fmt::format("DPI：{0:.0f}", dpi) : std::string("DPI：n/a"));
  DebugGui::Label(fmt::format("分辨率：{0} x {1} @ {2}Hz", eng::Application::ScreenWidth(),
                              eng::Application::ScreenHeight(), haveMode ? mode.refresh_rate : 0));
  BoxEnd();
  // The button comes first in the test, so it is drawn even when there is no window to switch.
  if (DebugGui::Button("全屏") && window) {
    // SDL's desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts
    // and the click goes back to a window.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void VisualDebugger::DrawQualityTab() {
  DebugGui::Heading("Quality");
  constexpr int levels = static_cast<int>(std::size(kQualityNames));
  // With a single level, 0 is both lowest and highest; the lowest mark wins as it is tested first,
  // and both buttons leave the level at 0.
  const char* mark = gQualityLevel == 0 ? "[最低]" : gQualityLevel == levels - 1 ? "[最高]" : "";
  BoxBegin("quality", 1);
  DebugGui::Label(fmt::format("图形质量：{0} {1}", kQualityNames[gQualityLevel], mark));
  BoxEnd();
  if (DebugGui::Button("降低一级图形质量")) gQualityLevel = std::max(gQualityLevel - 1, 0);
  if (DebugGui::Button("提升一级图形质量")) gQualityLevel = std::min(gQualityLevel + 1, levels - 1);
}

void VisualDebugger::DrawEnvironmentTab() {
  DebugGui::Heading("Environment");
  SDL_version sdl{};
  // Asks the SDL library in use at run time, whereas IMGUI_VERSION is fixed when this is compiled.
  SDL_GetVersion(&sdl);
  BoxBegin("environment", 5);
  DebugGui::Label("productName：Quorvane");
  DebugGui::Label("identifier：quorvane");
  DebugGui::Label("version：" + eng::Application::Version());
  DebugGui::Label(fmt::format("engine：Quorvane engine, SDL {0}.{1}.{2}, Dear ImGui {3}", sdl.major, sdl.minor,
                              sdl.patch, IMGUI_VERSION));
  DebugGui::Label("companyName：Quorvane");
  BoxEnd();
  if (DebugGui::Button("退出程序")) eng::Application::Quit();
}

// ---- FPS ----

void FPS::Start() { lastTime_ = static_cast<float>(eng::Time::RealtimeSinceStartup()); }

void FPS::Update() {
  const float now = static_cast<float>(eng::Time::RealtimeSinceStartup());
  frameTime_ = now - lastTime_;
  lastTime_ = now;
  ++frames_;
  accumulated_ += frameTime_;
  // Sums real frame times until the interval is full: 31 frames over 0.5 seconds give 62. The
  // small floor in the division matters when timeInterval is 0 and no time has passed.
  if (accumulated_ >= timeInterval) {
    fps_ = static_cast<float>(frames_) / std::max(accumulated_, 0.0001f);
    accumulated_ = 0;
    frames_ = 0;
  }
}

void FPS::OnEnable() {
  guiClient_ = DebugGui::AddClient([self = eng::Ref<FPS>(this)] {
    if (FPS* f = self.Get()) f->OnGui();
  });
}

void FPS::OnDisable() {
  if (guiClient_) DebugGui::RemoveClient(guiClient_);
  guiClient_ = 0;
}

void FPS::OnGui() {
  // Screen pixels, not the scaled reference: place it through the frame's
  // transform.
  const GuiTransform t = GuiScaler::Current();
  const float screenW = static_cast<float>(eng::Application::ScreenWidth());
  // Undoes the gui transform so that the text lands on fixed pixels. On a 1920 pixel wide screen
  // with scale 2 and no offset, x is 1740 / 2 = 870 and the font size 20, which scale back up to
  // 1740 and 40.
  const eng::Vec2 min = (eng::Vec2(screenW - 180.0f, 0.0f) - t.offset) / t.scale;
  const eng::Vec2 max = min + eng::Vec2(100.0f, 50.0f) / t.scale;
  const std::string text = fmt::format("FPS: {0:.1f}", fps_);
  ImGui::GetForegroundDrawList()->AddText(ImGui::GetFont(), 40.0f / t.scale, ImVec2(min.x, min.y),
                                          IM_COL32(255, 0, 0, 255), text.c_str());
  DebugGui::RecordItem(text, min, max, eng::Color(1, 0, 0, 1));
}

}  // namespace qv
