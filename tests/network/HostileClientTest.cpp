// What the host takes from a device that does not play by the rules: a client written here, on a
// real connection to a host in this process, that sends the commands a modified game could send.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

#include "profile/PlayerInfo.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "NetworkedWorld.h"
#include "match/Ball.h"
#include "match/Table.h"
#include "match/TableBody.h"
#include "network/CueController_Net.h"
#include "network/CustomNetworkManager.h"
#include "network/Player_Net.h"
#include "network/PoolManager_Net.h"
#include "platform/net/ByteStream.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkMessages.h"
#include "platform/physics/RigidBody.h"
#include "support/TestPorts.h"
#include "support/World.h"

using engine::Vec3;
using testsupport::World;

namespace {

// A client that speaks the game's messages by hand: it learns the objects from the host's spawn
// messages and sends whatever command it likes.
class HostileClient {
 public:
  std::uint32_t player = 0, cue = 0, cueBall = 0;

  bool Join(int port) { return transport_.StartClient("127.0.0.1", static_cast<std::uint16_t>(port)); }

  void Poll() {
    std::vector<engine::TransportEvent> events;
    transport_.Poll(events, 1000, 0);
    for (const engine::TransportEvent& e : events) {
      if (e.type == engine::TransportEvent::Type::Connected) connection_ = e.connection;
      if (e.type != engine::TransportEvent::Type::Data ||
          e.channel != engine::NetChannel::Reliable)
        continue;
      std::string error;
      auto decoded = engine::DecodeMessage(e.data, error);
      if (!decoded || decoded->kind != engine::MessageKind::Spawn) continue;
      const auto& spawn = std::get<engine::SpawnMessage>(decoded->message);
      if (spawn.isLocalPlayer) player = spawn.netId;
      if (spawn.assetId == engine::NetworkHash("NetCue") && spawn.hasAuthority) cue = spawn.netId;
      if (spawn.assetId == engine::NetworkHash("Ball 0")) cueBall = spawn.netId;
    }
  }

  template <class... A>
  void Command(std::uint32_t target, std::string_view name, const A&... args) {
    engine::ByteWriter w;
    (engine::NetCodec<A>::Write(w, args), ...);
    engine::CallMessage m{target, engine::NetworkHash(name), w.Take()};
    transport_.Send(connection_, engine::NetChannel::Reliable,
                    engine::EncodeCall(engine::MessageKind::Command, m));
    transport_.Flush();
  }

  // The held cue ball "moved" to `at`, as the holder's transform synchronisation sends it.
  void HoldCueBallAt(const Vec3& at) {
    engine::TransformMessage m;
    m.time = (clock_ += 1.0f / 15.0f);
    engine::TransformEntry e;
    e.netId = cueBall;
    e.parts = engine::TransformEntry::kPosition;
    e.position = at;
    m.entries.push_back(e);
    transport_.Send(connection_, engine::NetChannel::Unreliable, engine::EncodeTransform(m));
    transport_.Flush();
  }

 private:
  engine::EnetTransport transport_;
  int connection_ = 0;
  float clock_ = 1.0f;
};

// The host in this process (nobody plays its turns, so its break runs out of time and the client
// gets ball in hand), and the hostile client joined to it, its player spawned, cue asked for and
// readiness reported.
class HostileClientTest : public ::testing::Test {
 protected:
  static constexpr const char* kUnknownCue = "cue_the_shop_never_sold";

  void SetUp() override {
    world.emplace(World::Options{.scene = "Game_Net"});
    manager = CustomNetworkManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->networkPort = testsupport::TestPort();
    ASSERT_TRUE(manager->StartHost());
    match = world->Find<PoolManager_Net>(true);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(client.Join(manager->networkPort));
    ASSERT_TRUE(StepUntil([&] { return client.player && client.cueBall; }));
    // Not a cue of the catalogue: the host makes it the default one.
    client.Command(client.player, "CmdSpawnCue", std::string(kUnknownCue));
    // As a headless device says: the host need not keep this client's time.
    client.Command(client.player, "CmdSetRealTime", false);
    ASSERT_TRUE(StepUntil([&] { return client.cue != 0; }));
    client.Command(client.player, "CmdReportReady");
    ASSERT_TRUE(StepUntil([&] { return match->TurnCount() == 1 && match->CurrentPlayer(); }));
    host = dynamic_cast<Player_Net*>(match->CurrentPlayer());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->isLocalPlayer()) << "the host's own player breaks";
    visitor = dynamic_cast<Player_Net*>(match->GetOtherPlayer(*host));
    ASSERT_NE(visitor, nullptr);
    ASSERT_EQ(visitor->netId(), client.player);
  }

