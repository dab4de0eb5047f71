#include "platform/web/InternetCheck.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/data/FieldReader.h"
#include "platform/web/OpenUrl.h"
#include "platform/web/WebRequest.h"

namespace engine {

InternetCheckSettings InternetCheckSettings::Read(FieldReader& data) {
  InternetCheckSettings s;
  s.url = data.String("internetCheckUrl");
  if (!IsOpenableUrl(s.url))
    data.Problem("internetCheckUrl", "\"" + s.url + "\" is not an http:// or https:// address");
  const float seconds = data.Float("internetCheckSeconds");
  // A limit of nothing or of minutes would make the check meaningless or the verdict late.
  if (!(seconds > 0.0f && seconds <= 30.0f))
    data.Problem("internetCheckSeconds", "should be more than 0 and at most 30");
  s.timeLimit = std::chrono::milliseconds(static_cast<long>(seconds * 1000.0f));
  // The file's other key belongs to the online settings, which read and check it themselves.
  data.OptionalString("relayAddress", "");
  return s;
}

InternetCheckSettings InternetCheckSettings::Load() {
  std::optional<InternetCheckSettings> read = ReadDataFile<InternetCheckSettings>(DataFile, &Read);
  InternetCheckSettings s = read.value_or(InternetCheckSettings{});
  const std::string& asked = LaunchOptions::Current().internetCheckUrl;
  if (!asked.empty()) s.url = asked;
  if (!read)
    Log::Error(Str(DataFile, " is unusable; the internet check asks ", s.url, " within ",
                   s.timeLimit.count() / 1000, " s"));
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
