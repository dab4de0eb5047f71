/*
 * Records the sandbox store's products and payments through short prepared statements on a single
 * SQLite connection. Open must succeed first: it settles the path and hands over to OpenFile,
 * which opens the database, checks it and creates the tables. Every later call shares that
 * connection and, while it is null, returns false or an empty result. A payment enters as pending
 * with a fresh id, and Complete flips that same row, so rows are never deleted here.
 */
#include "platform/store/SandboxLedger.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/core/Log.h"
#include "platform/prefs/SqliteFile.h"
#include "platform/store/PurchaseService.h"

namespace engine {

namespace {

// Run at every open, so each table is created only if absent. The increasing seq keeps payment
// order, which the random ids cannot give, and UNIQUE makes a repeated id fail its insert.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS products ("
    " id TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, title TEXT NOT NULL, price TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS transactions ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT UNIQUE NOT NULL, product TEXT NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('pending', 'completed')))";

// A statement that is finalised on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // A statement that failed to prepare yields SQLITE_MISUSE, neither a row nor done, so callers'
  // loops and checks end without a separate test.
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
  std::string Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Store transaction ids are unguessable and never repeat; they are not drawn from the game's
// seeded stream, which belongs to the match.
std::string NewTransactionId() {
  static std::random_device source;
  char text[40];
  // Four 32-bit values as 8 hex digits each: 4 + 32 characters and the terminator take 37 of the
  // 40 bytes.
  std::snprintf(text, sizeof text, "sbx-%08x%08x%08x%08x", source(), source(), source(), source());
  return text;
}

}  // namespace

SandboxLedger::~SandboxLedger() { Close(); }

void SandboxLedger::Close() {
  sqlite3_close_v2(db_);
  // Nulling the handle makes IsOpen false and lets Close run again harmlessly, as from Open and
  // then the destructor.
  db_ = nullptr;
}

bool SandboxLedger::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SandboxLedger::Open(const std::string& directory) {
  Close();
  std::error_code error;
  // create_directories returns false for a folder that already exists, so the comma expression
  // tests the error code instead.
  if (directory.empty() || (std::filesystem::create_directories(directory, error), error)) {
    Log::Error("the sandbox store has no data folder to keep its ledger in");
    return false;
  }
  path_ = (std::filesystem::path(directory) / FileName).string();
  bool damaged = false;
  if (OpenFile(damaged)) return true;
  // Only a damaged ledger is set aside: one on a full disk or in a folder that cannot be written
  // still holds the payments it owes, and is used again once it can be.
  if (!damaged) return false;
  std::string problem;
  const std::string aside = sqlitefile::SetAside(path_, DamagedSuffix, problem);
  if (!aside.empty()) Log::Error("the sandbox store's ledger was damaged; moved it to " + aside);
  // With the damaged file moved away, this creates an empty ledger at the same path.
  return OpenFile(damaged);
}

bool SandboxLedger::OpenFile(bool& damaged) {
  std::string problem;
  damaged = false;
  const int code = sqlitefile::RetryWhileBusy([&] {
    int opened =
        sqlitefile::OpenDurable(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db_, problem);
    if (opened != SQLITE_OK) return opened;
    if (sqlitefile::IsIntact(db_, problem, damaged) && Exec(kSchema)) return SQLITE_OK;
    // The code and message belong to the connection, so both are read before Close.
    opened = sqlite3_extended_errcode(db_);
    if (problem.empty()) problem = sqlite3_errmsg(db_);
    Close();
    // The intactness check can fail without leaving an SQLite error; SQLITE_ERROR keeps that from
    // passing as success.
    return opened == SQLITE_OK ? SQLITE_ERROR : opened;
  });
  if (code == SQLITE_OK) return true;
  damaged = damaged || sqlitefile::IsDamage(code);
  Log::Error("the sandbox store's ledger " + path_ + " cannot be used: " + problem);
  return false;
}

bool SandboxLedger::RecordProduct(const StoreProduct& product) {
  if (!db_) return false;
  Statement upsert(db_,
                   "INSERT INTO products (id, kind, title, price) VALUES (?1, ?2, ?3, ?4)"
                   " ON CONFLICT (id) DO UPDATE SET kind = excluded.kind,"
                   " title = excluded.title, price = excluded.price");
  return upsert && upsert.Bind(1, product.id)
                           .Bind(2, std::string(ProductTypeName(product.type)))
                           .Bind(3, product.title)
                           .Bind(4, product.price)
                           .Step() == SQLITE_DONE;
}

std::string SandboxLedger::RecordPayment(const std::string& productId) {
  if (!db_) return "";
  const std::string id = NewTransactionId();
  Statement insert(db_, "INSERT INTO transactions (id, product, state) VALUES (?1, ?2, 'pending')");
  if (!insert || insert.Bind(1, id).Bind(2, productId).Step() != SQLITE_DONE) {
    Log::Error(std::string("the sandbox store could not record a payment: ") + sqlite3_errmsg(db_));
    return "";
  }
  return id;
}

bool SandboxLedger::Complete(const std::string& transactionId) {
  if (!db_) return false;
  Statement update(db_, "UPDATE transactions SET state = 'completed' WHERE id = ?1");
  // An unknown id still steps to SQLITE_DONE but changes 0 rows, giving false. Completing a
  // payment twice matches its row again and gives true.
  return update && update.Bind(1, transactionId).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::vector<SandboxLedger::Transaction> SandboxLedger::Transactions() {
  std::vector<Transaction> out;
  if (!db_) return out;
  Statement select(db_, "SELECT id, product, state FROM transactions ORDER BY seq");
  while (select.Step() == SQLITE_ROW)
    out.push_back({select.Text(0), select.Text(1), select.Text(2) == "completed"});
  return out;
}

}  // namespace engine
