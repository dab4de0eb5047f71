#include "scenes/ShopPreviewScene.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "scenes/ShopScene.h"
#include "screens/ShopUI.h"

namespace {

// Tab k + 1 during second k of game time, round and round.
class ShopTabsPreview : public engine::Component {
 public:
  void OnUpdate() override {
    ShopUI* shop = engine::FindObjectOfType<ShopUI>();
    if (!shop || shop->tabs.empty()) return;
    const int tabs = static_cast<int>(shop->tabs.size());
    const int tab = static_cast<int>(std::floor(engine::Time::time)) % tabs + 1;
    if (tab != shop->selectedTabIdx + 1) shop->ActivateTab(tab);
  }
};

}  // namespace

void BuildShopPreviewScene() {
  BuildShopScene();
  engine::CreateObject("ShopTabsPreview").AddComponent<ShopTabsPreview>();
}
