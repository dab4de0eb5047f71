// baize-relay as a real process, reached through the match-making client.
#include <gtest/gtest.h>

#include "RelaySession.h"

namespace {

using namespace relaytest;
using engine::MatchMakerClient;

// Messages per channel and direction; the forked host and the joiner both count on the same
// number.
constexpr std::uint32_t kMessages = 300;
// The exchange test sends faster than a match would; the relay's flood limit is not its subject.
const std::vector<std::string> kRoomyLimits{"--packets-per-second", "100000", "--packet-burst",
                                            "100000"};

// Game messages must come in sending order, all of them; sync messages may be lost on the way
// but never arrive out of order.
::testing::AssertionResult InOrder(const Seat& s, std::uint32_t count) {
  // An exact count, so a duplicated game message fails as surely as a lost one.
  if (s.game.size() != count)
    return ::testing::AssertionFailure() << s.game.size() << " game messages of " << count;
  for (std::uint32_t i = 0; i < count; ++i)
    if (NumberOf(s.game[i]) != i) return ::testing::AssertionFailure() << "game message " << i;
  // Numbers must rise strictly but may skip: 3, 5, 9 passes, while 3, 3 or 5, 4 fails.
  for (std::size_t i = 1; i < s.sync.size(); ++i)
    if (NumberOf(s.sync[i]) <= NumberOf(s.sync[i - 1]))
      return ::testing::AssertionFailure() << "sync message " << i << " out of order";
  // The loop above accepts an empty list, so a sync channel that carried nothing has to be caught
  // here.
  if (s.sync.empty()) return ::testing::AssertionFailure() << "no sync message arrived";
  return ::testing::AssertionSuccess();
}

// Channel 0 fills the receiver's game list and channel 1 its sync list. The caller must go on
// polling afterwards, as the last messages are sent after the last poll here.
void SendBoth(MatchMakerClient& c, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    c.Send(0, Numbered(i, 40));
    c.Send(1, Numbered(i, 120));
    // With 300 messages this polls at 0, 50, 100, 150, 200 and 250, so the connection is served
    // during the burst.
    if (i % 50 == 0) c.Poll(0);
  }
}

// The host of this test is a process of its own, as on a second device: it finds no match,
// creates one, waits for the other device and then answers its traffic.
int RunHost(std::uint16_t relayPort) {
  // Runs in the forked child, where a failed gtest check would not reach the parent's results.
  // Each step therefore has an exit code of its own, from 10 to 15, which the parent reads and
  // prints.
  MatchMakerClient::Settings s;
  s.relayPort = relayPort;
  MatchMakerClient host(s);
  Seat seat;
  host.SetEvents(seat.Events());
  // A listing that got no answer is empty as well, so a relay that does not respond shows up as
  // step 11, not 10.
  if (!List(host).matches.empty()) return 10;
  MatchResult made = Create(host, "host");
  if (!made.success || !made.match.isHost) return 11;
  if (!PumpUntil(
          {&host}, [&] { return seat.joined == 1; }, 10))
    return 12;
  if (!PumpUntil(
          {&host}, [&] { return seat.game.size() == kMessages; }, 10))
    return 13;
  if (!InOrder(seat, kMessages)) return 14;
  // Sent only once everything from the joiner has arrived, so the joiner has to send first; two
  // sides waiting for each other would both run out of time.
  SendBoth(host, kMessages);
  // The joiner says it has everything by leaving; the host then hears its seat freed.
  if (!PumpUntil(
          {&host}, [&] { return seat.left == 1; }, 10))
    return 15;
  return 0;
}

