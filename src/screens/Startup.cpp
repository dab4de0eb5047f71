#include "screens/Startup.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldReader.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/PoolSceneManager.h"

namespace {

// Holds the values while they are being checked, so that a file with one bad entry cannot leave a
// Startup half changed.
struct LaunchValues {
  float initialCoinBalance = 0.0f;
  std::string defaultAvatarId, defaultCueId, defaultTableId;
};

LaunchValues ReadLaunchValues(engine::FieldReader& data) {
  LaunchValues values;
  values.initialCoinBalance = data.Float("initialCoinBalance");
  if (values.initialCoinBalance < 0.0f) data.Problem("initialCoinBalance", "is below 0");
  if (values.initialCoinBalance > Prefs::k_maxCoinBalance)
    data.Problem("initialCoinBalance",
                 "is " + engine::DataNumberText(values.initialCoinBalance) +
                     ", more than a balance may hold (" +
                     engine::DataNumberText(Prefs::k_maxCoinBalance) + ")");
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

// The ids must name entries of the catalogues the profile has: a cue no catalogue holds would be
// stored as owned and selected, and the game would have no cue to play with.
bool Startup::NamesCatalogueEntries(const PlayerInfo& profile, const std::string& file) const {
  engine::DataProblems problems;
  auto check = [&](const char* key, const std::string& id, bool found, const char* catalogue) {
    if (!found)
      problems.push_back(file + ": key \"" + key + "\" is \"" + id + "\", which " + catalogue +
                         " does not hold");
  };
  check("defaultAvatarId", defaultAvatarId, profile.GetAvatar(defaultAvatarId).has_value(),
        "data/avatars.json");
  check("defaultCueId", defaultCueId, profile.GetCue(defaultCueId).has_value(), "data/cues.json");
  check("defaultTableId", defaultTableId, profile.GetTable(defaultTableId).has_value(),
        "data/tables.json");
  return engine::ReportDataProblems(problems);
}

void Startup::CreateFirstProfile(PlayerInfo& profile) const {
  if (!NamesCatalogueEntries(profile, DataFile)) {
    engine::Log::Error(std::string(DataFile) +
                       " is unusable; a first profile gets the built-in start-up values");
    Startup builtIn;
    if (builtIn.NamesCatalogueEntries(profile, "the built-in start-up values")) {
      builtIn.CreateFirstProfile(profile);
      return;
    }
  }
  // A profile is told apart from a first launch by its name alone; one that lost only its name
  // keeps every value it has stored, and is given only what it lacks.
  profile.SetPlayerName(NewPlayerName());
  if (profile.PlayerAvatarId().empty()) profile.SetPlayerAvatarId(defaultAvatarId);
  if (!Prefs::HasCoinBalance()) profile.SetCoinBalance(initialCoinBalance);
  if (profile.SelectedCue().empty()) {
    profile.AddToOwnedCues(defaultCueId);
    profile.SetSelectedCue(defaultCueId);
  }
  if (profile.SelectedTable().empty()) {
    profile.AddToOwnedTables(defaultTableId);
    profile.SetSelectedTable(defaultTableId);
  }
}
