#include "platform/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace engine::sqlitefile {

namespace fs = std::filesystem;

namespace {

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

std::string UnusedName(const std::string& base) {
  std::error_code error;
  if (!fs::exists(base, error)) return base;
  for (int n = 2;; ++n) {
    std::string candidate = base + "-" + std::to_string(n);
    if (!fs::exists(candidate, error)) return candidate;
  }
}

}  // namespace

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR:  // a database, but not laid out as ours
      return true;
    default:
      return false;
  }
}

int OpenDurable(const std::string& name, int flags, sqlite3** db, std::string& problem) {
  int code = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, kBusyTimeoutMs);
    // WAL: a commit appends to the log and never rewrites pages in place, so a kill mid-write
    // leaves the last committed state readable. FULL: each commit is synced before it returns.
    if (sqlite3_exec(*db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(*db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK)
      return SQLITE_OK;
    code = sqlite3_extended_errcode(*db);
    problem = sqlite3_errmsg(*db);
  } else {
    problem = sqlite3_errstr(code);
  }
  sqlite3_close_v2(*db);
  *db = nullptr;
  return code == SQLITE_OK ? SQLITE_ERROR : code;
}

int RetryWhileBusy(const std::function<int()>& attempt) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  int code = attempt();
  while (IsBusy(code) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    code = attempt();
  }
  return code;
}

// The files are a few pages, so checking every page at open costs next to nothing and finds
// damage before the game reads half of what it kept.
bool IsIntact(sqlite3* db, std::string& problem, bool& damaged) {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
  std::string verdict;  // "ok", or the first findings
  for (int row = 0; row < 3 && sqlite3_step(check) == SQLITE_ROW; ++row) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (line != nullptr) verdict += (verdict.empty() ? "" : " ") + std::string(line);
  }
  sqlite3_finalize(check);
  if (verdict == "ok") return true;
  if (verdict.empty()) return false;  // the check itself failed; the error code says why
  for (char& c : verdict)
    if (c == '\n') c = ' ';
  problem = verdict;
  damaged = true;
  return false;
}

std::string SetAside(const std::string& path, const std::string& suffix, std::string& problem) {
  std::error_code error;
  if (path.empty() || !fs::exists(fs::symlink_status(path, error))) return "";
  std::string aside = UnusedName(path + suffix + Timestamp());
  fs::rename(path, aside, error);
  if (error) {
    problem = error.message();
    return "";
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + companion, ignored))
      fs::rename(path + companion, aside + companion, ignored);
  }
  return aside;
}

}  // namespace engine::sqlitefile
