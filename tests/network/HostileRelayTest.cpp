// A relay that lies, babbles or hangs up: the device's match finder and network manager log it,
// answer the request as failed within its time limit and carry on; nothing crashes.
#include <gtest/gtest.h>

#include "OnlineDevice.h"
#include "ScriptedRelay.h"

namespace {

using namespace engine::relay;
using onlinetest::Bytes;
using onlinetest::Logged;
using onlinetest::OnlineDevice;
using onlinetest::Reply;
using HostileRelay = onlinetest::ScriptedRelay;

// Pairs the encoded answer with the control channel. Cases that send raw or game bytes build their
// pairs by hand instead, so they can skip the encoding.
std::pair<std::uint8_t, Bytes> OnControl(const Answer& a) { return {kControlChannel, Encode(a)}; }

// A list answer that reports success with no reason text, so an empty list still counts as an
// answer and not as a failure.
MatchListAnswer Listing(std::uint32_t id, std::vector<MatchSummary> matches) {
  return {id, true, "", std::move(matches)};
}

struct HostileCase {
  const char* name;
  // Called with the device's request and the relay's own address; returns the messages to send
  // back, in order. Null when hangUp is set.
  Reply reply;
  bool hangUp;
  const char* outcome;  // the log line that shows the device answered and carried on
};

const HostileCase kCases[] = {
    {"GarbageForEveryAnswer",
     [](const Request&, const std::string&) {
       // Three bodies of very different size, 3 bytes, 60000 bytes and none, so reading is tried
       // on short, long and empty input. None of them may be taken for the list.
       return std::vector<std::pair<std::uint8_t, Bytes>>{
           {kControlChannel, Bytes{0xff, 0x00, 0x13}},
           {kControlChannel, Bytes(60000, 0xee)},
           {kControlChannel, Bytes{}}};
     },
     false, "net: no match list"},
    {"AnAnswerToARequestNeverMade",
     [](const Request& r, const std::string&) {
       // Each answer misses in its own way. For request 3 the list carries id 1003, while the
       // Created answer has the right id but answers a create when a list was asked for. Accepting
       // either would keep the expected line from being logged.
       return std::vector<std::pair<std::uint8_t, Bytes>>{
           OnControl(Listing(RequestIdOf(r) + 1000, {MatchSummary{7}})),
           OnControl(
               MatchAnswer{MatchAnswer::Kind::Created, RequestIdOf(r), true, "", 9, "x:1", true})};
     },
     false, "net: no match list"},
    {"GameTrafficAndSeatNoticesWhileNotSeated",
     [](const Request& r, const std::string&) {
       // These four go out ahead of the answer to every request, so the device has to pass over
       // them to reach the one it waits for.
       std::vector<std::pair<std::uint8_t, Bytes>> out{{kGameChannel, Bytes(300, 0x01)},
                                                       {kSyncChannel, Bytes(3, 0x02)},
                                                       OnControl(SeatNotice{true}),
                                                       OnControl(SeatNotice{false})};
       // An empty list leaves nothing to join, which moves the device on to creating a match; the
       // refusal below then supplies the "full" seen in the outcome.
       if (std::holds_alternative<ListMatchesRequest>(r))
         out.push_back(OnControl(Listing(RequestIdOf(r), {})));
       if (std::holds_alternative<CreateMatchRequest>(r))
         out.push_back(
             OnControl(MatchAnswer{MatchAnswer::Kind::Created, RequestIdOf(r), false, "full"}));
       return out;
     },
     false, "net: no match created: full"},
    {"AJoinSentOnToAnAddressThatIsNone",
     [](const Request& r, const std::string&) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       // The one listed match draws the device into a join. That join is reported as a success,
       // but with an address that has no port to connect to.
       if (std::holds_alternative<ListMatchesRequest>(r))
         out.push_back(
             OnControl(Listing(RequestIdOf(r), {MatchSummary{0, std::string(64, 'n'), 0, 99}})));
       else
         out.push_back(OnControl(MatchAnswer{MatchAnswer::Kind::Joined, RequestIdOf(r), true, "", 0,
                                             "no port here", false}));
       return out;
     },
     false, "net: match not joined"},
    {"AJoinSentOnToItselfAgainAndAgain",
     [](const Request& r, const std::string& self) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       // Following the address leads back to this relay, which gives the same answer again. The
       // outcome is logged only if the device stops following at some point.
       if (std::holds_alternative<ListMatchesRequest>(r))
         out.push_back(OnControl(Listing(RequestIdOf(r), {MatchSummary{42}})));
       else
         out.push_back(OnControl(
             MatchAnswer{MatchAnswer::Kind::Joined, RequestIdOf(r), true, "", 42, self, false}));
       return out;
     },
     false, "net: match not joined"},
    {"SeatsTheDeviceThenSendsGarbageAsTheOtherSeat",
     [](const Request& r, const std::string& self) {
       std::vector<std::pair<std::uint8_t, Bytes>> out;
       if (std::holds_alternative<ListMatchesRequest>(r)) {
         out.push_back(OnControl(Listing(RequestIdOf(r), {})));
       } else if (std::holds_alternative<CreateMatchRequest>(r)) {
         out.push_back(OnControl(
             MatchAnswer{MatchAnswer::Kind::Created, RequestIdOf(r), true, "", 5, self, true}));
         // The seat notice has to come before the garbage, so that those bytes reach a device
         // already in a match and end it. Sent earlier they would only repeat the unseated case.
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
  // The relay comes first because the device is built from its settings.
  HostileRelay relay(c.reply, c.hangUp);
  OnlineDevice device(relay.settings());
  // Whatever it was told the first time, the device can search again.
  for (int search = 0; search < 2; ++search) {
    // Without this the second search would pass at once on the line logged by the first.
    engine::Log::ClearRecent();
    device.StartMatchMaking();
    // Pumping the relay from within the wait lets both ends advance together in one loop.
    ASSERT_TRUE(device.StepUntil([&] { return Logged(c.outcome); }, {}, [&] { relay.Pump(); }))
        << "search " << search << " never logged: " << c.outcome;
    // Ends whatever the search left running, a seated match included, so the next one starts from
    // a stopped manager.
    device.manager->StopHost();
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileRelayTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
