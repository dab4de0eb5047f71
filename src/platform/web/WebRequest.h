#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace engine {

/// One plain GET of an http(s) address, made on a worker thread so that a frame never waits
/// on the network. The caller keeps the handle and checks `done()` from the main thread (a
/// sequence's `Until`); the result is then read there.
///
/// Every request has a time limit: when it passes, the request is done with an error text
/// whatever the network is doing, so a device whose network has gone never waits longer.
class WebRequest {
 public:
  struct Result {
    long status = 0;    // the HTTP status, 0 when none arrived
    std::string error;  // empty when the request succeeded (a status below 400)
    std::string body;   // at most the body limit, the rest dropped
  };

  static constexpr std::size_t kDefaultBodyLimit = 64 * 1024;

  /// Starts the request at once.
  static std::shared_ptr<WebRequest> Get(const std::string& url,
                                         std::chrono::milliseconds timeLimit,
                                         std::size_t bodyLimit = kDefaultBodyLimit);

  bool done() const;
  /// The outcome; meaningful once `done()`.
  const Result& result() const;
  bool succeeded() const { return done() && result().error.empty(); }

  struct State;
  explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
