#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonComponent.h"
#include "platform/net/NetworkManager.h"

// The driver of an online match: it asks the relay's match maker for open matches and joins
// one, or creates one when there is none. The network manager's own handlers then host or join
// through the relay.
class GameFinder : public engine::SingletonComponent<GameFinder> {
 public:
  // The scene's network manager, found when match-making starts.
  engine::Ref<engine::NetworkManager> networkManager;

  // Scene navigation asks for match-making by this message once the match scene is uncovered.
  static constexpr const char* START_MATCH_MAKING = "StartMatchMaking";
  // What a search asks for: the first page of at most 10 matches, none filtered out.
  static constexpr std::uint32_t FIRST_PAGE = 0;
  static constexpr std::uint32_t PAGE_SIZE = 10;
  static constexpr std::uint32_t MATCH_SIZE = 2;

  static engine::Template Prefab();

  void OnCreate() override;
  void OnDestroy() override;

  void StartMatchMaking();
  void ListMatches();
  void OnMatchList(bool success, const std::string& extendedInfo,
                   const std::vector<engine::relay::MatchSummary>& matches);
  void HostMatch();
  void JoinMatch(const engine::relay::MatchSummary& match);
  void OnMatchCreate(bool success, const std::string& extendedInfo,
                     const engine::MatchMakerClient::MatchInfo& info);
  void OnMatchJoined(bool success, const std::string& extendedInfo,
                     const engine::MatchMakerClient::MatchInfo& info);

  // Whether the current search got no answer from the match server (no relay, no network, or
  // the relay could not list or make a match): the wait can only end against the computer.
  bool ServerDidNotAnswer() const { return serverDidNotAnswer_; }
  // A match that was listed but could not be joined (taken or begun meanwhile) sends the search
  // back to the list, this many times, before it makes a match of its own.
  static constexpr int JOIN_RETRIES = 2;

 private:
  // Answers arrive frames later; a finder or manager gone by then hears nothing, and neither does
  // a search whose match screen the player has left.
  template <class Handler>
  auto Answer(Handler handler);
  bool SearchStillWanted(bool seated);

  int sceneHook_ = 0;
  int sceneLoads_ = 0;    // scenes loaded since the finder was made
  int searchScene_ = -1;  // the count when the current search started
  bool serverDidNotAnswer_ = false;
  int joinRetries_ = 0;
};
