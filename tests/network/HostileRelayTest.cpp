// A relay that lies, babbles or hangs up: the device's match finder and network manager log it,
// answer the request as failed within its time limit and carry on; nothing crashes.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include "OnlineDevice.h"

namespace {

using namespace engine::relay;
using onlinetest::Logged;
using onlinetest::OnlineDevice;
using Bytes = std::vector<std::uint8_t>;

// What the hostile relay sends back for each request it reads; `self` is its own address.
using Reply = std::function<std::vector<std::pair<std::uint8_t, Bytes>>(const Request& request,
                                                                        const std::string& self)>;

class HostileRelay {
 public:
  explicit HostileRelay(Reply reply, bool hangUp = false) : reply_(std::move(reply)), hangUp_(hangUp) {
    enet_initialize();
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    for (int attempt = 0; attempt < 5 && !host_; ++attempt) {
      port_ = relaytest::FreePort(SOCK_DGRAM);
      a.port = port_;
      host_ = enet_host_create(&a, 8, kChannelCount, 0, 0);
    }
  }
  ~HostileRelay() {
    if (host_) enet_host_destroy(host_);
  }
  engine::MatchMakerClient::Settings settings() const {
    engine::MatchMakerClient::Settings s;
    s.relayPort = port_;
    s.timeLimit = std::chrono::milliseconds(400);
    return s;
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  void Pump() {
    ENetEvent e;
    while (host_ && enet_host_service(host_, &e, 0) > 0) {
      if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
      auto request = DecodeRequest({e.packet->data, e.packet->dataLength});
      enet_packet_destroy(e.packet);
      if (!request) continue;
      if (hangUp_) {
        enet_peer_disconnect_now(e.peer, 0);
        continue;
      }
      for (auto& [channel, bytes] : reply_(*request, address())) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(e.peer, channel, p);
      }
      enet_host_flush(host_);
    }
  }

 private:
  Reply reply_;
  bool hangUp_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
};

std::uint32_t IdOf(const Request& r) { return RequestIdOf(r); }

std::pair<std::uint8_t, Bytes> OnControl(const Answer& a) { return {kControlChannel, Encode(a)}; }

MatchListAnswer Listing(std::uint32_t id, std::vector<MatchSummary> matches) {
  return {id, true, "", std::move(matches)};
}

struct HostileCase {
  const char* name;
  Reply reply;
  bool hangUp;
  const char* outcome;  // the log line that shows the device answered and carried on
};

const HostileCase kCases[] = {
    {"GarbageForEveryAnswer",
     [](const Request&, const std::string&) {
       return std::vector<std::pair<std::uint8_t, Bytes>>{
           {kControlChannel, Bytes{0xff, 0x00, 0x13}},
           {kControlChannel, Bytes(60000, 0xee)},
           {kControlChannel, Bytes{}}};
     },
     false, "net: no match list"},
    {"AnAnswerToARequestNeverMade",
     [](const Request& r, const std::string&) {
       return std::vector<std::pair<std::uint8_t, Bytes>>{
           OnControl(Listing(IdOf(r) + 1000, {MatchSummary{7}})),
           OnControl(MatchAnswer{MatchAnswer::Kind::Created, IdOf(r), true, "", 9, "x:1", true})};
     },
     false, "net: no match list"},
    {"GameTrafficAndSeatNoticesWhileNotSeated",
     [](const Request& r, const std::string&) {
       std::vector<std::pair<std::uint8_t, Bytes>> out{
           {kGameChannel, Bytes(300, 0x01)},
           {kSyncChannel, Bytes(3, 0x02)},
           OnControl(SeatNotice{true}),
           OnControl(SeatNotice{false})};
       if (std::holds_alternative<ListMatchesRequest>(r)) out.push_back(OnControl(Listing(IdOf(r), {})));
       if (std::holds_alternative<CreateMatchRequest>(r))
         out.push_back(OnControl(MatchAnswer{MatchAnswer::Kind::Created, IdOf(r), false, "full"}));
       return out;
     },
     false, "net: no match created: full"},
    {"AJoinSentOnToAnAddressThatIsNone",
     [](const Request& r, const std::string&) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       if (std::holds_alternative<ListMatchesRequest>(r))
         out.push_back(OnControl(Listing(IdOf(r), {MatchSummary{0, std::string(64, 'n'), 0, 99}})));
       else
         out.push_back(OnControl(
             MatchAnswer{MatchAnswer::Kind::Joined, IdOf(r), true, "", 0, "no port here", false}));
       return out;
     },
     false, "net: match not joined"},
    {"AJoinSentOnToItselfAgainAndAgain",
     [](const Request& r, const std::string& self) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       if (std::holds_alternative<ListMatchesRequest>(r))
         out.push_back(OnControl(Listing(IdOf(r), {MatchSummary{42}})));
       else
         out.push_back(
             OnControl(MatchAnswer{MatchAnswer::Kind::Joined, IdOf(r), true, "", 42, self, false}));
       return out;
     },
     false, "net: match not joined"},
    {"SeatsTheDeviceThenSendsGarbageAsTheOtherSeat",
     [](const Request& r, const std::string& self) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       if (std::holds_alternative<ListMatchesRequest>(r)) {
         out.push_back(OnControl(Listing(IdOf(r), {})));
       } else if (std::holds_alternative<CreateMatchRequest>(r)) {
         out.push_back(
             OnControl(MatchAnswer{MatchAnswer::Kind::Created, IdOf(r), true, "", 5, self, true}));
         out.push_back(OnControl(SeatNotice{true}));
         out.push_back({kGameChannel, Bytes{0x7f, 0xff, 0xff, 0xff, 0xff, 0x01}});
         out.push_back({kSyncChannel, Bytes(900, 0xcd)});
       }
       return out;
     },
     false, "net: ending"},
    {"HangsUpOnTheFirstRequest", nullptr, true, "net: no match list"},
};

// Cases are named by their name, not their bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileRelayTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRelayTest, TheDeviceAnswersFailsOrEndsTheSessionAndCarriesOn) {
  const HostileCase& c = GetParam();
  HostileRelay relay(c.reply, c.hangUp);
  OnlineDevice device(relay.settings());
  // Whatever it was told the first time, the device can search again.
  for (int search = 0; search < 2; ++search) {
    engine::Log::ClearRecent();
    device.StartMatchMaking();
    ASSERT_TRUE(device.StepUntil([&] { return Logged(c.outcome); }, {}, [&] { relay.Pump(); }))
        << "search " << search << " never logged: " << c.outcome;
    device.manager->StopHost();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRelayTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
