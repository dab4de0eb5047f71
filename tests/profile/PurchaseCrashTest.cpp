// A stream of approved coin purchases killed by SIGKILL again and again, at random moments and
// (every fourth run) right between a credit and the store's completion of it. After the last,
// clean start the profile holds exactly the coins of the payments in the store's ledger: none
// lost, none twice, and no payment is left pending.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/store/SandboxLedger.h"
#include "profile/InAppProductsList.h"
#include "profile/Prefs.h"
#include "profile/PurchaseRecord.h"

extern char** environ;

namespace {

pid_t Start(const std::string& dir, int count, int dieAt) {
  std::vector<std::string> args = {BAIZE_PURCHASE_STREAM, dir, std::to_string(count),
                                   std::to_string(dieAt)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {}
  return status;
}

struct Books {
  float paidCoins = 0.0f;  // the coins of every payment the ledger holds
  int payments = 0;
  int pending = 0;
  int creditedButPending = 0;  // the kill fell between the credit and the completion
  int uncredited = 0;
  float balance = 0.0f;
};

size_t Payments(const std::string& dir) {
  engine::SandboxLedger ledger;
  return ledger.Open(dir) ? ledger.Transactions().size() : 0;
}

// A slow start (a sanitizer build on a busy machine) must not turn the random moment into a kill
// before the first purchase, so the moment is counted from the run's first new payment.
bool AwaitANewPayment(const std::string& dir, size_t before) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Payments(dir) <= before) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

Books Read(const std::string& dir, const InAppProductsList& catalogue) {
  Books books;
  auto profile = engine::PreferenceStore::OpenFile(dir);
  engine::SandboxLedger ledger;
  EXPECT_TRUE(ledger.Open(dir));
  books.balance = profile->GetFloat(Prefs::k_coinBalance, 0.0f);
  for (const auto& t : ledger.Transactions()) {
    ++books.payments;
    books.paidCoins += catalogue.GetProduct(t.productId)->coinsToAdd;
    const bool credited = profile->GetInt(PurchaseRecord::k_purchaseTransaction + t.id, 0) == 1;
    books.pending += t.completed ? 0 : 1;
    books.creditedButPending += !t.completed && credited ? 1 : 0;
    books.uncredited += credited ? 0 : 1;
  }
  return books;
}

TEST(PurchaseCrash, KilledAtAnyMomentEveryPaidPurchaseIsCreditedExactlyOnce) {
  const InAppProductsList catalogue = *InAppProductsList::Load();
  std::string pattern = (std::filesystem::temp_directory_path() / "baize-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  const bool sanitized = std::getenv("BAIZE_SANITIZED") != nullptr;
  const int kills = sanitized ? 200 : 240;
  std::mt19937 random(20261225);
  int killsInTheWindow = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
  int runs = 0;
  for (int k = 0; k < kills && std::chrono::steady_clock::now() < deadline; ++k, ++runs) {
    const int dieAt = k % 4 == 0 ? 1 + static_cast<int>(random() % 3) : 0;
    const size_t before = Payments(dir);
    const pid_t pid = Start(dir, 0, dieAt);
    ASSERT_GT(pid, 0);
    if (dieAt == 0) {
      EXPECT_TRUE(AwaitANewPayment(dir, before)) << "run " << k << " made no purchase";
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
      kill(pid, SIGKILL);
    }
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "run " << k << " ended by itself, status " << status;
    killsInTheWindow += Read(dir, catalogue).creditedButPending > 0 ? 1 : 0;
  }
  EXPECT_GE(killsInTheWindow, runs / 8) << "the kills must reach between credit and completion";

  // The last start: what was paid and left pending is delivered again and completed.
  const pid_t last = Start(dir, 3, 0);
  const int status = Wait(last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const Books books = Read(dir, catalogue);
  EXPECT_GE(books.payments, runs) << "every run paid at least once before it was killed";
  EXPECT_EQ(books.pending, 0);
  EXPECT_EQ(books.uncredited, 0);
  EXPECT_FLOAT_EQ(books.balance, books.paidCoins)
      << books.payments << " payments; the balance must hold each exactly once";
  std::filesystem::remove_all(dir);
}

}  // namespace
