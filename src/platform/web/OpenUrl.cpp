#include "platform/web/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kOpener = "xdg-open";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A run without a window must never start a browser or reach the network.
bool Headless() {
  if (LaunchOptions::Current().headless) return true;
  Engine* engine = Engine::Current();
  return engine && engine->headless();
}

// The opener hands the address to the browser and ends; someone has to collect its exit, or
// each link pressed would leave a finished process behind until the game quits.
void ReapWhenDone(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://"))
    schemeLength = 8;
  else if (StartsWithNoCase(url, "http://"))
    schemeLength = 7;
  else
    return false;
  if (url.size() == schemeLength) return false;
  const char hostStart = url[schemeLength];
  if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warn(Str("Not opening '", url, "': only http and https addresses are opened"));
    return false;
  }
  if (Headless()) {
    Log::Info(Str("Would open ", url, " (headless: no browser)"));
    return false;
  }
  std::string program = kOpener;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error(
        Str("Cannot open ", url, ": ", kOpener, " did not start (", std::strerror(error), ")"));
    return false;
  }
  Log::Info(Str("Opening ", url));
  ReapWhenDone(pid);
  return true;
}

}  // namespace engine
