#include "network/GameFinder.h"

#include "network/OnlineSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

engine::Template GameFinder::Prefab() {
  return {"GameFinder", [](engine::SceneObject& root) { root.AddComponent<GameFinder>(); }};
}

void GameFinder::OnCreate() {
  SingletonComponent<GameFinder>::OnCreate();
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  RegisterMessage(START_MATCH_MAKING, [this] { StartMatchMaking(); });
}

void GameFinder::StartMatchMaking() {
  networkManager.Reset(engine::FindObjectOfType<engine::NetworkManager>());
  engine::NetworkManager* manager = networkManager.get();
  if (!manager) {
    engine::Log::Warn("match making: the scene has no network manager");
    return;
  }
  if (!manager->matchMakerSettings) manager->matchMakerSettings = OnlineSettings::Relay();
  if (!manager->matchMaker()) manager->StartMatchMaker();
  ListMatches();
}

template <class Handler>
auto GameFinder::Answer(Handler handler) {
  return [finder = engine::Ref<GameFinder>(this), handler](bool success, const std::string& info,
                                                           const auto& answer) {
    if (GameFinder* self = finder.get()) (self->*handler)(success, info, answer);
  };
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
  if (!success) return;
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
  if (engine::NetworkManager* manager = engine::NetworkManager::Instance())
    manager->OnMatchCreate(success, extendedInfo, info);
}

void GameFinder::OnMatchJoined(bool success, const std::string& extendedInfo,
                               const engine::MatchMakerClient::MatchInfo& info) {
  if (engine::NetworkManager* manager = engine::NetworkManager::Instance())
    manager->OnMatchJoined(success, extendedInfo, info);
}
