// Both directories behind the one interface answer the same way; the Redis one is run against
// a redis-server of the test's own.
#include "MatchDirectory.h"

#include <gtest/gtest.h>

#include "LocalMatchDirectory.h"
#include "RedisMatchDirectory.h"
#include "RelayHarness.h"

namespace {

using namespace relayd;
using engine::relay::ListMatchesRequest;

// The fields not set here keep their defaults, which the tests rely on for an open, advertised
// match without a password.
DirectoryEntry Entry(MatchId id, std::string name, std::uint64_t order) {
  DirectoryEntry e;
  e.id = id;
  e.name = std::move(name);
  e.order = order;
  e.relayAddress = "127.0.0.1:7780";
  return e;
}

// Runs every TEST_P once per backend name. redis_ is declared before dir_ and so destroyed after
// it: the directory closes while its server is still up.
class Directories : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "local") {
      dir_ = std::make_unique<LocalMatchDirectory>();
    } else {
      redis_ = std::make_unique<relaytest::Redis>();
      // Thirty seconds is far longer than these tests take, so no entry expires in the middle of
      // one.
      dir_ = std::make_unique<RedisMatchDirectory>(
          RedisMatchDirectory::Settings{"127.0.0.1", redis_->port, std::chrono::seconds(30), "t:"});
    }
  }
  std::vector<std::string> Names(const ListMatchesRequest& q) {
    auto page = dir_->List(q);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed list is
    // reported here and then yields no names.
    EXPECT_TRUE(page);
    std::vector<std::string> out;
    if (page)
      for (auto& e : *page) out.push_back(e.name);
    return out;
  }
  std::unique_ptr<relaytest::Redis> redis_;
  std::unique_ptr<MatchDirectory> dir_;
};

TEST_P(Directories, ListOnlyAdvertisedOpenMatchesOfTheDomainOldestFirst) {
  DirectoryEntry full = Entry(5, "full", 5);
  full.seatsTaken = 2;
  DirectoryEntry hidden = Entry(6, "hidden", 6);
  hidden.advertised = false;
  DirectoryEntry other = Entry(7, "other domain", 7);
  other.domain = 3;
  DirectoryEntry locked = Entry(8, "locked", 0);
  locked.password = *MatchPassword::Hash("pw");
  for (const DirectoryEntry& e : {Entry(1, "one", 10), Entry(2, "two", 20), Entry(3, "three", 30),
                                  full, hidden, other, locked})
    ASSERT_TRUE(dir_->Put(e));

  struct Case {
    ListMatchesRequest q;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{0, 0, 10, "", false, 0, 0}, {"locked", "one", "two", "three"}},
      {{0, 0, 10, "", true, 0, 0}, {"one", "two", "three"}},
      {{0, 1, 3, "", false, 0, 0}, {"three"}},
      {{0, 0, 10, "t", false, 0, 0}, {"two", "three"}},
      {{0, 0, 10, "", false, 0, 3}, {"other domain"}},
      {{0, 0, 0, "", false, 0, 0}, {"locked"}},  // a page holds at least one
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(c.q), c.names) << "page " << c.q.page << " filter '" << c.q.nameFilter << "'";

  auto found = dir_->Find(8);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "locked");
  EXPECT_EQ(found->relayAddress, "127.0.0.1:7780");
  EXPECT_TRUE(found->password.Matches("pw"));
  EXPECT_FALSE(found->password.Matches("wp"));

  full.seatsTaken = 1;  // its client left
  ASSERT_TRUE(dir_->Put(full));
  dir_->Remove(1);
  EXPECT_FALSE(dir_->Find(1));
  EXPECT_EQ(Names({0, 0, 10, "", true, 0, 0}), (std::vector<std::string>{"full", "two", "three"}));
}

