#include "scenes/LaunchScene.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Art.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Loader.h"
#include "platform/ui/UiBuild.h"
#include "screens/ScreenStyles.h"
#include "screens/Startup.h"

namespace ui = engine::ui;

using namespace engine;

namespace {
// The launch scene is up for a moment only: its pictures are made before its first frame, so it
// never shows them blank. The menus that follow share the background.
constexpr const char* kLaunchArt[] = {"menu/background.svg", "menu/logo.svg"};

std::shared_ptr<Sprite> MadeNow(const std::string& art) {
  std::shared_ptr<Sprite> sprite = Art::Load(art);
  if (sprite && sprite->texture() && !Engine::Get().headless()) sprite->texture()->pixels();
  return sprite;
}
}  // namespace

void PrefetchLaunchArt(int screenWidth, int screenHeight) {
  // Art is sized for the screen: the window's size is the screen's until the window says more.
  Screen::width = screenWidth;
  Screen::height = screenHeight;
  for (const char* art : kLaunchArt) Art::Prefetch(art);
}

void BuildLaunchScene() {
  Instantiate(Loader::Prefab());
  ui::ScreenCamera(screens::kMenuStyle);

  SceneObject& canvas = ui::Canvas("LaunchCanvas");
  ui::Backdrop(canvas, MadeNow(kLaunchArt[0]));
  SceneObject& logo =
      ui::Element(canvas, "Logo", Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(560.0f, 170.0f));
  Image& picture = logo.AddComponent<Image>();
  picture.sprite = MadeNow(kLaunchArt[1]);
  picture.preserveAspect = true;
  SceneObject& note =
      ui::Element(canvas, "Loading", Vec2(0.5f), Vec2(0.0f, -110.0f), Vec2(400.0f, 40.0f));
  ui::Label(note, "Label", "Racking up...", {.size = 24.0f, .color = screens::kMenuStyle.mutedInk});

  SceneObject& start = CreateObject("Startup");
  start.AddComponent<Startup>().LoadSettings();
}
