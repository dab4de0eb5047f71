// A player's save must outlive the game being killed at any moment: a child process writes a
// stream of values and reports each set that returned; it is killed with SIGKILL at a random
// point, and every reported write must be found when the store is opened again.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace {

using engine::PreferenceStore;
using testsupport::TempDirectory;

constexpr int kStringSlots = 7;

// Op i of the stream. Every third op adds a key of its own, the others overwrite a few keys with
// ever larger numbers, so "the newest value returned or the one in flight" is easy to check.
void ApplyOp(PreferenceStore& store, int i) {
  switch (i % 3) {
    case 0:
      store.SetInt("count" + std::to_string(i), i);
      break;
    case 1:
      store.SetFloat("CoinBalance", static_cast<float>(i));
      break;
    case 2:
      store.SetString("slot" + std::to_string(i % kStringSlots), std::to_string(i));
      break;
  }
}

[[noreturn]] void RunWriter(const std::string& directory, int reportFd) {
  auto store = PreferenceStore::OpenFile(directory);
  for (int i = 0; i < 1000000; ++i) {
    ApplyOp(*store, i);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
  }
  _exit(0);
}

// Reads every op number the child reported, including those still in the pipe after its death.
int CountReportedOps(int readFd, int killAfter, pid_t child, std::mt19937& random) {
  int reported = 0;
  int op = 0;
  bool killed = false;
  for (;;) {
    ssize_t got = read(readFd, &op, sizeof op);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof op)) break;  // end of the stream: the child is gone
    EXPECT_EQ(op, reported) << "the child reported ops out of order";
    ++reported;
    if (!killed && reported == killAfter) {
      // A random pause lands the kill anywhere inside the next write, not only between writes.
      usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
      kill(child, SIGKILL);
      killed = true;
    }
  }
  return reported;
}

void ExpectEveryReportedOpStored(PreferenceStore& store, int reported) {
  // ops [0, reported) returned; op `reported` may or may not have landed.
  const int inFlight = reported;
  for (int i = 0; i < reported; i += 3)
    EXPECT_EQ(store.GetInt("count" + std::to_string(i), -1), i) << "op " << i;

  int lastCoins = -1;
  for (int i = 1; i < reported; i += 3) lastCoins = i;
  float coins = store.GetFloat("CoinBalance", -1.0f);
  EXPECT_TRUE(coins == static_cast<float>(lastCoins) ||
              (inFlight % 3 == 1 && coins == static_cast<float>(inFlight)))
      << "coin balance " << coins << " after " << reported << " reported ops";

  for (int slot = 0; slot < kStringSlots; ++slot) {
    int last = -1;
    for (int i = 2; i < reported; i += 3)
      if (i % kStringSlots == slot) last = i;
    int stored = std::stoi(store.GetString("slot" + std::to_string(slot), "-1"));
    bool inFlightHere = inFlight % 3 == 2 && inFlight % kStringSlots == slot;
    EXPECT_TRUE(stored == last || (inFlightHere && stored == inFlight))
        << "slot " << slot << " holds " << stored;
  }
}

TEST(PreferenceStoreCrash, AKilledWriterLosesNoWriteThatReturned) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDirectory dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(dir.path(), fds[1]);
    }
    close(fds[1]);
    const int killAfter = std::uniform_int_distribution<int>(1, 250)(random);
    const int reported = CountReportedOps(fds[0], killAfter, child, random);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
    ASSERT_GE(reported, killAfter);

    auto store = PreferenceStore::OpenFile(dir.path());
    ASSERT_FALSE(store->inMemory());
    ExpectEveryReportedOpStored(*store, reported);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(PreferenceStore::DamagedSuffix),
                std::string::npos)
          << "the store was found damaged after the kill";
    store->SetInt("afterwards", 1);
    EXPECT_EQ(store->GetInt("afterwards"), 1);
  }
}

}  // namespace
