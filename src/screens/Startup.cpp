#include "screens/Startup.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/JsonData.h"
#include "profile/PlayerInfo.h"
#include "screens/PoolSceneManager.h"

void Startup::LoadSettings() {
  engine::DataDocument document = engine::LoadAssetData(DataFile);
  if (!document) {
    engine::Log::Error("the launch settings cannot be read: " + document.error);
    return;
  }
  const engine::DataValue& data = *document.root;
  initialCoinBalance = data.GetFloat("initialCoinBalance", initialCoinBalance);
  defaultAvatarId = data.GetString("defaultAvatarId", defaultAvatarId);
  defaultCueId = data.GetString("defaultCueId", defaultCueId);
  defaultTableId = data.GetString("defaultTableId", defaultTableId);
}

std::string Startup::NewPlayerName() {
  // Not from the match's stream: a match must play the same whether or not it made a profile.
  return "PLAYER " + std::to_string(engine::Random::Aside::Range(0, 10000001));
}

void Startup::OnStart() { StartSequence(StartCo()); }

// Waits out the first frame so that the services the launch scene's loader made are there.
engine::Sequence Startup::StartCo() {
  co_await engine::EndOfFrame();
  PlayerInfo* profile = PlayerInfo::Instance();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!profile || !navigation) {
    engine::Log::Error("the launch scene has no profile or navigation service; staying here");
    co_return;
  }
  const bool online = engine::LaunchOptions::Current().online;
  if (profile->IsInfoSetup()) {
    online ? navigation->StartOnlineMatch() : navigation->GoToMainMenu();
    co_return;
  }
  CreateFirstProfile(*profile);
  // Asked for an online match on the command line: the new player goes straight to it.
  online ? navigation->StartOnlineMatch() : navigation->GoToEditProfile();
}

bool Startup::ProvideFirstProfile() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile || profile->IsInfoSetup()) return false;
  Startup launchValues;
  launchValues.LoadSettings();
  launchValues.CreateFirstProfile(*profile);
  return true;
}

void Startup::CreateFirstProfile(PlayerInfo& profile) const {
  profile.SetPlayerName(NewPlayerName());
  profile.SetPlayerAvatarId(defaultAvatarId);
  profile.SetCoinBalance(initialCoinBalance);
  profile.AddToOwnedCues(defaultCueId);
  profile.SetSelectedCue(defaultCueId);
  profile.AddToOwnedTables(defaultTableId);
  profile.SetSelectedTable(defaultTableId);
}
