#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/SqliteFile.h"

namespace engine {

namespace fs = std::filesystem;

struct PreferenceStore::Value {
  int64_t integer = 0;
  double real = 0.0;
  std::string text;
};

namespace {

std::unique_ptr<PreferenceStore> current;

// A typed row per key. WITHOUT ROWID keeps the key itself as the b-tree key: one lookup, no
// second index.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = ?1 AND kind = ?2";
constexpr const char* kExists = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// A path as the path part of an SQLite file: URI (the characters that end or escape it encoded).
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Resets a statement on every path out of a lookup or write, so the next call starts clean and
// no read transaction is left open.
class StatementReset {
 public:
  explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementReset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementReset(const StatementReset&) = delete;
  StatementReset& operator=(const StatementReset&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// --- the process-wide store ---

PreferenceStore& PreferenceStore::Open(const std::string& directory) {
  current.reset();  // the old file is closed before the new one opens (it may be the same file)
  current = OpenFile(directory.empty() ? DefaultDirectory() : directory);
  return *current;
}

PreferenceStore& PreferenceStore::OpenInMemory() {
  current.reset();
  current = CreateInMemory();
  return *current;
}

PreferenceStore& PreferenceStore::Get() {
  if (!current) {
    Log::Warn("preference store used before it was opened; nothing will be kept after exit");
    current = CreateInMemory();
  }
  return *current;
}

void PreferenceStore::Close() { current.reset(); }

std::string PreferenceStore::DefaultDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "baize").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return (fs::path(home) / ".local/share/baize").string();
  return "";
}

// --- opening ---

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::string& directory) {
  if (directory.empty()) {
    Log::Error("no data directory (HOME is not set); preferences will not be kept after exit");
    return CreateInMemory();
  }
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) {
    Log::Error("cannot create the data directory " + directory + ": " + error.message() +
               "; preferences will not be kept after exit");
    return CreateInMemory();
  }
  std::unique_ptr<PreferenceStore> store(
      new PreferenceStore((fs::path(directory) / FileName).string()));
  switch (store->OpenDatabase()) {
    case Opened::Ready:
    case Opened::ReadOnly:
      break;
    case Opened::Damaged:
      store->SetAsideDamagedFile(store->problem_);
      if (!store->OpenFresh()) store->FallBackToMemory();
      break;
    case Opened::Unavailable:
      store->FallBackToMemory();
      break;
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::CreateInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(""));
  if (store->OpenDatabase() != Opened::Ready)
    Log::Error("cannot create an in-memory preference store");
  return store;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() { CloseDatabase(); }

PreferenceStore::Opened PreferenceStore::OpenDatabase() {
  problem_.clear();
  damageFound_ = false;
  // Copies of the game started together on a fresh folder meet while one of them switches the
  // file to its write-ahead log, and SQLite's busy handler does not wait there: wait it out here
  // as every other statement does.
  int code = sqlitefile::RetryWhileBusy(
      [this] { return TryOpen(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); });
  if (code == SQLITE_OK) return Opened::Ready;
  // A file that still reads (a read-only folder) is no failure to read: that one says what it is.
  const std::string problem = problem_;
  if (!damageFound_ && OpenForReadingOnly()) return Opened::ReadOnly;
  problem_ = problem;
  Log::Error("the preference store " + path_ + " cannot be read: " + problem_);
  return damageFound_ || sqlitefile::IsDamage(code) ? Opened::Damaged : Opened::Unavailable;
}

int PreferenceStore::TryOpen(int flags) {
  problem_.clear();
  int code = sqlitefile::OpenDurable(path_.empty() ? ":memory:" : path_, flags, &db_, problem_);
  if (code != SQLITE_OK) return code;
  if (IsIntact() && ApplySchema() && PrepareStatements()) return SQLITE_OK;
  code = sqlite3_extended_errcode(db_);
  if (problem_.empty()) problem_ = sqlite3_errmsg(db_);
  CloseDatabase();
  return code == SQLITE_OK ? SQLITE_ERROR : code;
}

// A folder the game may read but not write (read-only media, a full or failing disk): the
// player keeps the profile they saved, and what changes in this run is not kept.
bool PreferenceStore::OpenForReadingOnly() {
  std::error_code error;
  if (path_.empty() || !fs::is_regular_file(path_, error)) return false;
  // Without its shared-memory index beside it (gone after a clean exit, and not creatable in a
  // read-only folder) SQLite reads the file only when told that nothing else changes it.
  for (const std::string& name : {path_, "file:" + UriPath(path_) + "?immutable=1"}) {
    int code = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code == SQLITE_OK && IsIntact() && PrepareStatements()) {
      readOnlyReason_ = problem_;
      readingOnly_ = true;
      Log::Error("the preference store " + path_ + " cannot be written (" + problem_ +
                 "): the profile was read and is open for reading only; changes in this run "
                 "will not be kept");
      return true;
    }
    CloseDatabase();
  }
  return false;
}

bool PreferenceStore::IsIntact() { return sqlitefile::IsIntact(db_, problem_, damageFound_); }