  void TearDown() override {
    if (manager) manager->StopHost();
  }

  // Frames of the host, the hand-written client heard between them.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000) {
    return nettest::StepUntil(
        *world,
        [&] {
          client.Poll();
          return done();
        },
        maxFrames, std::chrono::microseconds(300));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepUntil([] { return false; }, 1);
  }

  Ball& CueBall() { return *match->CueBall(); }
  CueController_Net& VisitorCue() {
    return *dynamic_cast<CueController_Net*>(visitor->CueController());
  }
  // The host's break runs out of time: the client's turn, with ball in hand anywhere.
  void WaitForTheClientsTurn() {
    ASSERT_TRUE(StepUntil([&] { return match->CurrentPlayer() == visitor && match->TurnCount() == 2; },
                          8000));
    Frames(3);  // the hand-over's second step: the cue ball goes to the client
  }

  std::optional<World> world;
  CustomNetworkManager* manager = nullptr;
  PoolManager_Net* match = nullptr;
  HostileClient client;
  Player_Net* host = nullptr;
  Player_Net* visitor = nullptr;
};

TEST_F(HostileClientTest, AProfileCanNameOnlyItsOwnPlayer) {
  const std::string hostId = host->playerId();
  client.Command(client.player, "CmdSetProfile", hostId,
                 std::string("A name far longer than the profile allows"), std::string("avatar_3"));
  ASSERT_TRUE(StepUntil([&] { return !visitor->playerName().empty(); }));
  EXPECT_EQ(visitor->playerId(), std::to_string(client.player)) << "the id sent is ignored";
  EXPECT_NE(visitor->playerId(), hostId);
  EXPECT_EQ(host->playerId(), hostId);
  EXPECT_EQ(visitor->playerName(), "A name far longer th") << "cut to the profile's 20 characters";
  EXPECT_EQ(visitor->playerAvatarId(), "avatar_3");
}