TEST(Relay, TwoDevicesFindEachOtherAndExchangeBothChannelsInOrder) {
  Relay relay(kRoomyLimits);
  ASSERT_TRUE(relay.process.Running()) << relay.process.Log();
  pid_t hostPid = fork();
  // Forked before the joiner's client exists, so the child does not inherit it. With _exit the
  // child never unwinds this stack, so it does not run the destructor of the parent's Relay or
  // return into gtest.
  if (hostPid == 0) _exit(RunHost(relay.port));

  MatchMakerClient joiner(relay.settings());
  Seat seat;
  joiner.SetEvents(seat.Events());
  ListResult listed;
  // The child needs time to start and create its match, so the listing is repeated inside the
  // condition until something shows up. Each List is itself a blocking call that polls the joiner.
  PumpUntil(
      {&joiner},
      [&] {
        listed = List(joiner);
        return !listed.matches.empty();
      },
      10);
  ASSERT_EQ(listed.matches.size(), 1u) << relay.process.Log();
  EXPECT_EQ(listed.matches[0].name, "host");
  EXPECT_EQ(listed.matches[0].currentSize, 1u);
  EXPECT_EQ(listed.matches[0].maxSize, 2u);

  MatchResult joined = Join(joiner, listed.matches.back().id);
  ASSERT_TRUE(joined.success) << joined.info;
  EXPECT_FALSE(joined.match.isHost);
  EXPECT_EQ(joined.match.relayAddress, relay.address());
  EXPECT_TRUE(joiner.otherSeatPresent());
  EXPECT_TRUE(List(joiner).matches.empty()) << "a full match is not listed";

  // The host is silent until it has all of these, so this has to come before the wait for its
  // messages.
  SendBoth(joiner, kMessages);
  ASSERT_TRUE(PumpUntil(
      {&joiner}, [&] { return seat.game.size() == kMessages; }, 10));
  EXPECT_TRUE(InOrder(seat, kMessages));
  // Leaving is the signal the host waits for in its last step; without it the child would end with
  // 15 and waitpid below would wait that much longer.
  joiner.Stop();

  int status = 0;
  waitpid(hostPid, &status, 0);
  // False when a signal ended the child; the exit code checked next means something only after a
  // normal exit.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "host step that failed (10-15); relay log:\n"
                                    << relay.process.Log();
  // A relay asked to stop leaves cleanly (under the sanitizers: with nothing leaked).
  EXPECT_EQ(relay.process.Stop(), 0) << relay.process.Log();
}

// A match that has begun is over for its host once the client leaves (Back, closing the game, a
// drop): nobody else finds it or sits down in it, while the host keeps its seat until it goes.
TEST(Relay, AMatchWhoseClientLeftIsNeverListedOrJoinedAgain) {
  Relay relay;
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown());

  // Only the client goes. The host hears it as left and stays in the match, whereas a host that
  // goes ends the match for both.
  pair.client.Stop();
  ASSERT_TRUE(PumpUntil({&pair.host}, [&] { return pair.hostSeat.left == 1; }));
  EXPECT_FALSE(pair.host.otherSeatPresent());
  EXPECT_TRUE(pair.host.inMatch());

  MatchMakerClient next(relay.settings());
  Seat nextSeat;
  next.SetEvents(nextSeat.Events());
  EXPECT_TRUE(List(next).matches.empty()) << "not listed again";
  // Joins by the id kept from SitDown, as a device would that had listed the match earlier; being
  // unlisted is not enough, the join itself must be refused.
  MatchResult late = Join(next, pair.id);
  ASSERT_TRUE(late.answered);
  EXPECT_FALSE(late.success);
  EXPECT_EQ(late.info, "the match has begun");
  // The condition is never true, so this pumps for the whole time and gives a stray join event the
  // chance to reach the host. The count of 1 checked below comes from SitDown.
  PumpUntil(
      {&pair.host, &next}, [] { return false; }, 0.3);
  EXPECT_EQ(pair.hostSeat.joined, 1) << "the host hears of nobody new";

  // A match still waiting for its first opponent is found as before.
  ASSERT_TRUE(Create(next).success);
  // The client next now sits as a host, so a fresh one does the listing. It must find exactly that
  // new match and not the one that has begun.
  MatchMakerClient third(relay.settings());
  ListResult listed = List(third);
  ASSERT_EQ(listed.matches.size(), 1u);
  EXPECT_NE(listed.matches[0].id, pair.id);
}

