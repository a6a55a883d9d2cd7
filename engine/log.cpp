/*
 * Sends each written line to stderr and to the registered listeners, and lets a LogCapture gather
 * lines by being such a listener. One process-wide state behind a single mutex holds the settings
 * and the listener table. Log::Write echoes first, then calls the listeners with that mutex still
 * held. A LogCapture keeps its lines in a shared state with its own mutex, registers on
 * construction and unregisters on destruction.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
  // Recursive because listeners run under the lock: one that logs or removes itself locks again on
  // the same thread.
  std::recursive_mutex mutex;
  LogLevel minLevel = LogLevel::Info;
  bool console = true;
  int nextId = 1;
  std::map<int, Log::Listener> listeners;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The level and the console switch gate only this echo: with minLevel at Warning, an Info line
  // is not printed but still reaches the listeners.
  if (s.console && level >= s.minLevel) std::fprintf(stderr, "[%s] %s\n", LevelTag(level), text.c_str());
  // Copy so a listener may remove itself while being called.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(level, text);
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

void Log::SetConsole(bool on) {
  std::lock_guard lock(State().mutex);
  State().console = on;
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  State().listeners.erase(id);
}

struct LogCapture::State {
  std::mutex mutex;
  LogLevel min;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

LogCapture::LogCapture(LogLevel min) : state_(std::make_shared<State>()) {
  state_->min = min;
  // The lambda owns a share of the state, so a copy of it taken by Log::Write can still run after
  // this capture is destroyed. min is set before registering and not written later, so it is read
  // without the lock.
  auto st = state_;
  id_ = Log::AddListener([st](LogLevel level, const std::string& text) {
    if (level < st->min) return;
    std::lock_guard lock(st->mutex);
    st->lines.emplace_back(level, text);
  });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(state_->mutex);
  for (auto& [lv, line] : state_->lines)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (auto& [lv, line] : state_->lines) n += lv == level;
  return n;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> out;
  for (auto& [lv, line] : state_->lines) out.push_back(line);
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace eng
