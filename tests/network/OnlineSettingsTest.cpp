// The relay that online matches go through is a setting of the game's data, and the command
// line's --relay takes its place for one run.
#include "network/OnlineSettings.h"

#include <gtest/gtest.h>

#include "platform/core/LaunchOptions.h"

namespace {

struct RelayFlag {
  explicit RelayFlag(std::string address) {
    engine::LaunchOptions::Current().relayAddress = std::move(address);
  }
  ~RelayFlag() { engine::LaunchOptions::Current().relayAddress.clear(); }
};

TEST(OnlineSettings, TheRelayComesFromTheDataFileUnlessTheCommandLineNamesAnother) {
  const auto fromData = OnlineSettings::Relay();
  EXPECT_EQ(fromData.relayHost, "127.0.0.1");
  EXPECT_EQ(fromData.relayPort, 7780);
  {
    RelayFlag flag("127.0.0.9:9123");
    const auto fromFlag = OnlineSettings::Relay();
    EXPECT_EQ(fromFlag.relayHost, "127.0.0.9");
    EXPECT_EQ(fromFlag.relayPort, 9123);
  }
  EXPECT_EQ(OnlineSettings::Relay().relayPort, 7780);
}

}  // namespace
