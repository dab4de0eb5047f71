#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's key/value memory between launches: int32, 32-bit float and string values by key,
// kept in one SQLite file. Every set is its own committed transaction, so a write that has
// returned survives the process being killed at any moment after it.
//
// A file that cannot be read (damaged, not a database, not openable) is reported in the log,
// renamed aside with a ".damaged-<time>" suffix and replaced by a fresh, empty store: the player
// loses the old values but the game goes on. When not even a fresh file can be made (no data
// directory), the store lives in memory for the rest of the run. A sound file that cannot be
// written (a read-only folder, a disk error) is opened for reading only: the saved values are
// read and sets are dropped. Either way readOnly() says so and readOnlyReason() says why.
//
// Reads of a key stored with another type return the caller's default, as an absent key does.
class PreferenceStore {
 public:
  static constexpr const char* FileName = "preferences.db";
  static constexpr const char* DamagedSuffix = ".damaged-";

  // The process-wide store the game uses. Open() replaces any store opened before.
  // An empty directory means the user's data directory (DefaultDirectory()).
  static PreferenceStore& Open(const std::string& directory = "");
  static PreferenceStore& OpenInMemory();
  // The store opened last; a store that nobody opened is an in-memory one (with a warning),
  // so a forgotten Open() never writes into the player's real data.
  static PreferenceStore& Get();
  static void Close();

  // $XDG_DATA_HOME/baize when XDG_DATA_HOME is an absolute path, else ~/.local/share/baize.
  // Empty when there is no home directory either.
  static std::string DefaultDirectory();

  // A store of its own, not the process-wide one (tests, tools).
  static std::unique_ptr<PreferenceStore> OpenFile(const std::string& directory);
  static std::unique_ptr<PreferenceStore> CreateInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  bool HasKey(const std::string& key);

  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Runs `writes` (sets of this store) as one transaction: after a kill at any moment either
  // all of them are kept or none. Answers whether they were committed; when not, none is kept
  // (a failed set inside rolls the others back). Reads inside see the writes made so far.
  bool WriteTogether(const std::function<void()>& writes);

  // The database file, or empty for an in-memory store.
  const std::string& path() const { return path_; }
  bool inMemory() const { return path_.empty(); }
  // The player's changes will not outlive the run, though a file was asked for.
  bool readOnly() const { return !readOnlyReason_.empty(); }
  const std::string& readOnlyReason() const { return readOnlyReason_; }
  // True the first time it is asked of a read-only store, so the player is told once.
  bool TellReadOnlyOnce() { return readOnly() && !std::exchange(told_, true); }

 private:
  enum class Kind : int { Int = 1, Float = 2, String = 3 };
  struct Value;

  explicit PreferenceStore(std::string path);

  enum class Opened { Ready, ReadOnly, Damaged, Unavailable };
  Opened OpenDatabase();
  int TryOpen(int flags);
  bool OpenForReadingOnly();
  bool OpenFresh();
  void CloseDatabase();
  void FallBackToMemory();
  void SetAsideDamagedFile(const std::string& reason);
  bool PrepareStatements();
  bool ApplySchema();
  bool IsIntact();

  bool Read(const std::string& key, Kind kind, Value& out);
  void Write(const std::string& key, Kind kind, const Value& value);
  void NoteWriteFailure(int code);
  int StepRead(const std::string& key, Kind kind, Value& out);
  int StepWrite(const std::string& key, Kind kind, const Value& value);

  std::string path_;
  std::string problem_;  // why the last open failed, for the log
  std::string readOnlyReason_;
  bool readingOnly_ = false;  // the file is open, but only for reading
  bool told_ = false;
  bool damageFound_ = false;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
