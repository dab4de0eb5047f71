#include "platform/web/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/web/OpenUrl.h"

namespace engine {

using Clock = std::chrono::steady_clock;

// Shared by the handle and the worker, so that dropping the handle never waits for the worker.
struct WebRequest::State {
  std::string url;
  std::chrono::milliseconds timeLimit;
  std::size_t bodyLimit;
  Clock::time_point deadline;
  std::atomic<bool> finished{false};
  Result result;      // written by the worker before `finished`
  Result timedOut;    // what the main thread reports, for good, once the worker is late
  bool late = false;  // main thread only
};

namespace {

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* state = static_cast<WebRequest::State*>(user);
  const std::size_t n = size * count;
  std::string& body = state->result.body;
  if (body.size() < state->bodyLimit)
    body.append(data, std::min(n, state->bodyLimit - body.size()));
  return n;
}

void Perform(WebRequest::State& s) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    s.result.error = "the web request could not be set up";
    return;
  }
  const long limitMs = static_cast<long>(s.timeLimit.count());
  curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not take signals
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s.result.status);
  if (code != CURLE_OK)
    s.result.error = curl_easy_strerror(code);
  else if (s.result.status >= 400)
    s.result.error = Str("HTTP ", s.result.status);
  curl_easy_cleanup(curl);
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            std::chrono::milliseconds timeLimit,
                                            std::size_t bodyLimit) {
  auto state = std::make_shared<State>();
  state->url = url;
  state->timeLimit = timeLimit;
  state->bodyLimit = bodyLimit;
  state->deadline = Clock::now() + timeLimit;
  if (!IsOpenableUrl(url)) {
    state->result.error = "not an http(s) address";
    state->finished = true;
  } else {
    InitialiseCurlOnce();
    std::thread([state] {
      Perform(*state);
      state->finished = true;
    }).detach();
  }
  return std::make_shared<WebRequest>(state);
}

bool WebRequest::done() const {
  return state_->finished || Clock::now() >= state_->deadline + std::chrono::milliseconds(250);
}

const WebRequest::Result& WebRequest::result() const {
  if (!state_->late && state_->finished) return state_->result;
  // The worker has outlived the limit (a resolver that ignores it): the answer is a time-out,
  // and the worker's own result, whenever it comes, is not looked at.
  if (!state_->late) {
    state_->late = true;
    state_->timedOut.error = "the web request took longer than its time limit";
    Log::Warn(Str("web request to ", state_->url, ": ", state_->timedOut.error));
  }
  return state_->timedOut;
}

}  // namespace engine
