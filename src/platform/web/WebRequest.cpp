#include "platform/web/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <thread>
#include <type_traits>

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

/// libcurl, opened on the first request. Most launches make none, and linked in, its TLS,
/// Kerberos and directory libraries added some twenty shared objects to every launch's start-up
/// (each one more in every symbol lookup, the GL driver's included) and their pages to memory.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  bool ok = false;
};

/// Opened once, whichever thread asks first; never closed, as a worker may still be using it.
const Curl& TheCurl() {
  static const Curl curl = [] {
    Curl c;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      Log::Warn(Str("web requests cannot be made without libcurl: ", dlerror()));
      return c;
    }
    auto load = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    c.ok = load(c.global_init, "curl_global_init") && load(c.easy_init, "curl_easy_init") &&
           load(c.easy_setopt, "curl_easy_setopt") && load(c.easy_perform, "curl_easy_perform") &&
           load(c.easy_getinfo, "curl_easy_getinfo") &&
           load(c.easy_strerror, "curl_easy_strerror") && load(c.easy_cleanup, "curl_easy_cleanup");
    if (!c.ok) {
      Log::Warn("web requests cannot be made: this libcurl lacks a function they need");
    } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Warn("web requests cannot be made: libcurl did not start");
      c.ok = false;
    }
    return c;
  }();
  return curl;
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
  const Curl& lib = TheCurl();
  CURL* curl = lib.ok ? lib.easy_init() : nullptr;
  if (!curl) {
    s.result.error = "the web request could not be set up";
    return;
  }
  const long limitMs = static_cast<long>(s.timeLimit.count());
  lib.easy_setopt(curl, CURLOPT_URL, s.url.c_str());
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not take signals
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &s);
  const CURLcode code = lib.easy_perform(curl);
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s.result.status);
  if (code != CURLE_OK)
    s.result.error = lib.easy_strerror(code);
  else if (s.result.status >= 400)
    s.result.error = Str("HTTP ", s.result.status);
  lib.easy_cleanup(curl);
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            std::chrono::milliseconds timeLimit,
                                            std::size_t bodyLimit) {
  auto state = std::make_shared<State>();
  state->url = url;
  state->timeLimit = timeLimit;
  state->bodyLimit = bodyLimit;
  // The first request opens libcurl here, before its time starts: loading the library is not
  // the network's time, and on a slow machine it took longer than a short request's limit.
  if (IsOpenableUrl(url)) TheCurl();
  state->deadline = Clock::now() + timeLimit;
  if (!IsOpenableUrl(url)) {
    state->result.error = "not an http(s) address";
    state->finished = true;
  } else {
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
