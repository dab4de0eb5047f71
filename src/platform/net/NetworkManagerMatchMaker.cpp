// NetworkManager: matches through the relay: listing, creating and joining them, and the session
// that runs over the relay.
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/net/RelayTransport.h"

namespace engine {

// ---- Match maker -----------------------------------------------------------------------------

void NetworkManager::StartMatchMaker() {
  // A running client is kept, so settings changed afterwards count only once StopMatchMaker has
  // been called and the match maker starts anew.
  if (matchMaker_) return;
  if (!matchMakerSettings) matchMakerSettings = MatchMakerClient::Settings{};
  // Shared ownership, because BeginRelayedSession hands the same client to the relay transport.
  matchMaker_ = std::make_shared<MatchMakerClient>(*matchMakerSettings);
  Log::Info(Str("net: match maker at ", matchMakerSettings->relayHost, ":",
                matchMakerSettings->relayPort));
}

void NetworkManager::StopMatchMaker() {
  if (!matchMaker_) return;
  // A relayed session is ended while matchMaker_ is still set, since its transport was built on
  // that client.
  if (relayed_) StopHost();
  // Answers still pending are failures, told to whoever asked while this manager still exists.
  std::shared_ptr<MatchMakerClient> stopping = std::move(matchMaker_);
  // The move has already emptied matchMaker_, so an answer handler that asks for the match maker
  // during Stop gets a new client, not the one being stopped. The local pointer keeps the old one
  // alive until Stop returns.
  stopping->Stop();
}

// Starts the match maker even when it then refuses the request. A true result therefore means both
// that matchMaker_ is set, which the three callers rely on, and that no session is running.
bool NetworkManager::UsesMatchMaker(const char* request) {
  StartMatchMaker();
  if (!isNetworkActive()) return true;
  Log::Warn(Str("net: no ", request, " while a session is running"));
  return false;
}

void NetworkManager::ListMatches(std::uint32_t page, std::uint32_t pageSize,
                                 const std::string& nameFilter, bool filterOutPrivate,
                                 std::int32_t skill, std::int32_t domain,
                                 MatchMakerClient::ListCallback callback) {
  // A refusal is answered through the callback before this call returns, so callers must be ready
  // for it to run at once. An empty callback is allowed. CreateMatch and JoinMatch do the same.
  if (!UsesMatchMaker("match list")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->ListMatches(page, pageSize, nameFilter, filterOutPrivate, skill, domain,
                           std::move(callback));
}

void NetworkManager::CreateMatch(const std::string& name, std::uint32_t size, bool advertise,
                                 const std::string& password, const std::string& publicAddress,
                                 const std::string& privateAddress, std::int32_t skill,
                                 std::int32_t domain, MatchMakerClient::MatchCallback callback) {
  if (!UsesMatchMaker("new match")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->CreateMatch(name, size, advertise, password, publicAddress, privateAddress, skill,
                           domain, std::move(callback));
}

void NetworkManager::JoinMatch(relay::MatchId networkId, const std::string& password,
                               const std::string& publicAddress,
                               const std::string& privateAddress, std::int32_t skill,
                               std::int32_t domain, MatchMakerClient::MatchCallback callback) {
  if (!UsesMatchMaker("join")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->JoinMatch(networkId, password, publicAddress, privateAddress, skill, domain,
                         std::move(callback));
}

// Logs only; unlike the handlers for a created or joined match, it starts nothing.
void NetworkManager::OnMatchList(bool success, const std::string& extendedInfo,
                                 const std::vector<relay::MatchSummary>& matches) {
  if (success)
    Log::Info(Str("net: the relay lists ", matches.size(), " open matches"));
  else
    Log::Warn(Str("net: no match list: ", extendedInfo));
}

void NetworkManager::OnMatchCreate(bool success, const std::string& extendedInfo,
                                   const MatchMakerClient::MatchInfo& info) {
  if (!success) {
    Log::Warn(Str("net: no match created: ", extendedInfo));
    return;
  }
  Log::Info(Str("net: created match ", relay::MatchIdText(info.networkId), " at ",
                info.relayAddress));
  if (!BeginRelayedSession()) return;
  // A start that fails must not leave the relay transport and relayed_ behind for a later direct
  // session.
  if (!StartHost()) EndRelayedSession();
}

void NetworkManager::OnMatchJoined(bool success, const std::string& extendedInfo,
                                   const MatchMakerClient::MatchInfo& info) {
  if (!success) {
    Log::Warn(Str("net: match not joined: ", extendedInfo));
    return;
  }
  Log::Info(Str("net: joined match ", relay::MatchIdText(info.networkId), " at ",
                info.relayAddress));
  if (!BeginRelayedSession()) return;
  if (!StartClient()) EndRelayedSession();
}

bool NetworkManager::BeginRelayedSession() {
  // UsesMatchMaker checked this when the request was made, but the answer comes later and a
  // session may have started, or the match maker stopped, in between.
  if (isNetworkActive() || !matchMaker_) {
    Log::Warn("net: a session is already running; the seat at the relay is given up");
    // The relay has already granted the seat at this point, so it has to be given back explicitly.
    if (matchMaker_) matchMaker_->LeaveMatch();
    return false;
  }
  // The transport is used from the next start on, so the caller must start the host or client
  // right after this returns true.
  SetTransport(std::make_unique<RelayTransport>(matchMaker_));
  relayed_ = true;
  return true;
}

// A session through the relay holds its seat only for that match; the next session (a LAN
// game, say) starts on direct ENet again.
void NetworkManager::EndRelayedSession() {
  // Does nothing for a direct session or while one is still running, so the transport is not taken
  // away from under a live session.
  if (!relayed_ || isNetworkActive()) return;
  relayed_ = false;
  transport_.reset();
}

}  // namespace engine
