/*
 * The constructor spawns the child with its output joined to a pipe, and the parent keeps the read
 * end. WaitFor is what drains that pipe: it cuts the bytes into whole lines and stores them, and
 * Saw and Transcript look only at what is stored. Kill ends and reaps the child, and the
 * destructor calls it before closing the pipe.
 */
#pragma once
// A test peer (net_peer) run as a child process, its standard output read line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace nettest {

class PeerProcess {
 public:
  explicit PeerProcess(std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into args, the constructor's own copy, which lives until after the spawn.
    // The first one is used as a path, since posix_spawn does not search PATH.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~PeerProcess() {
    Kill();
    if (out_ >= 0) ::close(out_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool started() const { return pid_ > 0; }

  /// Reads lines until one (read now or before) starts with `prefix` (true), or `seconds`
  /// pass, or the output ends.
  bool WaitFor(const std::string& prefix, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Saw(prefix)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      ssize_t n = ::read(out_, buffer, sizeof(buffer));
      // The pipe has ended or failed. Lines already stored still count, but text without a final
      // newline stays in partial_ and is not matched.
      if (n <= 0) return Saw(prefix);
      partial_.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
      }
    }
    return true;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second Kill, such as the destructor's, do nothing instead of signalling a process id
    // that was already reaped.
    pid_ = -1;
  }
  /// Everything read so far, for failure messages.
  std::string Transcript() const {
    std::string all;
    for (const auto& l : lines_) all += "  " + l + "\n";
    return all;
  }
  bool Saw(const std::string& prefix) const {
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::vector<std::string> lines_;
  std::string partial_;
};

}  // namespace nettest
