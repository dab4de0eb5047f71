#include "players/Player_Local.h"

#include "match/PoolManager.h"
#include "match/PoolManager_Local.h"
#include "platform/core/Scene.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "players/Slider.h"
#include "profile/PlayerInfo.h"
#include "screens/GameUI.h"
#include "screens/PlayerUI.h"

void Player_Local::OnStart()
{
    Player::OnStart();
    if (poolManager) poolManager->AddPlayer(*this);
    if (gameUI) {
        if (playerId() == "1") ui_ = gameUI->player1UI;
        else if (playerId() == "2") ui_ = gameUI->player2UI;
    }

    PlayerInfo* profile = PlayerInfo::Instance();
    std::shared_ptr<engine::Sprite> avatar;
    if (!PoolManager_Local::isAgainstAI) {
        NetworkplayerName("PLAYER " + playerId());
        if (profile) avatar = AvatarSprite(profile->DefaultAvatar());
    } else if (profile) {
        NetworkplayerName(profile->PlayerName());
        if (auto selected = profile->SelectedAvatar()) avatar = AvatarSprite(*selected);
    }
    if (ui_) {
        ui_->SetNameTxt(playerName());
        ui_->SetAvatar(avatar);
    }
    CreateCue();
}

void Player_Local::TakeTurn()
{
    if (CueController()) CueController()->Activate();
    if (inputManager) inputManager->Unlock();
}

void Player_Local::EndTurn(bool timeFoul)
{
    Player::EndTurn(timeFoul);
    if (inputManager) inputManager->Lock();
    if (gameUI && gameUI->cueSlider) gameUI->cueSlider->ResetSlider();
}

void Player_Local::CreateCue()
{
    if (!cuePrefab) return;
    engine::SceneObject& cueObject = engine::Instantiate(cuePrefab);
    cue_ = &cueObject;
    SetCueController(cueObject.GetComponent<::CueController>());
    if (!CueController()) return;
    CueController()->owner = this;
    if (PlayerInfo* profile = PlayerInfo::Instance()) CueController()->SetStats(profile->SelectedCue());
}
