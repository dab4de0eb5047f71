#pragma once
#include <functional>
#include <string>

struct sqlite3;

namespace engine::sqlitefile {

// How the game keeps an SQLite file of its own (the preference store, the sandbox store's
// ledger): a commit that has returned survives the process being killed at any moment after it,
// another copy of the game holding the write lock is waited for, and a damaged file is set aside
// rather than read half-way or overwritten.

// Another copy of the game (a second window for a LAN match on one machine) may hold the
// write lock for a moment; wait for it rather than drop the write.
inline constexpr int kBusyTimeoutMs = 2000;

bool IsBusy(int code);
// Failures that say the file itself is bad (not ours, torn, unopenable), as against one that is
// only busy or a disk that is full: only those files are set aside.
bool IsDamage(int code);

// Opens `name` (":memory:" for none) with `flags` and sets it up for durable commits: extended
// result codes, the busy wait, the write-ahead log and a sync at every commit. Answers the
// SQLite result; on failure *db is closed and null and `problem` says why.
int OpenDurable(const std::string& name, int flags, sqlite3** db, std::string& problem);

// Runs `attempt` again while it answers busy, for at most the busy wait: copies of the game
// started together on a fresh folder meet while one of them switches the file to its log, and
// SQLite's own busy handler does not wait there.
int RetryWhileBusy(const std::function<int()>& attempt);

// Every page checked. Answers true for a sound file; otherwise `problem` holds the findings and
// `damaged` is set when the check itself ran and found damage.
bool IsIntact(sqlite3* db, std::string& problem, bool& damaged);

// Moves a damaged file (and its log and index) aside under `path` + `suffix` + a timestamp, so
// its contents are no longer used but not destroyed. Answers the new name, or "" when nothing
// was moved (`problem` then says why, if there was a file).
std::string SetAside(const std::string& path, const std::string& suffix, std::string& problem);

}  // namespace engine::sqlitefile
