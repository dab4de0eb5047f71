#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/RelayProtocol.h"

namespace engine {

/// The device's side of baize-relay: it asks the relay for open matches, creates or joins one,
/// and then carries the game's traffic through the relay to the other seat of that match.
///
/// Everything happens on the calling (main) thread: requests are queued, and `Poll()` (once a
/// frame, from the network hook) sends them, reads what arrived and runs the callbacks. Each
/// request gets exactly one answer: the relay's, or a failure when the relay cannot be
/// reached or does not answer within the time limit.
///
/// After a successful create the device holds the host seat and waits for `onOtherSeatJoined`;
/// after a successful join it holds the client seat and the host is already there. Then
/// `Send` on channel 0 (reliable, ordered) or 1 (unreliable, sequenced) reaches the other seat
/// only, in order, and what the other seat sends arrives through `onPacket`.
class MatchMakerClient {
 public:
  struct Settings {
    std::string relayHost = "127.0.0.1";
    std::uint16_t relayPort = 7780;
    /// How long a connection attempt or a request may take before it is answered as failed.
    std::chrono::milliseconds timeLimit{5000};
    /// Local address to send from (empty: any). Load tools spread their peers over 127/8.
    std::string bindHost;
  };

  /// The match this device created or joined.
  struct MatchInfo {
    relay::MatchId networkId = 0;
    std::string relayAddress;  // "host:port" of the relay that holds it
    bool isHost = false;
  };

  using ListCallback = std::function<void(bool success, const std::string& extendedInfo,
                                          const std::vector<relay::MatchSummary>& matches)>;
  using MatchCallback =
      std::function<void(bool success, const std::string& extendedInfo, const MatchInfo& info)>;

  struct Events {
    std::function<void(std::uint8_t channel, std::span<const std::uint8_t> bytes)> onPacket;
    /// Host only: a client took the free seat.
    std::function<void()> onOtherSeatJoined;
    /// Host: the client left and its seat is free again. Client: the host left; the match is
    /// over (no longer `inMatch()`) and the relay closes this connection next.
    std::function<void()> onOtherSeatLeft;
    /// The connection to the relay ended (or could not be made) while seated in a match.
    std::function<void()> onRelayLost;
  };

  explicit MatchMakerClient(Settings settings);
  ~MatchMakerClient();
  MatchMakerClient(const MatchMakerClient&) = delete;
  MatchMakerClient& operator=(const MatchMakerClient&) = delete;

  void SetEvents(Events events) { events_ = std::move(events); }

  void ListMatches(std::uint32_t page, std::uint32_t pageSize, const std::string& nameFilter,
                   bool filterOutPrivate, std::int32_t skill, std::int32_t domain,
                   ListCallback callback);
  void CreateMatch(const std::string& name, std::uint32_t size, bool advertise,
                   const std::string& password, const std::string& publicAddress,
                   const std::string& privateAddress, std::int32_t skill, std::int32_t domain,
                   MatchCallback callback);
  void JoinMatch(relay::MatchId networkId, const std::string& password,
                 const std::string& publicAddress, const std::string& privateAddress,
                 std::int32_t skill, std::int32_t domain, MatchCallback callback);

  /// Sends queued requests, delivers what arrived and answers requests whose time ran out.
  /// `waitMs` lets a tool or test block for traffic; a frame passes 0.
  void Poll(int waitMs = 0);

  /// The socket the connection to the relay receives on (-1 without one), for a program that
  /// waits on many clients at once and polls only those with something to read.
  int socketHandle() const;

  /// Game traffic to the other seat; false (nothing sent) when not seated or the channel is
  /// not a game channel.
  bool Send(std::uint8_t channel, std::span<const std::uint8_t> bytes);

  /// Gives up the seat but stays connected, so the device can list, create or join again.
  void LeaveMatch();
  /// Leaves the match and the relay; pending requests are answered as failed.
  void Stop();

  bool inMatch() const { return match_.has_value(); }
  const MatchInfo* match() const { return match_ ? &*match_ : nullptr; }
  bool otherSeatPresent() const { return otherSeatPresent_; }
  /// Round trip to the relay in milliseconds, as ENet measures it (0 when not connected).
  std::uint32_t roundTripMs() const;

 private:
  struct Pending {
    relay::Request request;
    ListCallback onList;
    MatchCallback onMatch;
    std::chrono::steady_clock::time_point deadline;
    bool sent = false;
    bool redirected = false;
  };
  struct Connection;

  void Enqueue(relay::Request request, ListCallback onList, MatchCallback onMatch);
  bool EnsureConnection();
  void ConnectTo(const std::string& host, std::uint16_t port);
  void SendPending();
  void OnControl(std::span<const std::uint8_t> bytes);
  void OnMatchAnswer(const relay::MatchAnswer& answer);
  /// `relayVersion`: the data of the disconnection (0, or the relay's version when it refused
  /// this device's).
  void OnDisconnected(std::uint32_t relayVersion);
  void FailAll(const std::string& why);
  void ExpireRequests();
  std::deque<Pending>::iterator FindPending(std::uint32_t requestId);
  void Answer(Pending& p, bool success, const std::string& info,
              const std::vector<relay::MatchSummary>& matches, const MatchInfo& match);

  Settings settings_;
  Events events_;
  std::unique_ptr<Connection> conn_;
  std::deque<Pending> pending_;
  std::optional<MatchInfo> match_;
  bool otherSeatPresent_ = false;
  std::uint32_t nextRequestId_ = 1;
};

}  // namespace engine
