#pragma once
// Engine-wide logging: levels, thread-safe, fmt-style "{0}" placeholders, and
// listeners (the debug overlay subscribes to every line).

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, const std::string& text);

  // Lines below this level are dropped before formatting reaches listeners.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  // Echo to stderr (on by default).
  static void SetConsole(bool on);

  // Returns an id for RemoveListener. Listeners run on the thread that logged.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Collects log lines while alive; tests use it to assert on messages.
class LogCapture {
 public:
  explicit LogCapture(LogLevel min = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view needle) const;
  int Count(LogLevel level) const;
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  int id_;
};

}  // namespace eng