TEST_P(Directories, ClientTextIsStoredAsGivenNeverAsPartOfAKeyOrCommand) {
  // Line breaks could end a command early, and * ? [ ] are wildcards in Redis key patterns. The
  // neighbour entry shows whether a FLUSHALL got through.
  const std::string nasty = "x\r\nFLUSHALL\r\n* ? [a] {b} \" ' \\ ";
  DirectoryEntry e = Entry(0x1122334455667788ull, nasty, 1);
  ASSERT_TRUE(dir_->Put(e));
  ASSERT_TRUE(dir_->Put(Entry(9, "neighbour", 2)));
  auto found = dir_->Find(e.id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, nasty);
  EXPECT_TRUE(dir_->Find(9)) << "nothing was flushed";
  EXPECT_EQ(Names({0, 0, 10, "FLUSH", false, 0, 0}), std::vector<std::string>{nasty});
}

INSTANTIATE_TEST_SUITE_P(Backends, Directories, ::testing::Values("local", "redis"));

TEST(RedisDirectory, AMatchWhoseRelayStopsRefreshingExpiresAndLeavesTheList) {
  relaytest::Redis redis;
  RedisMatchDirectory::Settings s{"127.0.0.1", redis.port, std::chrono::seconds(1), "t:"};
  // The writing relay is a process that dies without a word (a clean stop would remove it).
  pid_t writer = fork();
  if (writer == 0) {
    RedisMatchDirectory dir(s);
    // _exit runs no destructors. An ordinary exit path would let the child's copy of `redis` stop
    // the server and delete the folder the parent still uses. The exit code carries the result of
    // Put.
    _exit(dir.Put(Entry(1, "short-lived", 1)) ? 0 : 1);
  }
  // Starts as a failure, so a waitpid that never fills it in cannot pass for a successful write.
  int status = 1;
  waitpid(writer, &status, 0);
  ASSERT_EQ(status, 0);
  RedisMatchDirectory reader(s);
  ASSERT_EQ(reader.List({})->size(), 1u);
  const auto end = relaytest::Clock::now() + std::chrono::seconds(4);
  // Polls for up to four seconds, since an entry with a one-second life does not vanish at an
  // exact moment.
  while (reader.Find(1) && relaytest::Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(reader.Find(1));
  reader.Refresh(relaytest::Clock::now());  // as the relay does after each batch of requests
  EXPECT_TRUE(reader.List({})->empty());
}

TEST(RedisDirectory, AMatchWhosePasswordWasKeptByTheOldSchemeIsRefusedNotOpened) {
  relaytest::Redis redis;
  RedisMatchDirectory::Settings s{"127.0.0.1", redis.port, std::chrono::seconds(30), "t:"};
  RedisMatchDirectory writer(s);
  ASSERT_TRUE(writer.Put(Entry(3, "locked of old", 1)));
  ASSERT_TRUE(writer.Put(Entry(4, "open", 2)));
  // What a relay of the old scheme wrote: its salt and PBKDF2 digest in hex.
  const std::string old =
      "000102030405060708090a0b0c0d0e0f"
      "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";
  ASSERT_EQ(std::system(("redis-cli -h 127.0.0.1 -p " + std::to_string(redis.port) +
                         " HSET t:match:0000000000000003 password " + old + " >/dev/null")
                            .c_str()),
            0);
  RedisMatchDirectory reader(s);
  EXPECT_FALSE(reader.Find(3));
  ASSERT_TRUE(reader.List({}));
  ASSERT_EQ(reader.List({})->size(), 1u);
  EXPECT_EQ(reader.List({})->front().name, "open");
}

TEST(RedisDirectory, AnUnreachableRedisMakesListsFailRatherThanLookEmpty) {
  // The port could be bound a moment ago, so no server is expected to answer there.
  RedisMatchDirectory dir(
      {"127.0.0.1", relaytest::FreePort(SOCK_STREAM), std::chrono::seconds(30), "t:"});
  EXPECT_FALSE(dir.connected());
  EXPECT_FALSE(dir.List({}));
  EXPECT_FALSE(dir.Put(Entry(1, "x", 1)));
  EXPECT_FALSE(dir.Find(1));
}

}  // namespace
