/*
 * Reads the start-up values and uses them to fill an empty profile, then sends the player to the
 * next screen. Settings from the data file or from given text meet in Use, which replaces the
 * member values together or leaves them untouched. The launch scene runs StartCo, while a game
 * started elsewhere calls ProvideFirstProfile; both end in CreateFirstProfile. Load the settings
 * before that call, or the built-in values are used.
 */
#include "screens/Startup.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldReader.h"
#include "profile/PlayerInfo.h"
#include "screens/PoolSceneManager.h"

namespace {

// Holds the values while they are being checked, so that a file with one bad entry cannot leave a
// Startup half changed.
struct LaunchValues {
  float initialCoinBalance = 0.0f;
  std::string defaultAvatarId, defaultCueId, defaultTableId;
};

// Problems are recorded in the reader instead of ending the read, so one pass can report several.
// A balance of 0 is accepted; -1 is a problem.
LaunchValues ReadLaunchValues(engine::FieldReader& data) {
  LaunchValues values;
  values.initialCoinBalance = data.Float("initialCoinBalance");
  if (values.initialCoinBalance < 0.0f) data.Problem("initialCoinBalance", "is below 0");
  values.defaultAvatarId = data.NonEmptyString("defaultAvatarId");
  values.defaultCueId = data.NonEmptyString("defaultCueId");
  values.defaultTableId = data.NonEmptyString("defaultTableId");
  return values;
}

}  // namespace

void Startup::LoadSettings() { Use(engine::LoadAssetData(DataFile), DataFile); }

bool Startup::ApplySettings(const std::string& text, const std::string& file) {
  engine::DataDocument document = engine::ParseData(text);
  if (!document) document.error = file + ": " + document.error;
  return Use(document, file);
}

bool Startup::Use(const engine::DataDocument& document, const std::string& file) {
  std::optional<LaunchValues> values;
  if (document)
    values = engine::ReadData<LaunchValues>(*document.root, file, &ReadLaunchValues);
  else
    engine::ReportDataProblems({document.error});
  if (!values) {
    engine::Log::Error(file + " is unusable; a first profile gets the built-in start-up values");
    return false;
  }
  initialCoinBalance = values->initialCoinBalance;
  defaultAvatarId = values->defaultAvatarId;
  defaultCueId = values->defaultCueId;
  defaultTableId = values->defaultTableId;
  return true;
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
  // A profile that is already set up is left as it is; only the destination depends on the launch
  // options.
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
  // This local Startup only carries the values and is not attached to a scene, so its OnStart
  // sequence plays no part. If loading fails it still holds the built-in values.
  Startup launchValues;
  launchValues.LoadSettings();
  launchValues.CreateFirstProfile(*profile);
  return true;
}

void Startup::CreateFirstProfile(PlayerInfo& profile) const {
  profile.SetPlayerName(NewPlayerName());
  profile.SetPlayerAvatarId(defaultAvatarId);
  profile.SetCoinBalance(initialCoinBalance);
  // The default cue and table are added to the owned ones before being selected, so a selection
  // names something the player has.
  profile.AddToOwnedCues(defaultCueId);
  profile.SetSelectedCue(defaultCueId);
  profile.AddToOwnedTables(defaultTableId);
  profile.SetSelectedTable(defaultTableId);
}
