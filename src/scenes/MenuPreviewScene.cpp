/*
 * Builds the main menu scene and adds a component that, on each update, finds the hub and menu by
 * type and switches the hub's panels by the game clock, so the show loops every seven seconds.
 */
#include "scenes/MenuPreviewScene.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "screens/CustomScript.h"
#include "scenes/MainMenuScene.h"
#include "screens/MainMenuUI.h"

namespace {

// Shows the bare menu during the first second of game time, then panel k of the list during
// second k + 1.
class MenuPanelsPreview : public engine::Component {
 public:
  void OnUpdate() override {
    CustomScript* hub = engine::FindObjectOfType<CustomScript>();
    MainMenuUI* menu = engine::FindObjectOfType<MainMenuUI>();
    if (!hub || !menu) return;
    // Repeated on each update, so either one is hidden again if something else has opened it.
    if (menu->Loginpanel) menu->Loginpanel->SetActive(false);
    if (menu->AwardedCoins) menu->AwardedCoins->SetActive(false);
    const CustomScript::Panel order[] = {CustomScript::NEW_GAME,    CustomScript::SETTINGS,
                                         CustomScript::COMING_SOON, CustomScript::RESULT,
                                         CustomScript::LOADING,     CustomScript::GUEST_LOGIN};
    // At 0.5 s this gives -1, which matches no panel; at 3.2 s it gives 2, COMING_SOON; at 7 s it
    // is back to -1.
    const int shown = static_cast<int>(std::floor(engine::Time::time)) % 7 - 1;
    for (int i = 0; i < 6; ++i) hub->SetPanel(order[i], i == shown);
  }
};

}  // namespace

void BuildMenuPreviewScene() {
  BuildMainMenuScene();
  engine::CreateObject("MenuPanelsPreview").AddComponent<MenuPanelsPreview>();
}
