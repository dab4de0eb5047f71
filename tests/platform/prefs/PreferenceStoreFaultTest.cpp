// Data folders the player's machine gets wrong: several copies of the game starting together on
// a fresh folder, and a folder the game may read but not write.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace {

using engine::PreferenceStore;
using testsupport::TempDirectory;

// Runs `body` in `copies` child processes released at the same moment; returns their statuses.
template <typename Body>
std::vector<int> RunTogether(int copies, Body body) {
  int gate[2];
  if (pipe(gate) != 0) return {};
  std::vector<pid_t> children;
  for (int i = 0; i < copies; ++i) {
    pid_t child = fork();
    if (child == 0) {
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) < 0) {}
      _exit(body(i));
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // every child's read returns now
  std::vector<int> statuses;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return statuses;
}

}  // namespace

TEST(PreferenceStoreFaults, CopiesStartedTogetherOnAFreshFolderAllKeepTheirWrites) {
  constexpr int kCopies = 8;
  for (int round = 0; round < 4; ++round) {
    TempDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    std::vector<int> statuses = RunTogether(kCopies, [&](int copy) {
      auto store = PreferenceStore::OpenFile(dir.path());
      if (store->inMemory()) return 3;
      store->SetInt("copy" + std::to_string(copy), copy);
      return store->GetInt("copy" + std::to_string(copy), -1) == copy ? 0 : 4;
    });
    for (int copy = 0; copy < kCopies; ++copy)
      EXPECT_EQ(statuses.at(static_cast<size_t>(copy)), 0)
          << "round " << round << ", copy " << copy << " (3: fell back to memory)";
    auto store = PreferenceStore::OpenFile(dir.path());
    for (int copy = 0; copy < kCopies; ++copy)
      EXPECT_EQ(store->GetInt("copy" + std::to_string(copy), -1), copy) << "round " << round;
  }
}

// Root may write anywhere, so the reading copy runs as nobody when the test runs as root.
TEST(PreferenceStoreFaults, AFolderThatCannotBeWrittenKeepsTheSavedValuesForReading) {
  TempDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  {
    auto store = PreferenceStore::OpenFile(dir.path());
    ASSERT_FALSE(store->readOnly());
    store->SetString("PlayerName", "PLAYER 42");
    store->SetInt("CoinBalance", 1234);
  }
  const bool root = geteuid() == 0;
  ASSERT_EQ(chmod(dir.path().c_str(), root ? 0755 : 0555), 0);
  ASSERT_EQ(chmod(dir.File(PreferenceStore::FileName).c_str(), root ? 0644 : 0444), 0);
  std::vector<int> statuses = RunTogether(1, [&](int) {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    auto store = PreferenceStore::OpenFile(dir.path());
    if (store->inMemory()) return 3;
    if (!store->readOnly() || store->readOnlyReason().empty()) return 4;
    if (store->GetString("PlayerName") != "PLAYER 42" || store->GetInt("CoinBalance") != 1234)
      return 5;
    store->SetInt("CoinBalance", 1);  // dropped, not a crash
    return store->GetInt("CoinBalance") == 1234 ? 0 : 6;
  });
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(statuses, std::vector<int>{0})
      << "3: fell back to memory, 4: not reported read-only, 5: lost the saved values";
  auto store = PreferenceStore::OpenFile(dir.path());
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->GetString("PlayerName"), "PLAYER 42");
  EXPECT_EQ(std::filesystem::exists(dir.File(PreferenceStore::FileName)), true);
}
