#pragma once
// The desktop build's stand-in for a phone advertising network: it never has an advert ready,
// so the game shows none. It counts what it was asked, for tests and the log.
#include "platform/ads/AdNetwork.h"

namespace engine {

class DesktopAdNetwork final : public AdNetwork {
 public:
  explicit DesktopAdNetwork(std::string name) : name_(std::move(name)) {}

  std::string name() const override { return name_; }
  bool IsInterstitialReady() const override;
  void ShowInterstitial() override;
  void LoadInterstitial() override;
  bool IsVideoReady(std::string_view placement) const override;
  void ShowVideo(std::string_view placement) override;

  /// How often the game asked whether something was ready.
  int readyQueries() const { return readyQueries_; }

 private:
  std::string name_;
  mutable int readyQueries_ = 0;
};

}  // namespace engine
