#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestKit.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetworkHash.h"
#include "support/TestPorts.h"

using namespace engine;
using nettest::Journal;
using nettest::TestPlayer;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Looks through all recent lines, so the log must be cleared before each case, or a line from an
// earlier one would match.
bool Logged(const std::string& fragment) {
  for (const auto& line : Log::Recent())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

// A device that speaks the wire format by hand: it can say what a real client never would.
struct RawPeer {
  // Has no engine and no objects behind it; it just keeps the decoded messages. The connection
  // number is valid once a Connected event has been pumped.
  EnetTransport transport;
  int connection = 0;
  bool connected = false;
  bool ended = false;
  std::vector<DecodedMessage> received;

  // Must be called regularly, since the peer makes no progress by itself. A message that does not
  // decode is dropped silently here, because these tests judge the manager and not this helper.
  void Pump() {
    std::vector<TransportEvent> events;
    transport.Poll(events, 256);
    for (auto& e : events) {
      if (e.type == TransportEvent::Type::Connected) {
        connected = true;
        connection = e.connection;
      } else if (e.type == TransportEvent::Type::Disconnected) {
        ended = true;
      } else {
        std::string error;
        if (auto m = DecodeMessage(e.data, error)) received.push_back(std::move(*m));
      }
    }
  }
  // Flushes at once, so the bytes leave without waiting for the next Pump.
  void Send(const std::vector<std::uint8_t>& bytes, NetChannel channel = NetChannel::Reliable) {
    transport.Send(connection, channel, bytes);
    transport.Flush();
  }
  // The instance id of this peer's own player, once its spawn arrived.
  std::uint32_t OwnPlayer() const {
    // Returns 0 while no such spawn has arrived. That is unambiguous, because the decoder rejects
    // object id 0.
    for (const auto& m : received)
      if (auto* s = std::get_if<SpawnMessage>(&m.message); s && s->isLocalPlayer) return s->netId;
    return 0;
  }
};

class Session : public ::testing::Test {
 protected:
  // The quiet log still records lines for Logged. TearDown turns normal output back on for
  // whatever test runs next.
  void SetUp() override {
    Journal().clear();
    Log::ClearRecent();
    Log::SetQuiet(true);
    port = testsupport::TestPort();
    manager = &nettest::MakeManager(port);
  }
  void TearDown() override { Log::SetQuiet(false); }

  // Frames until `done` holds or `seconds` of wall clock pass.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0,
                std::vector<RawPeer*> peers = {}) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      nettest::RealFrame(engine);
      for (RawPeer* p : peers) p->Pump();
      if (done()) return true;
    }
    return false;
  }
  /// `others` go on being served meanwhile: a join the host's connection guard holds back for a
  /// while must not starve a peer already in until its connection times out.
  void Join(RawPeer& peer, std::vector<RawPeer*> others = {}) {
    ASSERT_TRUE(peer.transport.StartClient("127.0.0.1", static_cast<std::uint16_t>(port)));
    others.push_back(&peer);
    ASSERT_TRUE(RunUntil([&] { return peer.OwnPlayer() != 0; }, 10.0, others));
  }

  Engine engine;
  int port = 0;
  NetworkManager* manager = nullptr;
};

// Does no ownership check, unlike a real client, so a test can name any object and any arguments.
std::vector<std::uint8_t> Command(std::uint32_t netId, std::string_view name,
                                  const std::vector<std::uint8_t>& args) {
  return EncodeCall(MessageKind::Command, {netId, NetworkHash(name), args});
}

}  // namespace

TEST(NetworkHash, CodesDependOnTheNameAlone) {
  // FNV-1a: fixed values, so builds on any machine agree.
  EXPECT_EQ(NetworkHash(""), 2166136261u);
  // Worked through: the start value 0x811C9DC5 XOR 0x61 is 0x811C9DA4, and multiplying that by
  // 16777619, modulo 2^32, gives this result.
  EXPECT_EQ(NetworkHash("a"), 0xE40C292Cu);
  EXPECT_EQ(NetworkHash("CmdSpawnCue"), NetworkHash(std::string("CmdSpawn") + "Cue"));
  EXPECT_NE(NetworkHash("RpcTakeTurn"), NetworkHash("RpcTakeTurm"));
}