// The host knows the catalogue, not the other device's purchases: an id it does not hold plays
// as the free cue on every device, with a line in the log.
TEST_F(HostileClientTest, ACueIdTheCatalogueDoesNotHoldPlaysAsTheDefaultCue) {
  const std::optional<CueStats> free = PlayerInfo::Instance()->cuesList.FreeCue();
  ASSERT_TRUE(free);
  EXPECT_EQ(VisitorCue().cueId(), free->cueId);
  EXPECT_FLOAT_EQ(VisitorCue().MaxStrength(), free->maxStrength);
  bool logged = false;
  for (const std::string& line : engine::Log::Recent())
    logged = logged || line.find("a cue the catalogue does not hold") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(HostileClientTest, NoShotAndNoTurnEndOutOfTurn) {
  const Vec3 before = CueBall().transform().position();
  client.Command(client.cue, "CmdHitCueBall", Vec3(3.0f, 0.0f, 0.0f), Vec3(0.0f));
  client.Command(client.player, "CmdReportTurnEnd", false);
  Frames(60);
  EXPECT_EQ(match->TurnCount(), 1);
  EXPECT_EQ(match->CurrentPlayer(), host) << "the host's turn goes on";
  EXPECT_LT(engine::Distance(CueBall().transform().position(), before), 1e-6f);
  EXPECT_LT(engine::Length(CueBall().rigidBody()->velocity()), 1e-6f);
}

TEST_F(HostileClientTest, OneShotPerTurnHeldToWhatTheCueCanGive) {
  WaitForTheClientsTurn();
  CueController_Net& cue = VisitorCue();
  // Twice, with a force and spin no cue has, then the turn's end twice.
  for (int i = 0; i < 2; ++i)
    client.Command(client.cue, "CmdHitCueBall", Vec3(0.0f, 0.0f, 1000.0f),
                   Vec3(5000.0f, -5000.0f, 0.0f));
  for (int i = 0; i < 2; ++i) client.Command(client.player, "CmdReportTurnEnd", false);
  ASSERT_TRUE(StepUntil([&] { return engine::Length(CueBall().rigidBody()->velocity()) > 0.0f; }));
  const float speed = engine::Length(CueBall().rigidBody()->velocity());
  EXPECT_LE(speed, cue.MaxStrength() * 1.001f) << "cut to the cue's strength, once";
  EXPECT_GT(speed, cue.MaxStrength() * 0.9f);

  // One turn end: the evaluation gives exactly one next turn.
  ASSERT_TRUE(StepUntil([&] { return match->TurnCount() >= 3; }, 20000));
  Frames(120);
  EXPECT_EQ(match->TurnCount(), 3);
}

TEST_F(HostileClientTest, BallInHandOnlyWherePlacementCouldPutIt) {
  WaitForTheClientsTurn();
  const float y = CueBall().transform().position().y;
  Ball* racked = match->GetBall(5);
  ASSERT_NE(racked, nullptr);
  const Vec3 centre = TableBody::CenterPoint();
  const Vec3 legal(centre.x - 0.1f, y, centre.z + 0.2f);
  const std::vector<Vec3> illegal = {
      {3.0f, y, 0.0f},                                         // off the table
      TableBody::PocketPositions()[0] + Vec3(0.0f, y, 0.0f),   // in a corner pocket
      TableBody::PocketPositions()[4] + Vec3(0.0f, y, 0.0f),   // in a side pocket
      racked->transform().position(),                          // on a racked ball
  };
  const engine::Bounds bed = match->PoolTable()->PlayingAreaBounds();
  auto onTheBedOffEverything = [&] {
    const Vec3 p = CueBall().transform().position();
    if (p.x < bed.Min().x - 1e-4f || p.x > bed.Max().x + 1e-4f || p.z < bed.Min().z - 1e-4f ||
        p.z > bed.Max().z + 1e-4f)
      return false;
    for (const Vec3& bad : illegal)
      if (engine::Distance(Vec3(p.x, 0, p.z), Vec3(bad.x, 0, bad.z)) < 0.02f) return false;
    for (int n = 1; n <= 15; ++n)
      if (Ball* b = match->GetBall(n);
          b && engine::Distance(b->transform().position(), p) < 2.0f * TableBody::BALL_RADIUS - 1e-4f)
        return false;
    return true;
  };

  // Between two places sent the ball may pass legal ground, and stop there; it never stands on
  // illegal ground.
  int framesChecked = 0;
  for (const Vec3& bad : illegal) {
    for (int i = 0; i < 12; ++i) {
      client.HoldCueBallAt(bad);
      Frames(4);
      EXPECT_TRUE(onTheBedOffEverything()) << "held at " << CueBall().transform().position().x
                                           << ", " << CueBall().transform().position().z;
      ++framesChecked;
    }
  }
  for (int i = 0; i < 12; ++i) {
    client.HoldCueBallAt(legal);
    Frames(4);
    EXPECT_TRUE(onTheBedOffEverything());
  }
  Frames(30);
  EXPECT_LT(engine::Distance(CueBall().transform().position(), legal), 0.001f)
      << "a place the placement allows is taken";
  EXPECT_GT(framesChecked, 40);
}

// Where the host lets a held cue ball stand: on the bed, off the pockets and balls, and behind
// the head string on the break.
TEST_F(HostileClientTest, ThePlacementRulesTheHostHoldsTo) {
  const float y = CueBall().transform().position().y;
  const engine::Bounds head = match->PoolTable()->HeadStringAreaBounds();
  const Vec3 behind(head.center.x, y, head.center.z + 0.1f);
  const Vec3 pastTheString(head.Max().x + 0.2f, y, head.center.z);
  struct Place {
    const char* what;
    Vec3 at;
    bool onBreak;
    bool allowed;
  };
  const float nan = std::nanf("");
  const std::vector<Place> places = {
      {"behind the head string, on the break", behind, true, true},
      {"past the head string, on the break", pastTheString, true, false},
      {"past the head string, after a foul", pastTheString, false, true},
      {"in a corner pocket", TableBody::PocketPositions()[1] + Vec3(0, y, 0), false, false},
      {"off the table", Vec3(0.0f, y, 2.0f), false, false},
      {"on a racked ball", match->GetBall(1)->transform().position(), false, false},
      {"not a number", Vec3(nan, y, 0.0f), false, false},
  };
  for (const Place& p : places)
    EXPECT_EQ(visitor->CanPlaceCueBallAt(p.at, p.onBreak), p.allowed) << p.what;
}

TEST_F(HostileClientTest, TheShotLimitsOfTheCue) {
  CueController_Net& cue = VisitorCue();
  const float inf = INFINITY;
  struct Shot {
    const char* what;
    Vec3 force, spin;
    bool taken;
    float strength;
  };
  const float max = cue.MaxStrength(), min = cue.MinStrength();
  const std::vector<Shot> shots = {
      {"within the range", Vec3(0, 0, 0.5f * (min + max)), Vec3(0.0f), true, 0.5f * (min + max)},
      {"too hard", Vec3(0, 0, 10.0f * max), Vec3(0.0f), true, max},
      {"too soft", Vec3(0.1f * min, 0, 0), Vec3(0.0f), true, min},
      {"no force", Vec3(0.0f), Vec3(0.0f), false, 0.0f},
      {"an endless force", Vec3(inf, 0, 0), Vec3(0.0f), false, 0.0f},
      {"an endless spin", Vec3(0, 0, max), Vec3(0, inf, 0), false, 0.0f},
  };
  for (const Shot& s : shots) {
    Vec3 force = s.force, spin = s.spin;
    ASSERT_EQ(cue.LimitShot(force, spin), s.taken) << s.what;
    if (s.taken) {
      EXPECT_NEAR(engine::Length(force), s.strength, 1e-4f) << s.what;
    }
  }
  Vec3 force(0, 0, max), spin(1e4f, -1e4f, 1e4f);
  ASSERT_TRUE(cue.LimitShot(force, spin));
  EXPECT_NEAR(spin.y, -cue.MaxSpin(), 1e-4f) << "side spin at most the cue's spin";
  EXPECT_NEAR(std::hypot(spin.x, spin.z), CueController_Net::FOLLOW_SPIN_FACTOR * cue.MaxSpin(),
              1e-3f);
}

// A cue ball that drops into a pocket after the balls were judged at rest is parked far above
// the table: a turn that started with it there had it shot into the air, and the host waited
// for it to stop for ever. The incoming player takes it in hand instead, back on the bed.
TEST_F(HostileClientTest, ACueBallParkedAfterTheVerdictIsInHandForTheNextTurn) {
  const Vec3 onTheBed = CueBall().transform().position();
  CueBall().transform().SetPosition(Vec3(1000.0f, 1000.0f, 1000.0f));
  CueBall().rigidBody()->SetVelocity(Vec3(0.0f));
  match->TakeTurn(*visitor, false, false);
  ASSERT_TRUE(StepUntil([&] { return match->HasBallInHand(*visitor); }, 600));
  Frames(3);
  const Vec3 now = CueBall().transform().position();
  EXPECT_NEAR(now.y, onTheBed.y, 1e-3f);
  EXPECT_LT(std::abs(now.x), 1.3f);
  EXPECT_LT(std::abs(now.z), 0.7f);
}

// The same cue ball dropping during a turn, before its shot: the shot is not played, and the
// turn's end still brings the next turn (the pocketed cue ball is the shooter's foul).
TEST_F(HostileClientTest, AShotAtACueBallParkedDuringTheTurnIsNotPlayed) {
  WaitForTheClientsTurn();
  // Parked as a pocketed cue ball is: far above the table, still, out of gravity's reach.
  CueBall().transform().SetPosition(Vec3(1000.0f, 1000.0f, 1000.0f));
  CueBall().rigidBody()->SetUseGravity(false);
  CueBall().rigidBody()->SetVelocity(Vec3(0.0f));
  client.Command(client.cue, "CmdHitCueBall", Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f));
  client.Command(client.player, "CmdReportTurnEnd", false);
  ASSERT_TRUE(StepUntil([&] { return match->TurnCount() >= 3; }, 20000))
      << "the match waited for a cue ball that never stops";
  EXPECT_EQ(match->CurrentPlayer(), host);
  ASSERT_TRUE(StepUntil([&] { return match->IsCueBallOnTable(); }, 600));
}

}  // namespace
