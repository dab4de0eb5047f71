#include "scenes/ShopPreviewScene.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "scenes/ShopScene.h"
#include "screens/CoinsShopUI.h"
#include "screens/ShopUI.h"
#include "screens/TablesShopUI.h"

namespace {

// Tab k + 1 during second k of game time; from the fourth second on, the coin store with the
// store's confirmation of a pack. The tables tab previews a design still to be bought, so its
// price and Buy show.
class ShopTabsPreview : public engine::Component {
 public:
  void OnUpdate() override {
    ShopUI* shop = engine::FindObjectOfType<ShopUI>();
    if (!shop || shop->tabs.empty()) return;
    const int tabs = static_cast<int>(shop->tabs.size());
    const int second = static_cast<int>(std::floor(engine::Time::time));
    const int tab = second < tabs ? second + 1 : ShopUI::COINS_TAB;
    if (tab != shop->selectedTabIdx + 1) shop->ActivateTab(tab);
    if (tab == 2 && !previewed) PreviewADesignForSale();
    if (second < tabs || asked) return;
    if (CoinsShopUI* coins = engine::FindObjectOfType<CoinsShopUI>()) {
      coins->ProductBuyBtn_OnClick(CONFIRMED_PRODUCT);
      asked = true;
    }
  }

 private:
  // Once the page has built its list (at its first start).
  void PreviewADesignForSale() {
    TablesShopUI* tables = engine::FindObjectOfType<TablesShopUI>();
    if (!tables || tables->tableUIHandlers.empty()) return;
    if (tables->tables.size() > 1) tables->ShowTable(tables->tables[1].tableId);
    previewed = true;
  }

  static constexpr const char* CONFIRMED_PRODUCT = "coins_5000";
  bool asked = false;
  bool previewed = false;
};

}  // namespace

void BuildShopPreviewScene() {
  BuildShopScene();
  engine::CreateObject("ShopTabsPreview").AddComponent<ShopTabsPreview>();
}
