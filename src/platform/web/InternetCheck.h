#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Sequence.h"

namespace engine {

class FieldReader;

/// Whether this device reaches the internet: one web request to a well-known public site.
/// Decides an online match whose connection dropped after the break, so it must end: a request
/// that fails or passes the time limit counts as no internet.
struct InternetCheckSettings {
  std::string url = "https://example.com/";
  std::chrono::milliseconds timeLimit{5000};

  static constexpr const char* DataFile = "data/network.json";
  /// From assets/data/network.json ("internetCheckUrl", an http:// or https:// address, and
  /// "internetCheckSeconds", more than 0 and at most 30), strictly. A file that is missing, not
  /// JSON, or wrong in any key is logged as an error and the defaults above are used whole.
  /// --internet-check, when given, names the address instead.
  static InternetCheckSettings Load();
  /// The file's top object, read by name; its problems go to `data`.
  static InternetCheckSettings Read(FieldReader& data);
};

/// The check as a sequence: it waits (frame by frame, on the main thread) for the request, then
/// calls `callback` once with true when the request succeeded.
Sequence CheckInternet(InternetCheckSettings settings, std::function<void(bool)> callback);

}  // namespace engine