// A member names its message: the name is read from the pointer (the class here lives in a
// namespace, as the game's never do), and the arguments must fit the parameters.
static_assert(MemberCallName<&TestPlayer::CmdCount>() == "CmdCount");
static_assert(MemberCallCode<&TestPlayer::RpcShow>() == NetworkHash("RpcShow"));
using Count = NetworkCall<&TestPlayer::RpcCount>;
using Aim = NetworkCall<&TestPlayer::CmdAim>;
using Show = NetworkCall<&TestPlayer::RpcShow>;
static_assert(Count::Accepts<int>() && Count::Accepts<short>());
static_assert(!Count::Accepts<>() && !Count::Accepts<int, int>(), "one argument, no other count");
static_assert(!Count::Accepts<unsigned>() && !Count::Accepts<double>(), "no change of value");
static_assert(!Count::Accepts<std::string>());
static_assert(Aim::Accepts<Vec3, float>() && !Aim::Accepts<Vec3, double>());
static_assert(Show::Accepts<char[3], std::vector<int>, bool>());
static_assert(!Show::Accepts<std::string, std::vector<float>, bool>());

TEST_F(Session, TheHostsOwnClientRunsItsCommandsAtOnceAndHearsItsRemoteCallsNextFrame) {
  ASSERT_TRUE(manager->StartHost());
  NetworkIdentity* local = manager->localPlayer();
  ASSERT_NE(local, nullptr);
  auto* player = local->sceneObject().GetComponent<TestPlayer>();
  EXPECT_TRUE(player->isServer() && player->isClient() && player->isLocalPlayer() &&
              player->hasAuthority());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"player1 start server", "player1 start client",
                                                 "player1 local player"}));

  player->Command<&TestPlayer::CmdSetLabel>(std::string("host"));
  EXPECT_EQ(player->label, "host");
  EXPECT_EQ(Journal().back(), "player1 hook label=host") << "the host's own client sees the hook";
  player->SetScore(3);  // no hook registered: nothing noted
  EXPECT_EQ(Journal().back(), "player1 hook label=host");

  player->Rpc<&TestPlayer::RpcCount>(7);
  player->Rpc<&TestPlayer::RpcCount>(8);
  EXPECT_TRUE(player->counts.empty()) << "remote calls reach the host's client in a later frame";
  nettest::RealFrame(engine);
  EXPECT_EQ(player->counts, (std::vector<int>{7, 8}));

  // A ball's remote call compiles from the player too, but the player's object has no ball.
  player->Rpc<&nettest::TestBall::RpcRoll>();
  EXPECT_TRUE(Logged("RpcRoll is not a call of any component of"));
  nettest::RealFrame(engine);
  EXPECT_EQ(Journal().back(), "player1 hook label=host") << "nothing was delivered";
  EXPECT_TRUE(manager->localClientActive()) << "and the host's own client is still there";
}

TEST_F(Session, ChangedVariablesTravelAsDirtyBitsThenTheChangedValuesInOrder) {
  ASSERT_TRUE(manager->StartHost());
  auto* player = manager->localPlayer()->sceneObject().GetComponent<TestPlayer>();
  // Bits left over from earlier changes would be added to the update and spoil the comparison, so
  // the test starts from none.
  player->ClearAllDirtyBits();
  player->SetScore(300);
  player->SetSpot({1.0f, 2.0f, 3.0f});
  ByteWriter w;
  player->OnSerialize(w, false);
  ByteWriter expected;
  // The mask is 2 | 4 = 6. Label is not marked, so neither its bit nor its text may appear.
  expected.VarUInt(TestPlayer::SCORE_BIT | TestPlayer::SPOT_BIT);
  expected.VarUInt(300);
  expected.Float(1.0f);
  expected.Float(2.0f);
  expected.Float(3.0f);
  EXPECT_EQ(w.Data(), expected.Data());

  ByteWriter all;
  player->OnSerialize(all, true);
  ByteWriter initial;
  // Without a mask the reader depends wholly on the order, which is the order of registration.
  initial.String(player->label);
  initial.VarUInt(300);
  for (float f : {1.0f, 2.0f, 3.0f}) initial.Float(f);
  EXPECT_EQ(all.Data(), initial.Data()) << "the initial state carries every variable, no bits";

  // Serialising has not cleared the marks, so the mask is still 6 from the two setters above.
  player->SetScore(300);
  EXPECT_EQ(player->syncVarDirtyBits(), TestPlayer::SCORE_BIT | TestPlayer::SPOT_BIT)
      << "setting an unchanged value marks nothing new";
}

