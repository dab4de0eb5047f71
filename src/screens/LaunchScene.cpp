/*
 * Builds the launch screen in one pass: the service loader first, then the camera and the canvas
 * with its pictures, and last the object whose component begins the start-up by loading the
 * settings.
 */
#include "screens/LaunchScene.h"

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Loader.h"
#include "screens/MenuKit.h"
#include "screens/Startup.h"

using namespace engine;

void BuildLaunchScene() {
  Instantiate(Loader::Prefab());
  MenuKit::MenuCamera();

  SceneObject& canvas = MenuKit::MenuCanvas("LaunchCanvas");
  MenuKit::Filling(canvas, "Background").AddComponent<Image>().sprite = Art::Load("menu/background.svg");
  SceneObject& logo = MenuKit::Element(canvas, "Logo", Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(560.0f, 170.0f));
  MenuKit::Picture(logo, "menu/logo.svg");
  // Logo and note are both placed from the canvas centre, at 40 and -110, so the note sits 150
  // units below the logo.
  SceneObject& note = MenuKit::Element(canvas, "Loading", Vec2(0.5f), Vec2(0.0f, -110.0f), Vec2(400.0f, 40.0f));
  MenuKit::Label(note, "Racking up...", 24.0f, TextAnchor::MiddleCenter, MenuKit::kMutedInk);

  SceneObject& start = CreateObject("Startup");
  start.AddComponent<Startup>().LoadSettings();
}
