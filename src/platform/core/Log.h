#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Joins any streamable values into one string; game code builds log lines and texts with it.
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

/// The developer log (standard error).
class Log {
 public:
  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warn(std::string_view message);
  static void Error(std::string_view message);
  /// Silences everything below warnings (tests and benchmarks keep their output readable).
  static void SetQuiet(bool quiet);
  /// The last lines written, newest last, for tests that check a failure was reported.
  static const std::vector<std::string>& Recent();
  static void ClearRecent();
};

/// The `--log-events` stream: one line on standard output per scene loaded, toast and pop-up.
class EventLog {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void Scene(std::string_view name);
  static void Toast(std::string_view text);
  static void Popup(std::string_view heading, std::string_view message);
  /// Any other kind of event line: "KIND: TEXT" (the cricket game's balls and results, the
  /// digest that ends an autoplay pool match).
  static void Event(std::string_view kind, std::string_view text);
  /// The event lines since the last Clear (the last few thousand), whether or not printing is on.
  static const std::vector<std::string>& Lines();
  static void Clear();
  /// A text on one line: line breaks become the two characters \n.
  static std::string OneLine(std::string_view text);

 private:
  static void Emit(std::string line);
};

}  // namespace engine