TEST_F(Session, HostileClientInputEndsThatConnectionAndNoOther) {
  ASSERT_TRUE(manager->StartHost());
  RawPeer honest;
  Join(honest);
  const std::uint32_t hostPlayer = manager->localPlayer()->netId();

  // A command aimed at somebody else's object is refused, and the sender stays.
  ByteWriter count;
  count.VarUInt(1);
  honest.Send(Command(hostPlayer, "CmdCount", count.Data()));
  ASSERT_TRUE(RunUntil([] { return Logged("CmdCount refused"); }, 10.0, {&honest}));
  EXPECT_TRUE(manager->localPlayer()->sceneObject().GetComponent<TestPlayer>()->commands.empty());
  // So is a well-formed message that only a host may send, or one on the wrong channel.
  honest.Send(EncodeAuthority({honest.OwnPlayer(), true}));
  ASSERT_TRUE(
      RunUntil([] { return Logged("authority message from connection 1"); }, 10.0, {&honest}));
  honest.Send(Command(honest.OwnPlayer(), "CmdCount", count.Data()), NetChannel::Unreliable);
  ASSERT_TRUE(
      RunUntil([] { return Logged("command message from connection 1"); }, 10.0, {&honest}));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>(std::uint32_t own)> bytes;
    NetChannel channel;
    const char* logged;
  };
  const Case cases[] = {
      {"empty", [](std::uint32_t) { return std::vector<std::uint8_t>{}; }, NetChannel::Reliable,
       "an empty message"},
      {"unknown kind",
       [](std::uint32_t) {
         return std::vector<std::uint8_t>{99, 1, 2};
       },
       NetChannel::Reliable, "unknown message kind 99"},
      {"truncated command",
       [](std::uint32_t) {
         return std::vector<std::uint8_t>{3, 1, 0x10};
       },
       NetChannel::Reliable, "truncated or malformed command"},
      {"missing object", [](std::uint32_t) { return Command(999, "CmdCount", {1}); },
       NetChannel::Reliable, "object 999, which does not exist"},
      {"unknown code", [](std::uint32_t own) { return Command(own, "CmdNobodyHas", {}); },
       NetChannel::Reliable, "unknown command code"},
      {"non-finite argument",
       [nan](std::uint32_t own) {
         ByteWriter w;
         for (float f : {nan, 0.0f, 0.0f, 1.0f}) w.Float(f);
         return Command(own, "CmdAim", w.Data());
       },
       NetChannel::Reliable, "malformed arguments for CmdAim"},
      {"over-long string",
       [](std::uint32_t own) {
         ByteWriter w;
         w.String(std::string(NetLimits::kMaxStringBytes + 1, 'x'));
         return Command(own, "CmdSetLabel", w.Data());
       },
       NetChannel::Reliable, "malformed arguments for CmdSetLabel"},
      {"bytes after the arguments",
       [](std::uint32_t own) {
         return Command(own, "CmdCount", {1, 0});
       },
       NetChannel::Reliable, "malformed arguments for CmdCount"},
      {"oversized",
       [](std::uint32_t own) {
         return Command(own, "CmdCount", std::vector<std::uint8_t>(NetLimits::kMaxMessageBytes));
       },
       NetChannel::Reliable, "over the limit"},
      {"non-finite transform",
       [nan](std::uint32_t own) {
         ByteWriter w;
         w.U8(static_cast<std::uint8_t>(MessageKind::Transform));
         w.Float(1.0f);
         w.U8(1);
         w.VarUInt(own);
         w.U8(TransformEntry::kPosition);
         for (float f : {0.0f, nan, 0.0f}) w.Float(f);
         return w.Take();
       },
       NetChannel::Unreliable, "not finite"},
      {"relay control on a direct link", [](std::uint32_t) { return std::vector<std::uint8_t>{1}; },
       NetChannel::RelayControl, "relay's channel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearRecent();
    RawPeer hostile;
    Join(hostile, {&honest});
    hostile.Send(c.bytes(hostile.OwnPlayer()), c.channel);
    EXPECT_TRUE(RunUntil([&] { return hostile.ended; }, 10.0, {&hostile, &honest}));
    EXPECT_TRUE(Logged(c.logged)) << (Log::Recent().empty() ? "" : Log::Recent().back());
    EXPECT_FALSE(honest.ended);
  }
  // Every hostile peer's player went with its connection; the honest one's stays.
  EXPECT_TRUE(RunUntil([&] { return manager->spawnedCount() == 2; }, 10.0, {&honest}));
  EXPECT_EQ(manager->connections().size(), 2u);
}