bool PreferenceStore::ApplySchema() {
  return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PreferenceStore::PrepareStatements() {
  return sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v3(db_, kExists, -1, SQLITE_PREPARE_PERSISTENT, &exists_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
             SQLITE_OK;
}

void PreferenceStore::CloseDatabase() {
  sqlite3_finalize(select_);
  sqlite3_finalize(exists_);
  sqlite3_finalize(upsert_);
  select_ = exists_ = upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PreferenceStore::OpenFresh() {
  if (OpenDatabase() == Opened::Ready) {
    Log::Warn("started a fresh preference store at " + path_);
    return true;
  }
  return false;
}

void PreferenceStore::FallBackToMemory() {
  Log::Error("no preference store can be made at " + path_ +
             "; preferences will not be kept after exit");
  readOnlyReason_ = problem_.empty() ? "no store can be made at " + path_ : problem_;
  path_.clear();
  OpenDatabase();
}

// Keeps the old file (and its write-ahead log) under a new name so the values are not destroyed,
// only no longer used.
void PreferenceStore::SetAsideDamagedFile(const std::string& reason) {
  CloseDatabase();
  std::string problem;
  const std::string aside = sqlitefile::SetAside(path_, DamagedSuffix, problem);
  if (!aside.empty())
    Log::Error("the preference store " + path_ + " is damaged (" + reason + "); moved it to " +
               aside);
  else if (!problem.empty())
    Log::Error("cannot move the damaged preference store " + path_ + " aside: " + problem);
}

// --- reading and writing ---

int PreferenceStore::StepRead(const std::string& key, Kind kind, Value& out) {
  if (select_ == nullptr) return SQLITE_MISUSE;
  StatementReset reset(select_);
  BindText(select_, 1, key);
  sqlite3_bind_int(select_, 2, static_cast<int>(kind));
  int code = sqlite3_step(select_);
  if (code != SQLITE_ROW) return code;
  switch (kind) {
    case Kind::Int:
      out.integer = sqlite3_column_int64(select_, 0);
      break;
    case Kind::Float:
      out.real = sqlite3_column_double(select_, 0);
      break;
    case Kind::String: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
      out.text.assign(text == nullptr ? "" : text,
                      static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
      break;
    }
  }
  return SQLITE_ROW;
}

// A store that fails while the game runs (disk full, damaged under our feet) is reported and
// the game goes on with defaults; the check at the next start sets a damaged file aside.
bool PreferenceStore::Read(const std::string& key, Kind kind, Value& out) {
  int code = StepRead(key, kind, out);
  if (code != SQLITE_ROW && code != SQLITE_DONE)
    Log::Error("cannot read preference " + key + ": " + sqlite3_errstr(code));
  return code == SQLITE_ROW;
}

int PreferenceStore::StepWrite(const std::string& key, Kind kind, const Value& value) {
  if (upsert_ == nullptr) return SQLITE_MISUSE;
  StatementReset reset(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  switch (kind) {
    case Kind::Int:
      sqlite3_bind_int64(upsert_, 3, value.integer);
      break;
    case Kind::Float:
      sqlite3_bind_double(upsert_, 3, value.real);
      break;
    case Kind::String:
      BindText(upsert_, 3, value.text);
      break;
  }
  return sqlite3_step(upsert_);
}

void PreferenceStore::Write(const std::string& key, Kind kind, const Value& value) {
  if (readingOnly_) return;  // said once, at open
  int code = StepWrite(key, kind, value);
  if (code == SQLITE_DONE) return;
  Log::Error("cannot store preference " + key + ": " + sqlite3_errstr(code));
  NoteWriteFailure(code);
  if (inTransaction_) transactionFailed_ = true;
}

// A store that took writes and then stops (a disk that fills up) is as good as read-only for the
// player: the menus tell them once that changes cannot be saved. Writes go on being tried, so
// what is set once there is room again is kept.
void PreferenceStore::NoteWriteFailure(int code) {
  if (readOnlyReason_.empty()) readOnlyReason_ = sqlite3_errstr(code);
}

// IMMEDIATE takes the write lock at the start, so a second copy of the game cannot slip a
// write in between the reads and writes of `writes`.
bool PreferenceStore::WriteTogether(const std::function<void()>& writes) {
  if (db_ == nullptr || readingOnly_ || inTransaction_) {
    writes();  // no file to keep them in, or already inside a transaction: nothing to add
    return !readingOnly_ && db_ != nullptr;
  }
  int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Log::Error(std::string("cannot start writing preferences together: ") + sqlite3_errmsg(db_));
    NoteWriteFailure(code);
    return false;
  }
  inTransaction_ = true;
  transactionFailed_ = false;
  writes();
  inTransaction_ = false;
  if (!transactionFailed_ &&
      (code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) == SQLITE_OK)
    return true;
  Log::Error("preferences written together were not kept: " +
             std::string(transactionFailed_ ? "a write failed" : sqlite3_errmsg(db_)));
  if (!transactionFailed_) NoteWriteFailure(code);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
  Value value;
  return Read(key, Kind::Int, value) ? static_cast<int32_t>(value.integer) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  Value value;
  return Read(key, Kind::Float, value) ? static_cast<float>(value.real) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  Value value;
  return Read(key, Kind::String, value) ? value.text : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) {
  if (exists_ == nullptr) return false;
  StatementReset reset(exists_);
  BindText(exists_, 1, key);
  return sqlite3_step(exists_) == SQLITE_ROW;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  Value stored;
  stored.integer = value;
  Write(key, Kind::Int, stored);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  Value stored;
  stored.real = value;
  Write(key, Kind::Float, stored);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Value stored;
  stored.text = value;
  Write(key, Kind::String, stored);
}

}  // namespace engine
