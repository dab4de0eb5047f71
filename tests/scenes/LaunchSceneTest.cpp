#include "scenes/LaunchScene.h"

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Art.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace {

using namespace engine;

// The launch screen's pictures are made while the window opens, sized for the window to come
// (the menus after it share the background): made once, in the background, and the scene's
// own load finds them.
TEST(LaunchScene, PicturesMadeAheadAreSizedForTheWindowToComeAndMadeOnce) {
  const int savedW = Screen::width, savedH = Screen::height;
  Art::ClearCache();
  const int before = Art::rasterisedCount();
  PrefetchLaunchArt(640, 360);
  Texture::WaitForPending(10.0);
  EXPECT_EQ(Art::rasterisedCount(), before + 2);
  auto background = Art::Load("menu/background.svg");
  ASSERT_TRUE(background);
  // 960x540 art, made 1.25 times its size where the screen is big enough: no longer than this
  // small screen.
  EXPECT_EQ(background->texture()->width(), 640);
  EXPECT_EQ(background->texture()->height(), 360);
  background->texture()->pixels();
  EXPECT_EQ(Art::rasterisedCount(), before + 2);
  Screen::width = savedW;
  Screen::height = savedH;
  Art::ClearCache();
}

}  // namespace
