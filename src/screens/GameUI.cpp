#include "screens/GameUI.h"

#include "platform/render/Sprite.h"

void GameUI::OnStart() { EnableControls(false); }

void GameUI::EnableControls(bool enable) { controlsEnabled = enable; }

void GameUI::ResetSpin() {}

std::shared_ptr<engine::Sprite> GameUI::GetBallSprite(int ballNumber) const
{
    if (ballNumber < 0 || ballNumber >= static_cast<int>(ballSprites.size())) return nullptr;
    return ballSprites[static_cast<std::size_t>(ballNumber)];
}

void GameUI::SetPrize(float /*prizeAmount*/) {}
