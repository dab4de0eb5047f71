/*
 * Checks the relay's message format from both ends: sample requests and answers are encoded,
 * decoded and compared, then encodings that are cut, padded or given out-of-range fields must be
 * refused. The two sample lists feed both the round-trip and the truncation tests, so a message
 * added to a list gets both checks. A decoder refuses by returning an empty result. The last test
 * covers the text helpers, which split an address into host and port and print a match id.
 */
#include "platform/net/RelayProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine::relay;

std::vector<Request> SampleRequests() {
  return {
      ListMatchesRequest{7, 3, 10, "pool", true, -5, 2},
      CreateMatchRequest{8, "Ann's table", 2, true, "secret", "1.2.3.4:7777", "10.0.0.2:7777", 100,
                         -1},
      JoinMatchRequest{9, 0xfedcba9876543210ull, "", "", "", 0, 0},
      LeaveMatchRequest{},
  };
}

std::vector<Answer> SampleAnswers() {
  MatchListAnswer list{1, true, "", {}};
  list.matches.push_back({0x1234, "first", 2, 1, false, 0, 0});
  // An id with all 64 bits set and a name exactly at its cap: the largest values that must still
  // survive the trip.
  list.matches.push_back(
      {0xffffffffffffffffull, std::string(kMaxNameBytes, 'n'), 2, 1, true, -7, 3});
  return {
      list,
      MatchListAnswer{2, false, "the match directory is unavailable", {}},
      MatchAnswer{MatchAnswer::Kind::Created, 3, true, "", 42, "127.0.0.1:7780", true},
      MatchAnswer{MatchAnswer::Kind::Joined, 4, true, "", 43, "relay-b.example:9000", false},
      SeatNotice{true},
      SeatNotice{false},
  };
}

TEST(RelayProtocol, EveryMessageReadsBackAsWritten) {
  for (const Request& r : SampleRequests()) {
    auto bytes = Encode(r);
    auto back = DecodeRequest(bytes);
    // Stops the test here on a refusal, because the next line dereferences the result.
    ASSERT_TRUE(back) << "request type " << int(bytes[0]);
    EXPECT_EQ(*back, r);
    EXPECT_FALSE(DecodeAnswer(bytes)) << "a request is not an answer";
  }
  for (const Answer& a : SampleAnswers()) {
    auto bytes = Encode(a);
    auto back = DecodeAnswer(bytes);
    ASSERT_TRUE(back) << "answer type " << int(bytes[0]);
    EXPECT_EQ(*back, a);
    EXPECT_FALSE(DecodeRequest(bytes)) << "an answer is not a request";
  }
}

TEST(RelayProtocol, CutOrPaddedMessagesAreRefused) {
  // Takes the bytes by value, so each message is tried at every shorter length, the empty one
  // included, before the local copy gains its extra zero.
  auto check = [](std::vector<std::uint8_t> bytes, auto decode) {
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(decode(std::span(bytes.data(), n))) << "cut to " << n << " of " << bytes.size();
    bytes.push_back(0);
    EXPECT_FALSE(decode(bytes)) << "one byte too many";
  };
  for (const Request& r : SampleRequests())
    check(Encode(r), [](auto b) { return DecodeRequest(b).has_value(); });
  for (const Answer& a : SampleAnswers())
    check(Encode(a), [](auto b) { return DecodeAnswer(b).has_value(); });
}

TEST(RelayProtocol, FieldsOverTheirCapsOrMalformedAreRefused) {
  // Relies on Encode not shortening an over-long field: a trimmed one would decode and fail the
  // refusals below.
  auto create = [](std::string name, std::string password, std::string address) {
    return Encode(Request(CreateMatchRequest{1, name, 2, true, password, address, "", 0, 0}));
  };
  EXPECT_TRUE(DecodeRequest(create(std::string(kMaxNameBytes, 'a'), "", "")));
  EXPECT_FALSE(DecodeRequest(create(std::string(kMaxNameBytes + 1, 'a'), "", "")));
  EXPECT_FALSE(DecodeRequest(create("", std::string(kMaxPasswordBytes + 1, 'p'), "")));
  EXPECT_FALSE(DecodeRequest(create("", "", std::string(kMaxAddressBytes + 1, 'h'))));
  EXPECT_FALSE(DecodeRequest(create("\xff\xfe", "", ""))) << "not UTF-8";

  // Default fields keep the five values before the flag at one byte each, which puts it at index
  // 5; a larger id or a name would move it.
  auto list = Encode(Request(ListMatchesRequest{}));
  // type, request id, page, page size, name length, then the private-filter flag
  ASSERT_EQ(list[5], 0);
  list[5] = 2;
  EXPECT_FALSE(DecodeRequest(list)) << "a flag is 0 or 1";

  MatchListAnswer tooMany{1, true, "", std::vector<MatchSummary>(kMaxPageSize + 1)};
  EXPECT_FALSE(DecodeAnswer(Encode(Answer(tooMany))));
  // A count far past the cap with nothing behind it is refused before any room is made.
  EXPECT_FALSE(
      DecodeAnswer(std::vector<std::uint8_t>{0x81, 1, 1, 0, 0xff, 0xff, 0xff, 0xff, 0x0f}));

  // type, then the kind: created (0) and joined (1) are the only ones
  auto answer = Encode(Answer(MatchAnswer{}));
  ASSERT_EQ(answer[1], 0);
  for (std::uint8_t kind : {2, 0x7f}) {
    answer[1] = kind;
    EXPECT_FALSE(DecodeAnswer(answer)) << int(kind);
  }
  // The same bytes with a valid kind decode, so the refusals above came from the kind alone.
  answer[1] = 1;
  EXPECT_TRUE(DecodeAnswer(answer));

  for (std::uint8_t type : {0, 5, 0x80, 0x84, 0xff}) {
    std::vector<std::uint8_t> unknown{type, 0, 0, 0};
    EXPECT_FALSE(DecodeRequest(unknown)) << int(type);
    EXPECT_FALSE(DecodeAnswer(unknown)) << int(type);
  }
  EXPECT_FALSE(DecodeRequest(std::vector<std::uint8_t>(kMaxControlBytes + 1, 1)));
}

TEST(RelayProtocol, HostAndPortAreSplitAtTheLastColon) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    std::uint16_t port;
  };
  // Port 65535 is the largest that fits, while 65536 would wrap to 0 in 16 bits and must be
  // refused. "::1:9000" has several colons, and only the last one starts the port.
  const Case cases[] = {
      {"127.0.0.1:7780", true, "127.0.0.1", 7780},
      {"relay.example:65535", true, "relay.example", 65535},
      {"::1:9000", true, "::1", 9000},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:", false, "", 0},
      {":7780", false, "", 0},
      {"host", false, "", 0},
      {"host:77x", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    auto hp = ParseHostPort(c.text);
    ASSERT_EQ(hp.has_value(), c.ok) << c.text;
    // Refused cases hold only filler for host and port, so there is nothing to compare.
    if (!hp) continue;
    EXPECT_EQ(hp->host, c.host);
    EXPECT_EQ(hp->port, c.port);
  }
  // Ids are padded to 16 hex digits, the full width of 64 bits: 0xab gets 14 leading zeros.
  EXPECT_EQ(MatchIdText(0xab), "00000000000000ab");
}

}  // namespace
