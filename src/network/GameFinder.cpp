/*
 * Runs a match search as a chain of relay requests, each continued by the answer to the last.
 * StartMatchMaking readies the manager and asks for the list; OnMatchList then joins or hosts, and
 * a failed join lists again until its retries are spent, then hosts. Answer wraps each callback so
 * that its handler runs only while the finder exists and no scene has loaded since the search
 * began. The handlers also pass each result to the network manager.
 */
#include "network/GameFinder.h"

#include <type_traits>

#include "network/OnlineSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

engine::Template GameFinder::Prefab() {
  return {"GameFinder", [](engine::SceneObject& root) { root.AddComponent<GameFinder>(); }};
}

void GameFinder::OnCreate() {
  SingletonComponent<GameFinder>::OnCreate();
  // An instance that is not the registered one stops here, with no message and no hook; its
  // sceneHook_ stays 0, so OnDestroy has nothing to remove.
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  RegisterMessage(START_MATCH_MAKING, [this] { StartMatchMaking(); });
  sceneHook_ = engine::Engine::Get().AddHook(engine::Hook::SceneLoaded, [this] { ++sceneLoads_; });
}

void GameFinder::OnDestroy() {
  // The hook's callback holds a bare `this`, so it must not outlive the finder.
  if (sceneHook_) engine::Engine::Get().RemoveHook(sceneHook_);
  sceneHook_ = 0;
}

void GameFinder::StartMatchMaking() {
  networkManager.Reset(engine::FindObjectOfType<engine::NetworkManager>());
  engine::NetworkManager* manager = networkManager.get();
  if (!manager) {
    engine::Log::Warn("match making: the scene has no network manager");
    return;
  }
  // The settings are filled in before the match maker starts. Whatever is already there is kept,
  // so a later search reuses it.
  if (!manager->matchMakerSettings) manager->matchMakerSettings = OnlineSettings::Relay();
  if (!manager->matchMaker()) manager->StartMatchMaker();
  searchScene_ = sceneLoads_;
  serverDidNotAnswer_ = false;
  joinRetries_ = 0;
  ListMatches();
}

template <class Handler>
auto GameFinder::Answer(Handler handler) {
  return [finder = engine::Ref<GameFinder>(this), handler](bool success, const std::string& info,
                                                           const auto& answer) {
    GameFinder* self = finder.get();
    // The answer's type tells what was won: a list never holds a seat, even on success, while a
    // successful create or join does.
    const bool seated =
        success &&
        !std::is_same_v<std::decay_t<decltype(answer)>, std::vector<engine::relay::MatchSummary>>;
    if (self && self->SearchStillWanted(seated)) (self->*handler)(success, info, answer);
  };
}

// The player may leave the match screen (its Back button) while the relay is still answering:
// a match found then would be hosted or joined from whatever screen they went to, and the other
// device would wait for a player who never comes. The seat is given back instead.
bool GameFinder::SearchStillWanted(bool seated) {
  // A count rather than a scene name, so reopening the same screen counts as leaving too: a search
  // begun at 3 is stale once a load makes it 4.
  if (searchScene_ == sceneLoads_) return true;
  engine::Log::Info("match making: the match screen was left before the relay answered");
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (seated && manager && manager->matchMaker() && !manager->isNetworkActive())
    manager->matchMaker()->LeaveMatch();
  return false;
}

void GameFinder::ListMatches() {
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (!manager) return;
  manager->ListMatches(FIRST_PAGE, PAGE_SIZE, "", false, 0, 0, Answer(&GameFinder::OnMatchList));
}

void GameFinder::OnMatchList(bool success, const std::string& extendedInfo,
                             const std::vector<engine::relay::MatchSummary>& matches) {
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (manager) manager->OnMatchList(success, extendedInfo, matches);
  // A failed listing ends the search: nothing is hosted, and the flag remains for whoever waits on
  // the result.
  if (!success) {
    serverDidNotAnswer_ = true;
    return;
  }
  if (!matches.empty())
    JoinMatch(matches.back());
  else
    HostMatch();
}

void GameFinder::HostMatch() {
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (!manager) return;
  manager->CreateMatch("", MATCH_SIZE, true, "", "", "", 0, 0, Answer(&GameFinder::OnMatchCreate));
}

void GameFinder::JoinMatch(const engine::relay::MatchSummary& match) {
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (!manager) return;
  manager->JoinMatch(match.id, "", "", "", 0, 0, Answer(&GameFinder::OnMatchJoined));
}

void GameFinder::OnMatchCreate(bool success, const std::string& extendedInfo,
                               const engine::MatchMakerClient::MatchInfo& info) {
  if (!success) serverDidNotAnswer_ = true;
  if (engine::NetworkManager* manager = engine::NetworkManager::Instance())
    manager->OnMatchCreate(success, extendedInfo, info);
}

void GameFinder::OnMatchJoined(bool success, const std::string& extendedInfo,
                               const engine::MatchMakerClient::MatchInfo& info) {
  if (engine::NetworkManager* manager = engine::NetworkManager::Instance())
    manager->OnMatchJoined(success, extendedInfo, info);
  if (success) return;
  // The count is compared before it rises: with 2 retries, failures one and two list again and the
  // third hosts. An empty list on the way hosts sooner.
  if (joinRetries_++ < JOIN_RETRIES) {
    engine::Log::Info("match making: the match could not be joined (" + extendedInfo +
                      "); listing again");
    ListMatches();
    return;
  }
  HostMatch();
}
