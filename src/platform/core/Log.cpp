/*
 * Writes two separate streams: developer messages go through spdlog to standard error, and event
 * lines go to standard output. Each stream also keeps a bounded in-memory list of its latest
 * lines. Info, warning and error messages are stored before spdlog filters by level, so a quiet
 * run still records them; the event functions all go through Emit, which stores the line whether
 * or not printing is on.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

std::shared_ptr<spdlog::logger>& Logger() {
  // Built once, on first use: spdlog registers loggers by name and throws if "baize" is created
  // twice.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("baize");
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return logger;
}

std::vector<std::string>& RecentLines() {
  static std::vector<std::string> lines;
  return lines;
}

// Lines come from every thread that logs (the relay's threads, its directory's, the art
// worker), so the list of recent ones is kept under a lock.
std::mutex& RecentMutex() {
  static std::mutex m;
  return m;
}

void Remember(std::string_view level, std::string_view message) {
  std::lock_guard lock(RecentMutex());
  auto& lines = RecentLines();
  // At 256 lines the oldest 128 go before the new one is added, leaving 129, so the costly shift
  // to the front happens once per 128 lines.
  if (lines.size() >= 256) lines.erase(lines.begin(), lines.begin() + 128);
  lines.push_back(std::string(level) + ": " + std::string(message));
}

bool eventsEnabled = false;
std::vector<std::string>& EventLines() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

// The text is passed as an argument to "{}", so braces inside a message are not parsed as a
// format. Debug lines are not remembered.
void Log::Debug(std::string_view m) { Logger()->debug("{}", m); }
void Log::Info(std::string_view m) {
  Remember("info", m);
  Logger()->info("{}", m);
}
void Log::Warn(std::string_view m) {
  Remember("warn", m);
  Logger()->warn("{}", m);
}
void Log::Error(std::string_view m) {
  Remember("error", m);
  Logger()->error("{}", m);
}
void Log::SetQuiet(bool quiet) {
  Logger()->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}
const std::vector<std::string>& Log::Recent() { return RecentLines(); }
void Log::ClearRecent() {
  std::lock_guard lock(RecentMutex());
  RecentLines().clear();
}

void EventLog::SetEnabled(bool enabled) { eventsEnabled = enabled; }
bool EventLog::Enabled() { return eventsEnabled; }

std::string EventLog::OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // "a\r\nb" becomes a\nb with a visible backslash; a lone carriage return just disappears.
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

void EventLog::Emit(std::string line) {
  if (eventsEnabled) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line so that a program reading through a pipe sees each event at once.
    std::fflush(stdout);
  }
  // Bounded so that a long session does not grow; a whole match is a few hundred lines.
  auto& lines = EventLines();
  if (lines.size() >= 4096) lines.erase(lines.begin(), lines.begin() + 2048);
  lines.push_back(std::move(line));
}

void EventLog::Scene(std::string_view name) { Emit("scene: " + OneLine(name)); }
void EventLog::Toast(std::string_view text) { Emit("toast: " + OneLine(text)); }
void EventLog::Popup(std::string_view heading, std::string_view message) {
  Emit("popup: " + OneLine(heading) + " | " + OneLine(message));
}
void EventLog::Event(std::string_view kind, std::string_view text) {
  Emit(std::string(kind) + ": " + OneLine(text));
}
const std::vector<std::string>& EventLog::Lines() { return EventLines(); }
void EventLog::Clear() { EventLines().clear(); }

}  // namespace engine
