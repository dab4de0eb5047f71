/*
 * Picks the match-making relay's host and port from the launch option, then the data file, then
 * the defaults of Settings.
 */
#include "network/OnlineSettings.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/data/JsonData.h"

engine::MatchMakerClient::Settings OnlineSettings::Relay() {
  engine::MatchMakerClient::Settings s;
  std::string address = engine::LaunchOptions::Current().relayAddress;
  // The file is read only when the launch option is empty, so an override also skips its load
  // warning.
  if (address.empty()) {
    engine::DataDocument doc = engine::LoadAssetData("data/network.json");
    if (doc)
      address = doc.root->GetString("relayAddress", "");
    else
      engine::Log::Warn(engine::Str("network settings: ", doc.error));
  }
  if (address.empty()) return s;
  // Host and port change together or not at all, so the warning below prints the defaults still in
  // force.
  if (auto target = engine::relay::ParseHostPort(address)) {
    s.relayHost = target->host;
    s.relayPort = target->port;
  } else {
    engine::Log::Warn(engine::Str("network settings: the relay address '", address,
                                  "' is not host:port; using ", s.relayHost, ":", s.relayPort));
  }
  return s;
}
