#pragma once
// On-screen diagnostics: VisualDebugger, a draggable window with the frame
// rate that opens into six pages (captured log lines, memory, system,
// screen, graphics quality, environment), and FPS, a plain frame-rate label
// in the top right corner. Log lines from any thread are queued and taken in
// on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_gui.h"
#include "core/scene_singleton.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/log.h"

namespace qv {

enum class DebugTab : std::int32_t { Console = 0, Memory = 1, System = 2, Screen = 3, Quality = 4, Environment = 5 };

// Kinds of log message, as the overlay sorts them.
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogData {
  std::string time;  // "HH:mm:ss", local
  std::string type;  // "info", "warning" or "error"
  std::string message;
  std::string stackTrace;
};

class VisualDebugger : public SceneSingleton<VisualDebugger> {
 public:
  VisualDebugger();

  void OnLogMessage(const std::string& message, const std::string& stackTrace, LogType logType);
  void ClearLog();
  void UpdateFps();

  // Lines logged on other threads since the last frame, taken in now.
  void TakeQueuedLines();

  void DrawWindow();
  void DrawFpsWindow();
  void DrawDetailWindow();
  void DrawConsoleTab();
  void DrawMemoryTab();
  void DrawSystemTab();
  void DrawScreenTab();
  void DrawQualityTab();
  void DrawEnvironmentTab();

  // Opens the detail window at a page (a development switch).
  void ShowPage(DebugTab tab);

  const std::vector<LogData>& Logs() const { return logs_; }
  int Count(const std::string& type) const;
  float Fps() const { return fps_; }
  bool DetailShown() const { return detailShown_; }
  DebugTab Page() const { return page_; }
  int SelectedLog() const { return selectedLog_; }
  bool ShowInfo() const { return showInfo_; }
  bool ShowWarning() const { return showWarning_; }
  bool ShowError() const { return showError_; }

  // The labels the overlay can show, for the font.
  static std::string AllLabelText();

 protected:
  void OnInit() override {}
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnGui();
  void PageButton(const char* label, DebugTab tab);

  float lastSample_ = 0, fps_ = 0, sampleInterval_ = 0.5f;
  int framesCounted_ = 0;
  bool detailShown_ = false;
  eng::Rect windowRect_{};
  bool resize_ = false;
  DebugTab page_ = DebugTab::Console;
  int selectedLog_ = -1;
  std::vector<LogData> logs_;
  std::map<std::string, int> counts_;
  bool showInfo_ = true, showWarning_ = true, showError_ = true;

  int listenerId_ = 0;
  int guiClient_ = 0;
  std::thread::id mainThread_;
  struct Queue {
    std::mutex lock;
    std::vector<LogData> lines;
  };
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

class FPS : public eng::Behaviour {
 public:
  float timeInterval = 0.5f;
  float Value() const { return fps_; }
  static void Describe(eng::FieldList<FPS>& f) { f.Add("timeInterval", &FPS::timeInterval); }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGui();
  float accumulated_ = 0, fps_ = 0, frameTime_ = 0, lastTime_ = 0;
  int frames_ = 0;
  int guiClient_ = 0;
};

}  // namespace qv