TEST(Relay, TrafficReachesOnlyTheOtherSeatOfItsOwnMatch) {
  Relay relay;
  Pair first(relay), second(relay);
  ASSERT_TRUE(first.SitDown());
  ASSERT_TRUE(second.SitDown());
  MatchMakerClient loner(relay.settings());
  Seat lonerSeat;
  loner.SetEvents(lonerSeat.Events());
  ASSERT_TRUE(Create(loner).success);  // a host still alone in its match

  // Each sender has its own range of ten numbers, so a message in the wrong seat shows where it
  // came from: 305 at the first client would be from the second host.
  for (std::uint32_t i = 0; i < 10; ++i) {
    first.host.Send(0, Numbered(100 + i));
    // The one sender on channel 1: its messages belong in the first host's sync list, which leaves
    // that host's game list empty, so any game message found there is a stray.
    first.client.Send(1, Numbered(200 + i));
    second.host.Send(0, Numbered(300 + i));
    second.client.Send(0, Numbered(400 + i));
    loner.Send(0, Numbered(500 + i));
  }
  auto all = {&first.host, &first.client, &second.host, &second.client, &loner};
  // Game messages are awaited in full, but sync messages may be lost, so one is enough.
  ASSERT_TRUE(PumpUntil(all, [&] {
    return first.clientSeat.game.size() == 10 && second.clientSeat.game.size() == 10 &&
           second.hostSeat.game.size() == 10 && !first.hostSeat.sync.empty();
  }));
  PumpUntil(
      all, [] { return false; }, 0.1);  // anything stray has time to arrive
  // Accepts from up to from + 9, so 100 stands for 100 to 109. An empty list passes, which is why
  // the wait above first makes sure that something arrived.
  auto numbersIn = [](const std::vector<std::vector<std::uint8_t>>& packets, std::uint32_t from) {
    for (auto& p : packets)
      if (NumberOf(p) < from || NumberOf(p) >= from + 10) return false;
    return true;
  };
  EXPECT_TRUE(numbersIn(first.clientSeat.game, 100));
  EXPECT_TRUE(numbersIn(first.hostSeat.sync, 200));
  EXPECT_TRUE(first.hostSeat.game.empty());
  EXPECT_TRUE(numbersIn(second.clientSeat.game, 300));
  EXPECT_TRUE(numbersIn(second.hostSeat.game, 400));
  EXPECT_TRUE(lonerSeat.game.empty() && lonerSeat.sync.empty());
}

TEST(Relay, TheHostLeavingEndsTheMatch) {
  Relay relay;
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown());

  pair.host.Stop();
  // The client counts this as left, not lost: its relay is still there and only the match is over.
  ASSERT_TRUE(PumpUntil({&pair.client}, [&] { return pair.clientSeat.left == 1; }));
  EXPECT_FALSE(pair.client.inMatch());
  EXPECT_FALSE(pair.client.Send(0, Numbered(1))) << "nowhere to go: not sent";

  MatchMakerClient other(relay.settings());
  EXPECT_TRUE(List(other).matches.empty());
  MatchResult late = Join(other, pair.id);
  EXPECT_TRUE(late.answered);
  EXPECT_FALSE(late.success);
  // Differs from the answer after a client leaves, "the match has begun": here the relay no longer
  // knows the id at all.
  EXPECT_EQ(late.info, "no such match");
}