TEST_F(Session, SceneObjectsWaitForTheSessionAndTheManagerOutlivesTheScene) {
  // The ball is built by the scene itself without a template, which is why a scene id has to
  // identify it later.
  engine.SetSceneList({{"Table",
                        [] {
                          SceneObject& o = Engine::Get().CreateObject("SceneBall");
                          o.AddComponent<NetworkIdentity>();
                          o.AddComponent<nettest::TestBall>();
                        }},
                       {"Menu", [] {}}});
  ASSERT_TRUE(engine.LoadSceneNow("Table"));
  SceneObject* ball = nullptr;
  for (auto& o : engine.objects())
    if (o->name == "SceneBall") ball = o.get();
  ASSERT_NE(ball, nullptr);
  nettest::RealFrame(engine);
  EXPECT_FALSE(ball->activeSelf()) << "a networked scene object waits for hosting or joining";
  // Scene ids start at 1, since 0 in a spawn means that the object comes from a template.
  EXPECT_EQ(ball->GetComponent<NetworkIdentity>()->sceneId(), 1u);

  // Hosting is what activates the waiting object and gives it a network id.
  ASSERT_TRUE(manager->StartHost());
  EXPECT_TRUE(ball->activeSelf());
  EXPECT_NE(ball->GetComponent<NetworkIdentity>()->netId(), 0u);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(),
                      "ball" + std::to_string(ball->GetComponent<NetworkIdentity>()->netId()) +
                          " start client"),
            Journal().end());

  // A joining device is told of the scene object by its place in the scene, not a template.
  RawPeer peer;
  Join(peer);
  // Looks for a spawn with scene id 1 and asset id 0: the joining device must find the object in
  // its own scene instead of building one.
  bool toldBySceneId = false;
  for (const auto& m : peer.received)
    if (auto* s = std::get_if<SpawnMessage>(&m.message); s && s->sceneId == 1 && s->assetId == 0)
      toldBySceneId = true;
  EXPECT_TRUE(toldBySceneId);

  // The new scene is empty, yet the manager must remain the same instance and go on hosting.
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  nettest::RealFrame(engine);
  EXPECT_EQ(NetworkManager::Instance(), manager);
  EXPECT_TRUE(manager->serverActive());
  EXPECT_FALSE(peer.ended);
}

