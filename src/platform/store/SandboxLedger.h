#pragma once
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

struct StoreProduct;

// The desktop sandbox store's side of every purchase, in an SQLite file of its own in the data
// folder: the products with their prices, and each payment under a unique transaction id,
// pending until the game has confirmed it and completed after. It is kept as the preference
// store is (a commit survives a kill at any moment after it; a damaged file is set aside).
class SandboxLedger {
 public:
  static constexpr const char* FileName = "store-sandbox.db";
  static constexpr const char* DamagedSuffix = ".damaged-";

  struct Transaction {
    std::string id;
    std::string productId;
    bool completed = false;
  };

  SandboxLedger() = default;
  ~SandboxLedger();
  SandboxLedger(const SandboxLedger&) = delete;
  SandboxLedger& operator=(const SandboxLedger&) = delete;

  // False when no ledger can be kept in `directory` (the reason is logged).
  bool Open(const std::string& directory);
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  bool RecordProduct(const StoreProduct& product);
  // A payment for `productId`, stored pending: its new transaction id, or "" when it could not
  // be stored (then nothing was paid).
  std::string RecordPayment(const std::string& productId);
  bool Complete(const std::string& transactionId);
  // Every payment, in the order they were made.
  std::vector<Transaction> Transactions();

 private:
  bool OpenFile(bool& damaged);  // `damaged`: what failed was the file itself
  void Close();
  bool Exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace engine
