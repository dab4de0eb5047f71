// The guard's rule for connection requests: each address's own limit first, then the budget
// for all addresses, both coming back with time.
#include <gtest/gtest.h>

#include "platform/net/ConnectionGuard.h"

namespace {

using engine::ConnectionGuard;
using namespace std::chrono_literals;

ConnectionGuard::Settings Small() {
  ConnectionGuard::Settings s;
  s.attemptsPerAddress = 3;
  s.attemptsPerAddressPerSecond = 1;
  s.attemptsBurst = 10;
  s.attemptsPerSecond = 10;
  s.trackedAddresses = 100;
  return s;
}

int Admitted(ConnectionGuard& g, std::uint32_t address, int tries,
             ConnectionGuard::Clock::time_point at) {
  int n = 0;
  for (int i = 0; i < tries; ++i) n += g.Admit(address, at);
  return n;
}

TEST(ConnectionGuard, AFloodingAddressIsHeldToItsOwnLimitAndSpendsNothingOfTheOthers) {
  ConnectionGuard g(Small());
  const auto t = ConnectionGuard::Clock::now();
  EXPECT_EQ(Admitted(g, 1, 10000, t), 3);
  EXPECT_EQ(g.counters().refusedPerAddress, 9997u);
  // The budget lost only the three the flooder was let through.
  EXPECT_EQ(Admitted(g, 2, 3, t) + Admitted(g, 3, 3, t), 6);
  EXPECT_EQ(g.counters().refusedBudget, 0u);
}

TEST(ConnectionGuard, ManyAddressesTogetherAreHeldToTheBudgetAndBothComeBackWithTime) {
  ConnectionGuard g(Small());
  const auto t = ConnectionGuard::Clock::now();
  int admitted = 0;
  for (std::uint32_t a = 1; a <= 20; ++a) admitted += Admitted(g, a, 1, t);
  EXPECT_EQ(admitted, 10);
  EXPECT_EQ(g.counters().refusedBudget, 10u);
  EXPECT_FALSE(g.Admit(21, t));
  EXPECT_TRUE(g.Admit(21, t + 200ms));       // two more of the budget by then
  EXPECT_EQ(Admitted(g, 1, 5, t + 10s), 3);  // the first address's own allowance, whole again
}

TEST(ConnectionGuard, PastTheAddressesItRemembersANewAddressIsHeldToTheBudgetAlone) {
  ConnectionGuard::Settings s = Small();
  s.trackedAddresses = 4;
  s.attemptsBurst = s.attemptsPerSecond = 1000;
  ConnectionGuard g(s);
  const auto t = ConnectionGuard::Clock::now();
  for (std::uint32_t a = 1; a <= 4; ++a) ASSERT_EQ(Admitted(g, a, 3, t), 3);
  EXPECT_EQ(Admitted(g, 99, 5, t), 5);
  // Once the remembered ones are idle long enough to be forgotten, a new one is counted again.
  EXPECT_EQ(Admitted(g, 100, 5, t + 10s), 3);
}

TEST(ConnectionGuard, TheRoomForHandshakesCoversEverythingTheBudgetAdmitsWhileTheyLast) {
  ConnectionGuard::Settings s = Small();
  s.halfOpenTimeoutMs = 1000;
  // Burst 10, then 10 a second for the 2.5 s a handshake can last at most.
  EXPECT_GE(ConnectionGuard(s).HalfOpenRoom(), 35u);
}

}  // namespace
