#pragma once

#include "platform/net/MatchMakerClient.h"

// Where online matches are found: the match-making relay's address is a setting
// ("relayAddress" in assets/data/network.json), and --relay overrides it for one run.
class OnlineSettings {
 public:
  static engine::MatchMakerClient::Settings Relay();
};