TEST_F(Session, HostileHostInputEndsTheClientsSession) {
  // One bare transport serves as the host for every case, while the manager joins it anew each
  // time.
  EnetTransport host;
  ASSERT_TRUE(host.StartServer(static_cast<std::uint16_t>(port), 4));
  ByteWriter state;  // TestPlayer's initial state: label, score, spot
  state.String("x");
  state.VarUInt(1);
  for (int i = 0; i < 3; ++i) state.Float(0.0f);
  // Marks the spawn as the receiver's own player with authority, as a real host does for the
  // client's player.
  auto player = [&](std::uint32_t netId, std::uint32_t asset, std::vector<Bytes> states) {
    return EncodeSpawn({netId, asset, 0, true, true, {0, 0, 0}, {1, 0, 0, 0}, std::move(states)});
  };
  // One state, because the player template has a single networked behaviour. Cases that need an
  // existing object send this first.
  const Bytes good = player(5, NetworkHash("TestPlayer"), {state.Data()});
  struct Case {
    const char* what;
    std::vector<Bytes> messages;
    const char* logged;
  };
  // Most entries spoil one thing. The mask 0x10 lies outside the player's bits 1, 2 and 4, and
  // behaviour 3 is asked of an object whose one behaviour has index 0.
  const Case cases[] = {
      {"unknown template",
       {player(5, NetworkHash("Nothing"), {state.Data()})},
       "unknown template code"},
      {"scene object it lacks",
       {EncodeSpawn({5, 0, 4, false, false, {0, 0, 0}, {1, 0, 0, 0}, {}})},
       "which this scene does not have"},
      {"spawned twice", {good, good}, "a second spawn of object 5"},
      {"behaviour count", {player(5, NetworkHash("TestPlayer"), {})}, "networked behaviours here"},
      {"bad initial state",
       {player(5, NetworkHash("TestPlayer"), {{0xFF}})},
       "malformed initial state"},
      {"call for nothing",
       {EncodeCall(MessageKind::Rpc, {8, NetworkHash("RpcCount"), {1}})},
       "which does not exist"},
      {"unknown call",
       {good, EncodeCall(MessageKind::Rpc, {5, NetworkHash("RpcNone"), {}})},
       "unknown remote call code"},
      {"variable it lacks", {good, EncodeSyncVars({5, 0, {0x10}})}, "malformed variables"},
      {"behaviour it lacks", {good, EncodeSyncVars({5, 3, {0x01}})}, "behaviour 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearRecent();
    // Works only if the previous case has fully ended, which is why each one waits until the
    // manager is inactive.
    ASSERT_TRUE(manager->StartClient());
    int connection = 0;
    bool ended = false;
    // Counts a disconnect only for the current connection, so a late event from the previous case
    // cannot end this one early.
    auto pumpHost = [&] {
      std::vector<TransportEvent> events;
      host.Poll(events, 64);
      for (auto& e : events) {
        if (e.type == TransportEvent::Type::Connected) connection = e.connection;
        if (e.type == TransportEvent::Type::Disconnected && e.connection == connection)
          ended = true;
      }
    };
    // Both ends share this thread, so the condition also polls the host. It waits for both views:
    // the host needs the connection number to send, and the client must consider itself connected.
    ASSERT_TRUE(RunUntil([&] {
      pumpHost();
      return connection != 0 && manager->clientConnected();
    }));
    // Sent together without waiting. The reliable channel keeps their order, so the good spawn is
    // handled before the message that refers to it.
    for (const Bytes& m : c.messages) host.Send(connection, NetChannel::Reliable, m);
    host.Flush();
    // Both ends must agree: the host sees the connection close and the manager has shut its
    // session down.
    EXPECT_TRUE(RunUntil([&] {
      pumpHost();
      return ended && !manager->isNetworkActive();
    }));
    EXPECT_TRUE(Logged(c.logged)) << (Log::Recent().empty() ? "" : Log::Recent().back());
    EXPECT_TRUE(Logged("net: leaving the host"));
  }

  // A well-formed command from the host is only logged: the session goes on.
  Log::ClearRecent();
  ASSERT_TRUE(manager->StartClient());
  int connection = 0;
  ASSERT_TRUE(RunUntil([&] {
    std::vector<TransportEvent> events;
    host.Poll(events, 64);
    for (auto& e : events)
      if (e.type == TransportEvent::Type::Connected) connection = e.connection;
    return connection != 0 && manager->clientConnected();
  }));
  // Spawns object 5 first, so the command that follows has a real target and its direction is the
  // one thing wrong.
  host.Send(connection, NetChannel::Reliable, good);
  host.Send(connection, NetChannel::Reliable,
            EncodeCall(MessageKind::Command, {5, NetworkHash("CmdCount"), {1}}));
  host.Flush();
  // The log line shows that the command was handled before the connection is checked; without it
  // the check could pass too early.
  EXPECT_TRUE(RunUntil([] { return Logged("a command from the host ignored"); }));
  EXPECT_TRUE(manager->clientConnected());
}
