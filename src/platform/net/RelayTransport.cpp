/*
 * Presents the other seat of a match as a single numbered connection, turning the match maker's
 * callbacks into queued transport events. The callbacks append to events_, and Poll hands them out
 * in order. current_ holds the open connection's number, or 0, and gates packets, sends and
 * queries; started_ and serving_ decide whether an arriving seat opens a connection.
 */
#include "platform/net/RelayTransport.h"

#include "platform/core/Log.h"

namespace engine {

RelayTransport::RelayTransport(std::shared_ptr<MatchMakerClient> matchMaker)
    : matchMaker_(std::move(matchMaker)) {
  MatchMakerClient::Events events;
  events.onPacket = [this](std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    // Without an open connection the packet is dropped, so Data never comes before its Connected
    // or after its Disconnected.
    if (!started_ || current_ == 0) return;
    TransportEvent e{TransportEvent::Type::Data, current_, static_cast<NetChannel>(channel), {}};
    e.data.assign(bytes.begin(), bytes.end());
    events_.push_back(std::move(e));
  };
  events.onOtherSeatJoined = [this] {
    if (started_ && serving_ && current_ == 0) Open();
  };
  events.onOtherSeatLeft = [this] { Close(); };
  events.onRelayLost = [this] { Close(true); };
  matchMaker_->SetEvents(std::move(events));
}

RelayTransport::~RelayTransport() {
  // The callbacks capture this, and the shared match maker may outlive this object, so they are
  // removed before anything else.
  matchMaker_->SetEvents({});
  Stop();
}

bool RelayTransport::Seated(bool asHost) const {
  const MatchMakerClient::MatchInfo* m = matchMaker_->match();
  return m && m->isHost == asHost;
}

void RelayTransport::Open() {
  // Numbers are not reused, even after Stop: if connection 1 leaves and the seat fills again it
  // becomes 2, and a late Send to 1 is dropped.
  current_ = nextConnection_++;
  events_.push_back({TransportEvent::Type::Connected, current_, NetChannel::Reliable, {}});
}

void RelayTransport::Close(bool serviceLost) {
  if (current_ == 0) return;
  events_.push_back(
      {TransportEvent::Type::Disconnected, current_, NetChannel::Reliable, {}, serviceLost});
  current_ = 0;
}

bool RelayTransport::StartServer(std::uint16_t, int) {
  if (!Seated(true)) {
    Log::Error("net: serving through the relay needs a match created first");
    return false;
  }
  started_ = serving_ = true;
  // The relay holds the seat: nothing listens on this device, whatever the game port says.
  Log::Info("net: serving through the relay");
  // A seat filled before started_ was set got no connection from the callback, so it is opened
  // here.
  if (matchMaker_->otherSeatPresent() && current_ == 0) Open();
  return true;
}

bool RelayTransport::StartClient(const std::string&, std::uint16_t) {
  if (!Seated(false)) {
    Log::Error("net: connecting through the relay needs a match joined first");
    return false;
  }
  started_ = true;
  serving_ = false;
  Open();  // the host was there when the join succeeded
  return true;
}

void RelayTransport::Stop() {
  if (!started_) return;
  started_ = serving_ = false;
  current_ = 0;
  // Unlike Disconnect, this throws away undelivered events; with current_ already 0, a Close
  // during LeaveMatch adds none.
  events_.clear();
  matchMaker_->LeaveMatch();
}

bool RelayTransport::active() const { return started_ && matchMaker_->inMatch(); }

void RelayTransport::Send(int connection, NetChannel channel, std::span<const std::uint8_t> bytes) {
  if (!started_ || connection != current_ || current_ == 0) return;
  if (channel == NetChannel::RelayControl) return;  // the relay's own channel is not the game's
  matchMaker_->Send(static_cast<std::uint8_t>(channel), bytes);
}

void RelayTransport::Disconnect(int connection) {
  if (!started_ || connection != current_ || current_ == 0) return;
  // The relay cannot seat a peer elsewhere: giving up this seat is the only way to end the
  // connection (for a host, that ends the match).
  Close();
  matchMaker_->LeaveMatch();
  started_ = serving_ = false;
}

// Does not check started_, so the Disconnected event queued by Disconnect still gets out.
void RelayTransport::Poll(std::vector<TransportEvent>& out, std::size_t maxEvents, int waitMs) {
  matchMaker_->Poll(waitMs);
  for (std::size_t n = 0; n < maxEvents && !events_.empty(); ++n) {
    out.push_back(std::move(events_.front()));
    events_.pop_front();
  }
}

std::string RelayTransport::Address(int connection) const {
  const MatchMakerClient::MatchInfo* m = matchMaker_->match();
  return m && connection == current_ && current_ != 0 ? "relay " + m->relayAddress : "";
}

std::uint32_t RelayTransport::RoundTripMs(int connection) const {
  return connection == current_ && current_ != 0 ? matchMaker_->roundTripMs() : 0;
}

}  // namespace engine
