#pragma once
// One advertising network as the game sees it: interstitial adverts that are loaded ahead and
// shown between screens, and video adverts by placement. Whether anything is ready, and what
// showing means, belongs to the network.
#include <string>
#include <string_view>

namespace engine {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual std::string name() const = 0;

  virtual bool IsInterstitialReady() const = 0;
  /// Shows the loaded interstitial; returns at once, the advert closes on its own time.
  virtual void ShowInterstitial() = 0;
  /// Asks for the next interstitial to be loaded.
  virtual void LoadInterstitial() = 0;

  /// A video advert of the given placement ("default", "rewarded", ...).
  virtual bool IsVideoReady(std::string_view placement) const = 0;
  virtual void ShowVideo(std::string_view placement) = 0;
};

}  // namespace engine
