#pragma once
// Real processes for the relay tests: baize-relay and redis-server started on free loopback
// ports with their output in a temporary folder, stopped (and reaped) when the test ends.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/MatchMakerClient.h"
#include "support/LocalWebServer.h"
#include "support/TestPorts.h"

namespace relaytest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline bool Sanitized() { return std::getenv("BAIZE_SANITIZED") != nullptr; }

inline std::uint16_t FreePort(int type) { return testsupport::TestPort(type); }

inline fs::path TempDir(const std::string& tag) {
  auto dir = fs::temp_directory_path() / ("baize-" + tag + "-" + std::to_string(getpid()) + "-" +
                                          std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  return dir;
}

/// A child process whose standard output and error go to one log file.
class Process {
 public:
  Process(std::vector<std::string> argv, fs::path log) : log_(std::move(log)) {
    pid_ = fork();
    if (pid_ == 0) {
      // Dies with the test, however the test ends.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  /// Asks the process to stop (SIGTERM, then SIGKILL after 3 s); answers its exit status, or
  /// -1 when it had to be killed or was killed by a signal. A process that has already ended
  /// answers how it ended.
  int Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      bool reaped = false;
      for (int i = 0; i < 300 && !(reaped = Reaped()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!reaped) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        status_ = -1;
      }
      pid_ = -1;
    }
    return status_ != -1 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  bool Running() {
    if (pid_ <= 0) return false;
    if (!Reaped()) return true;
    pid_ = -1;
    return false;
  }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
  pid_t pid() const { return pid_; }

 private:
  bool Reaped() { return waitpid(pid_, &status_, WNOHANG) == pid_; }
  fs::path log_;
  pid_t pid_ = -1;
  int status_ = -1;
};

/// Polls every client until `done` holds or `seconds` pass; answers `done()`.
inline bool PumpUntil(std::initializer_list<engine::MatchMakerClient*> clients,
                      const std::function<bool()>& done, double seconds = 5) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    for (auto* c : clients) c->Poll(1);
  }
  return true;
}

inline bool WaitForLog(const Process& p, const std::string& text, double seconds = 5) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!p.LogHas(text)) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

/// Starts a server on a port that was free a moment ago; when another process took the port
/// meanwhile (tests run side by side), the server stops and another port is tried.
inline std::unique_ptr<Process> StartOnFreePort(
    int socketType, const std::function<std::vector<std::string>(std::uint16_t)>& argsFor,
    const fs::path& log, const std::string& readyText, std::uint16_t& port) {
  for (int attempt = 0;; ++attempt) {
    port = FreePort(socketType);
    auto p = std::make_unique<Process>(argsFor(port), log);
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!p->LogHas(readyText) && p->Running() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (p->LogHas(readyText) || attempt == 4) return p;
  }
}

/// One baize-relay on a free loopback port.
struct Relay {
  std::uint16_t port = 0;
  fs::path dir = TempDir("relay");
  std::unique_ptr<Process> started;
  Process& process;

  explicit Relay(std::vector<std::string> extra = {})
      : started(StartOnFreePort(
            SOCK_DGRAM,
            [&](std::uint16_t p) {
              std::vector<std::string> a{BAIZE_RELAY_EXE, "--port", std::to_string(p)};
              // One thread (one port) and a stop at once unless the test asks otherwise: test
              // ports are handed out one at a time, and a test's teardown waits for nobody.
              auto has = [&](const char* flag) {
                return std::find(extra.begin(), extra.end(), flag) != extra.end();
              };
              if (!has("--threads")) a.insert(a.end(), {"--threads", "1"});
              if (!has("--drain-seconds")) a.insert(a.end(), {"--drain-seconds", "0"});
              a.insert(a.end(), extra.begin(), extra.end());
              return a;
            },
            dir / "relay.log", "listening on", port)),
        process(*started) {
    // The metrics page opens after the relay's ports: a test that reads it straight away would
    // find nothing there yet.
    if (std::find(extra.begin(), extra.end(), "--metrics") != extra.end())
      WaitForLog(process, "metrics on");
  }
  ~Relay() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
  engine::MatchMakerClient::Settings settings() const {
    engine::MatchMakerClient::Settings s;
    s.relayPort = port;
    return s;
  }
};

/// A redis-server of the test's own: free port, its own folder, nothing saved.
struct Redis {
  std::uint16_t port = 0;
  fs::path dir = TempDir("redis");
  std::unique_ptr<Process> started;
  Process& process;

  Redis()
      : started(StartOnFreePort(
            SOCK_STREAM,
            [&](std::uint16_t p) {
              return std::vector<std::string>{"/usr/bin/redis-server",
                                              "--port",
                                              std::to_string(p),
                                              "--bind",
                                              "127.0.0.1",
                                              "--dir",
                                              dir.string(),
                                              "--save",
                                              "",
                                              "--appendonly",
                                              "no"};
            },
            dir / "redis.log", "Ready to accept connections", port)),
        process(*started) {}
  ~Redis() {
    process.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

/// What a seated client has heard.
struct Seat {
  std::vector<std::vector<std::uint8_t>> game, sync;
  int joined = 0, left = 0, lost = 0;
  engine::MatchMakerClient::Events Events() {
    return {[this](std::uint8_t ch, std::span<const std::uint8_t> b) {
              (ch == 0 ? game : sync).emplace_back(b.begin(), b.end());
            },
            [this] { ++joined; }, [this] { ++left; }, [this] { ++lost; }};
  }
};

inline std::vector<std::uint8_t> Numbered(std::uint32_t n, std::size_t size = 8) {
  std::vector<std::uint8_t> b(size, 0xab);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(n >> (8 * i));
  return b;
}
inline std::uint32_t NumberOf(const std::vector<std::uint8_t>& b) {
  return b.size() < 4 ? ~0u : b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
}

}  // namespace relaytest
