#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Sequence.h"

namespace engine {

/// Whether this device reaches the internet: one web request to a well-known public site.
/// Decides an online match whose connection dropped after the break, so it must end: a request
/// that fails or passes the time limit counts as no internet.
struct InternetCheckSettings {
  std::string url = "https://example.com/";
  std::chrono::milliseconds timeLimit{5000};

  /// From assets/data/network.json ("internetCheckUrl", "internetCheckSeconds"); the defaults
  /// above stand in for a missing file or member, and --internet-check for the address.
  static InternetCheckSettings Load();
};

/// The check as a sequence: it waits (frame by frame, on the main thread) for the request, then
/// calls `callback` once with true when the request succeeded.
Sequence CheckInternet(InternetCheckSettings settings, std::function<void(bool)> callback);

}  // namespace engine
