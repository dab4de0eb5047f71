/*
 * Creating this component destroys its own scene object, and a click handler does no more than
 * play the button sound.
 */
#include "screens/VideoCoins.h"

#include "platform/core/Scene.h"
#include "screens/AudioManager.h"

void VideoCoins::OnCreate() { engine::Engine::Get().Destroy(&sceneObject()); }

void VideoCoins::WatchBtn_OnClick() { AudioManager::ButtonSound(); }

void VideoCoins::ShowRewardedVideo() {}
