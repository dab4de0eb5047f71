/*
 * One host and one client run as real processes, and the test follows them only through the lines
 * they print. Each wait also accepts a line that was read earlier, so the order of the checks need
 * not match the order of the output. When both scripts are done, one process is killed and the
 * other must report the loss.
 */
#include <gtest/gtest.h>

#include "NetTestKit.h"
#include "PeerProcess.h"
#include "support/TestPorts.h"

using nettest::PeerProcess;

namespace {

// Runs the whole script between a host and a client process, then kills one of them.
void PlayThenKill(bool killHost) {
  const std::string port = std::to_string(testsupport::TestPort());
  PeerProcess host({NET_PEER, "host", port, "20", "1500"});
  ASSERT_TRUE(host.started());
  ASSERT_TRUE(host.WaitFor("HOSTING", 10)) << host.Transcript();
  // Started only after the host has printed HOSTING, so there is a session to join. A failed
  // ASSERT returns from this function, and the destructors then kill whichever peers are running.
  PeerProcess client({NET_PEER, "join", "127.0.0.1", port, "20", "1500"});
  ASSERT_TRUE(client.WaitFor("JOINING", 10)) << client.Transcript();

  // Spawned on both sides, each its own local player.
  EXPECT_TRUE(host.WaitFor("note player1 local player", 10)) << host.Transcript();
  EXPECT_TRUE(client.WaitFor("note player2 local player", 10)) << client.Transcript();
  EXPECT_TRUE(client.WaitFor("note player1 start client", 10))
      << "the host's player reaches the client";
  EXPECT_TRUE(host.WaitFor("REFUSED net: CmdCount refused", 10)) << host.Transcript();

  EXPECT_TRUE(client.WaitFor("TRANSFORM_CONVERGED", 15)) << client.Transcript();
  EXPECT_TRUE(client.WaitFor("RPCS_IN_ORDER", 15)) << client.Transcript();
  EXPECT_TRUE(host.WaitFor("COMMANDS_IN_ORDER", 15)) << host.Transcript();
  // The label's hook runs on the host (its own client is active) and on the client.
  EXPECT_TRUE(host.WaitFor("note player2 hook label=counted", 10)) << host.Transcript();
  EXPECT_TRUE(client.WaitFor("note player2 hook label=counted", 10)) << client.Transcript();

  // Authority over the ball goes to the client and back. Each move is checked in the output of the
  // side that did not make it, so it must have crossed the network.
  EXPECT_TRUE(client.WaitFor("note ball3 authority on", 10)) << client.Transcript();
  EXPECT_TRUE(host.WaitFor("MOVED_BY_CLIENT", 10)) << host.Transcript();
  EXPECT_TRUE(client.WaitFor("note ball3 authority off", 10)) << client.Transcript();
  EXPECT_TRUE(client.WaitFor("MOVED_BY_HOST", 10)) << client.Transcript();
  EXPECT_TRUE(host.WaitFor("DONE", 10)) << host.Transcript();
  EXPECT_TRUE(client.WaitFor("DONE", 10)) << client.Transcript();

  // SIGKILL gives the process no chance to say goodbye, so the survivor has to notice the loss by
  // itself within ten seconds.
  if (killHost) {
    host.Kill();
    EXPECT_TRUE(client.WaitFor("CLIENT_DISCONNECT", 10)) << client.Transcript();
  } else {
    client.Kill();
    EXPECT_TRUE(host.WaitFor("SERVER_DISCONNECT", 10)) << host.Transcript();
  }
}

}  // namespace

TEST(TwoProcesses, AWholeSessionThenTheClientIsKilled) { PlayThenKill(false); }

TEST(TwoProcesses, AWholeSessionThenTheHostIsKilled) { PlayThenKill(true); }
