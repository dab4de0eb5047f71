// The codes the game's commands and remote calls travel under are the codes of the names they
// were sent by before the messages were named by member, so a build of either kind plays the
// other: each networked component, as built, answers to exactly these names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "network/Ball_Net.h"
#include "network/CueController_Net.h"
#include "network/Player_Net.h"
#include "network/PoolManager_Net.h"
#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkMessages.h"

using engine::MessageKind;

TEST(MessageCodes, EachComponentAnswersToTheNamesItsMessagesWentBy) {
  const PoolManager_Net match;
  const Player_Net player;
  const CueController_Net cue;
  const Ball_Net ball;
  const std::pair<const engine::NetworkBehaviour*, std::vector<std::string>> components[] = {
      {&match,
       {"RpcHidePreGameUI", "RpcTakeTurn", "RpcStopTimer", "RpcShowMsg", "RpcPlayRackSound",
        "RpcPlayFoulSound", "RpcConcludeGame", "RpcConcludeGameDraw"}},
      {&player,
       {"CmdSpawnCue", "CmdSetProfile", "CmdReportReady", "CmdReportTurnEnd", "CmdSetRealTime",
        "RpcDimUI", "RpcUnDimUI", "RpcResetTimer", "RpcUpdateBallImages", "RpcStopTimerSound"}},
      {&cue,
       {"CmdActivate", "CmdDeactivate", "CmdShowSpinMenu", "CmdHideSpinMenu", "CmdSetKnobPosition",
        "CmdHitCueBall", "RpcActivate", "RpcDeactivate", "RpcShowSpinMenu", "RpcHideSpinMenu",
        "RpcSetKnobPosition", "RpcPlayHitSound"}},
      {&ball,
       {"RpcSetLayer", "RpcSetGravity", "RpcSleep", "RpcPlayBallReachedSound",
        "RpcStartCollectorSound", "RpcStopCollectorSound", "RpcPlayBallCollisionSound",
        "RpcPlayRailCollisionSound", "RpcPlayPocketSound"}},
  };
  for (const auto& [component, names] : components)
    for (const std::string& name : names) {
      MessageKind kind = name.starts_with("Cmd") ? MessageKind::Command : MessageKind::Rpc;
      const std::string* registered = component->CallName(kind, engine::NetworkHash(name));
      ASSERT_NE(registered, nullptr) << name << " goes under another code";
      EXPECT_EQ(*registered, name);
    }
}
