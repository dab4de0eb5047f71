#include "platform/web/InternetCheck.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/data/JsonData.h"
#include "platform/web/WebRequest.h"

namespace engine {

InternetCheckSettings InternetCheckSettings::Load() {
  InternetCheckSettings s;
  const std::string& asked = LaunchOptions::Current().internetCheckUrl;
  DataDocument doc = LoadAssetData("data/network.json");
  if (!doc) {
    if (!asked.empty()) s.url = asked;
    Log::Warn(Str("network settings: ", doc.error, "; the internet check uses ", s.url));
    return s;
  }
  s.url = doc.root->GetString("internetCheckUrl", s.url);
  if (!asked.empty()) s.url = asked;
  const float seconds = doc.root->GetFloat("internetCheckSeconds", 5.0f);
  // A limit of nothing or of minutes would make the check meaningless or the verdict late.
  if (seconds > 0.0f && seconds <= 30.0f)
    s.timeLimit = std::chrono::milliseconds(static_cast<long>(seconds * 1000.0f));
  return s;
}

Sequence CheckInternet(InternetCheckSettings settings, std::function<void(bool)> callback) {
  auto request = WebRequest::Get(settings.url, settings.timeLimit);
  // The local keeps the request alive across the wait; the condition only looks at it.
  const WebRequest* pending = request.get();
  co_await Until([pending] { return pending->done(); });
  const bool reached = request->result().error.empty();
  if (!reached) Log::Info(Str("internet check: ", settings.url, ": ", request->result().error));
  if (callback) callback(reached);
}

}  // namespace engine