TEST(Relay, MatchesAreFoundByPageNameAndPrivacyAndJoinedOnlyWithTheirPassword) {
  Relay relay;
  // The clients are kept until the test ends, because a match ends when its host goes.
  std::vector<std::unique_ptr<MatchMakerClient>> hosts;
  std::vector<engine::relay::MatchId> ids;
  for (const char* name : {"alpha", "beta", "alphabet", "gamma"}) {
    hosts.push_back(std::make_unique<MatchMakerClient>(relay.settings()));
    MatchResult r = Create(*hosts.back(), name, std::string(name) == "beta" ? "pw" : "");
    ASSERT_TRUE(r.success) << name;
    ids.push_back(r.match.networkId);
  }
  // The hosts are not polled from here on, and an owner that stops answering loses its match after
  // some seconds; slow steps added below would have to poll them.
  MatchMakerClient c(relay.settings());
  struct Case {
    std::uint32_t page, pageSize;
    std::string filter;
    bool noPrivate;
    std::vector<std::string> names;
  };
  // Expected names are in order of creation. Page 1 of size 2 skips two matches and gives the last
  // two; page 2 skips all four and is still a success, only empty. The filter "alpha" also finds
  // "alphabet", and leaving out private matches drops only "beta", the one with a password.
  const Case cases[] = {
      {0, 10, "", false, {"alpha", "beta", "alphabet", "gamma"}},
      {0, 2, "", false, {"alpha", "beta"}},
      {1, 2, "", false, {"alphabet", "gamma"}},
      {2, 2, "", false, {}},
      {0, 10, "alpha", false, {"alpha", "alphabet"}},
      {0, 10, "", true, {"alpha", "alphabet", "gamma"}},
  };
  for (const Case& k : cases) {
    ListResult r = List(c, k.page, k.pageSize, k.filter, k.noPrivate);
    ASSERT_TRUE(r.success) << r.info << relay.process.Log();
    std::vector<std::string> names;
    for (auto& m : r.matches) names.push_back(m.name);
    EXPECT_EQ(names, k.names) << "page " << k.page << " of " << k.pageSize << " filter '"
                              << k.filter << "'";
  }
  // Index 1 is "beta", by the order checked above.
  EXPECT_TRUE(List(c).matches[1].isPrivate);

  MatchResult wrong = Join(c, ids[1], "guess");
  EXPECT_FALSE(wrong.success);
  EXPECT_EQ(wrong.info, "wrong password");
  // The same client as the wrong guess: a refusal must leave it able to try again.
  EXPECT_TRUE(Join(c, ids[1], "pw").success);
  EXPECT_FALSE(relay.process.LogHas("pw")) << "a password never reaches the log";

  MatchMakerClient d(relay.settings());
  // Flips the lowest bit of a real id, so 6 would become 7 and 7 would become 6.
  EXPECT_FALSE(Join(d, ids[0] ^ 1).success) << "a neighbouring id is no match";
  EXPECT_FALSE(Create(d, "three", "", 3).success) << "matches have two seats";
}

TEST(Relay, PasswordChecksNeverHoldUpARunningMatch) {
  // All 36 guesses below must be answered "wrong password", so the limit is raised well above that
  // number.
  Relay relay({"--wrong-passwords", "100"});
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown()) << relay.process.Log();
  MatchMakerClient owner(relay.settings());
  MatchResult locked = Create(owner, "locked", "pw");
  ASSERT_TRUE(locked.success) << locked.info;

  // Twelve devices (an address each) guess at once, again and again: a hash a guess, about two
  // seconds of hashing, twelve at a time arriving together.
  constexpr int kGuessers = 12, kGuesses = 36;
  std::vector<std::unique_ptr<MatchMakerClient>> guessers;
  for (int i = 0; i < kGuessers; ++i) {
    MatchMakerClient::Settings s = relay.settings();
    // Last parts 10 to 21, so that the guesses do not all count against one address.
    s.bindHost = "127.0.0." + std::to_string(10 + i);
    guessers.push_back(std::make_unique<MatchMakerClient>(s));
  }
  int answered = 0, wrong = 0;
  std::string otherAnswer;
  // A std::function, so that the callback can call it again by name. It captures the counters and
  // itself by reference, and these must live as long as guesses are being answered.
  std::function<void(MatchMakerClient&)> guess = [&](MatchMakerClient& g) {
    g.JoinMatch(locked.match.networkId, "guess", "", "", 0, 0,
                [&](bool ok, const std::string& info, const auto&) {
                  ++answered;
                  if (!ok && info == "wrong password")
                    ++wrong;
                  else
                    otherAnswer = info;
                  // Keeps the total at exactly 36. Twelve guesses start below, and answers 1 to 24
                  // each start another (24 + 12 = 36); from answer 25 on, the sum passes 36 and
                  // the remaining twelve run out.
                  if (answered + kGuessers <= kGuesses) guess(g);
                });
  };
  for (auto& g : guessers) guess(*g);
  Exchange ex{pair};
  const auto end = Clock::now() + std::chrono::seconds(15);
  // Traffic, owner and guessers share this one thread, so each round has to poll them all. The
  // time limit ends the loop if answers stop coming, and the count below then fails.
  while (answered < kGuesses && Clock::now() < end) {
    ex.Step(20);
    owner.Poll(0);  // an owner that stops answering loses its match within six seconds
    for (auto& g : guessers) g->Poll(0);
  }
  EXPECT_EQ(answered, kGuesses);
  EXPECT_EQ(wrong, kGuesses) << otherAnswer;
  EXPECT_TRUE(ex.Complete()) << relay.process.Log();
  // Twelve hashes on the forwarding thread would hold its packets for two thirds of a second.
  EXPECT_LT(ex.worstMs, 400) << "a packet waited on a password hash";
}

