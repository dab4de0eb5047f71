#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PurchaseService.h"
#include "platform/store/SandboxLedger.h"

namespace engine {

class Engine;

// The desktop build's purchase service: a sandbox that behaves as the phone stores do, without
// money. Its prices come from its own price list (assets/data/store_sandbox.json); each payment
// is written to its ledger as pending before the game hears of it, and stays pending, delivered
// again at every start, until the game confirms it. A non-consumable is paid for once and is
// delivered again at every start (a fresh profile restores it). Every answer reaches the
// listener at the start of a frame, on the main thread.
//
// Whether a purchase is paid is the answer's choice: asked in the window (the confirmation the
// game shows: product, price, Buy, Cancel), or always approved, declined or failed (headless
// runs and tests).
class SandboxStore : public PurchaseService {
 public:
  enum class Answer { Ask, Approve, Decline, Fail };
  static bool ParseAnswer(std::string_view text, Answer& out);  // "ask", "approve", ...
  using Decision = std::function<void(bool buy)>;
  using Confirmation = std::function<void(const StoreProduct& product, Decision decide)>;
  static constexpr const char* kPriceListFile = "data/store_sandbox.json";
  static constexpr const char* Platform = "Linux";  // the platform it stands in on

  SandboxStore(std::string dataDirectory, Answer answer);
  ~SandboxStore() override;
  SandboxStore(const SandboxStore&) = delete;
  SandboxStore& operator=(const SandboxStore&) = delete;

  Answer answer() const { return answer_; }
  void SetAnswer(Answer answer) { answer_ = answer; }
  // Shows the confirmation and calls `decide` once with the player's choice. Without one, an
  // asked purchase fails as unavailable.
  void SetConfirmation(Confirmation confirmation) { confirmation_ = std::move(confirmation); }

  void Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) override;
  const std::vector<StoreProduct>& Products() const override { return products_; }
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const Purchase& purchase) override;

  SandboxLedger& ledger() { return ledger_; }
  // Runs the answers waiting for the main thread (the engine does so at the start of a frame).
  void DeliverWaiting();

 private:
  void Deliver(std::function<void()> event);
  void Fail(const StoreProduct& product, PurchaseFailureReason reason);
  void Pay(const StoreProduct& product);
  void DeliverPurchase(const Purchase& purchase);
  void Decide(const std::string& productId, bool buy);
  void LoadPrices(std::vector<ProductDefinition> definitions);

  std::string directory_;
  Answer answer_;
  Confirmation confirmation_;
  SandboxLedger ledger_;
  std::vector<StoreProduct> products_;
  PurchaseListener* listener_ = nullptr;
  std::vector<std::function<void()>> waiting_;
  bool deciding_ = false;
  Engine* engine_ = nullptr;
  int hook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
