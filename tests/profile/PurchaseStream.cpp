// A stream of coin purchases, each approved by the sandbox store, for the crash test to kill:
//   purchase_stream DIR COUNT [DIE_AT_CREDIT]
// buys COUNT packs (0: until killed) with the profile and the store's ledger in DIR. With
// DIE_AT_CREDIT = n it kills itself the moment the n-th delivery of this run is credited,
// before the store hears that it is complete. It exits 0 after COUNT purchases.
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/SandboxStore.h"
#include "profile/IAPManager.h"
#include "profile/PurchaseRecord.h"

namespace {

// Stands between the store and the game's listener, and dies between the credit and the
// completion when told to.
class DyingListener : public engine::PurchaseListener {
 public:
  engine::PurchaseListener* game = nullptr;
  int dieAt = 0;
  int credited = 0;

  void OnInitialized(engine::PurchaseService& c, engine::StoreExtensions& e) override {
    game->OnInitialized(c, e);
  }
  void OnInitializeFailed(engine::InitializationFailureReason r) override {
    game->OnInitializeFailed(r);
  }
  engine::PurchaseProcessingResult ProcessPurchase(const engine::Purchase& p) override {
    const engine::PurchaseProcessingResult result = game->ProcessPurchase(p);
    if (PurchaseRecord::IsCredited(p.transactionId) && ++credited == dieAt) std::raise(SIGKILL);
    return result;
  }
  void OnPurchaseFailed(const engine::StoreProduct& p, engine::PurchaseFailureReason r) override {
    game->OnPurchaseFailed(p, r);
  }
};

class DyingStore : public engine::PurchaseService {
 public:
  DyingStore(engine::SandboxStore& store, int dieAt) : store_(store) { listener_.dieAt = dieAt; }
  void Initialize(std::vector<engine::ProductDefinition> products,
                  engine::PurchaseListener* listener) override {
    listener_.game = listener;
    store_.Initialize(std::move(products), &listener_);
  }
  const std::vector<engine::StoreProduct>& Products() const override { return store_.Products(); }
  void InitiatePurchase(const std::string& id) override { store_.InitiatePurchase(id); }
  void ConfirmPendingPurchase(const engine::Purchase& p) override {
    store_.ConfirmPendingPurchase(p);
  }

 private:
  engine::SandboxStore& store_;
  DyingListener listener_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  const int dieAt = argc > 3 ? std::atoi(argv[3]) : 0;
  engine::Log::SetQuiet(std::getenv("BAIZE_STREAM_LOG") == nullptr);
  engine::HeadlessBackend backend(1.0f / 60.0f, 64, 64);
  engine::Engine engine(&backend);
  engine::PreferenceStore::Open(dir);
  engine::SandboxStore sandbox(dir, engine::SandboxStore::Answer::Approve);
  DyingStore store(sandbox, dieAt);
  engine::PurchaseService::Install(&store);
  std::optional<InAppProductsList> catalogue = InAppProductsList::Load();
  if (!catalogue) return 2;
  IAPManager::StartPurchasing(*catalogue);
  for (int frame = 0; frame < 10 && !IAPManager::IsInitialized(); ++frame) engine.Tick(1 / 60.0f);
  if (!IAPManager::IsInitialized()) return 2;
  IAPManager& bridge = engine.CreateObject("IAPManager").AddComponent<IAPManager>();
  const char* packs[] = {"coins_1000", "coins_5000", "coins_12000"};
  for (int i = 0; count == 0 || i < count; ++i) {
    bridge.BuyProductID(packs[i % 3]);
    engine.Tick(1 / 60.0f);
  }
  engine.Tick(1 / 60.0f);
  engine::PurchaseService::Install(nullptr);
  engine::PreferenceStore::Close();
  return 0;
}