TEST(Relay, AnUnreachableRelayAnswersEveryRequestAsFailedWithinTheTimeLimit) {
  MatchMakerClient::Settings s;
  s.relayPort = FreePort(SOCK_DGRAM);
  // Far below the 8 that List would pump for. An answer within the three seconds checked below
  // therefore comes from the client's own limit, not from List giving up.
  s.timeLimit = std::chrono::milliseconds(300);
  MatchMakerClient c(s);
  const auto start = Clock::now();
  ListResult r = List(c);
  EXPECT_TRUE(r.answered);
  EXPECT_FALSE(r.success);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

}  // namespace

namespace {

TEST(Relay, TwoRelaysShareOneRedisDirectoryAndAJoinIsSentToTheRelayHoldingTheMatch) {
  Redis redis;
  ASSERT_TRUE(redis.process.Running()) << redis.process.Log();
  // Both get the same directory address, which is all that links them: the host talks to a, the
  // joiner starts at b.
  Relay a({"--redis", redis.address()}), b({"--redis", redis.address()});
  ASSERT_TRUE(a.process.Running() && b.process.Running()) << a.process.Log() << b.process.Log();

  MatchMakerClient host(a.settings()), joiner(b.settings());
  Seat hostSeat, joinerSeat;
  host.SetEvents(hostSeat.Events());
  joiner.SetEvents(joinerSeat.Events());
  MatchResult made = Create(host, "on A");
  ASSERT_TRUE(made.success) << a.process.Log();
  EXPECT_EQ(made.match.relayAddress, a.address());

  ListResult listed = List(joiner);
  ASSERT_TRUE(listed.success) << b.process.Log();
  ASSERT_EQ(listed.matches.size(), 1u);
  EXPECT_EQ(listed.matches[0].name, "on A");
  // The match was created with an empty password, and a join that gives one must still fail. The
  // joiner then tries again without.
  EXPECT_FALSE(Join(joiner, made.match.networkId, "wrong").success) << "checked before sending on";

  MatchResult joined = Join(joiner, listed.matches[0].id);
  ASSERT_TRUE(joined.success) << joined.info << b.process.Log();
  // The joiner asked b, yet the address it ends up with is that of a, where the match lives.
  EXPECT_EQ(joined.match.relayAddress, a.address());
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return hostSeat.joined == 1; }));

  // Ranges 0 to 19 and 100 to 119 do not overlap, so a message returned to its own sender would be
  // noticed.
  for (std::uint32_t i = 0; i < 20; ++i) {
    host.Send(0, Numbered(i));
    joiner.Send(0, Numbered(100 + i));
  }
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] {
    return hostSeat.game.size() == 20 && joinerSeat.game.size() == 20;
  }));
  for (std::uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(NumberOf(joinerSeat.game[i]), i);
    EXPECT_EQ(NumberOf(hostSeat.game[i]), 100 + i);
  }

  MatchMakerClient third(b.settings());
  EXPECT_TRUE(List(third).matches.empty()) << "a full match is not listed by any relay";
  host.Stop();
  // Waits until the joiner has heard of the end before asking b again, so that a has already dealt
  // with the host's leaving.
  ASSERT_TRUE(PumpUntil({&joiner}, [&] { return joinerSeat.left == 1; }));
  EXPECT_TRUE(List(third).matches.empty());
  EXPECT_FALSE(Join(third, made.match.networkId).success);
}

}  // namespace
