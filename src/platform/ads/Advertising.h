#pragma once
// The two advertising networks the game asks for adverts: a primary one for interstitials and
// a secondary one whose default video stands in when the primary has nothing. Until something
// else is installed both are desktop networks that are never ready.
#include <memory>

#include "platform/ads/AdNetwork.h"

namespace engine {

class Advertising {
 public:
  static AdNetwork& Primary();
  static AdNetwork& Secondary();
  /// Replaces the networks (tests; a phone build's real networks). None puts a desktop one back.
  static void Install(std::unique_ptr<AdNetwork> primary, std::unique_ptr<AdNetwork> secondary);
  /// Back to the two desktop networks.
  static void Reset();
};

}  // namespace engine
