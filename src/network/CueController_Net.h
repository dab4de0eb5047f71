#pragma once

#include "players/CueController.h"

#include <cstdint>
#include <string>

// The cue of a player in a match between two devices. The host makes it for its player and hands
// it to that player's device, which aims with it without delay; what the opponent must see of it
// (shown or hidden, the spin panel and its knob) goes to the host as commands and comes back to
// every device as remote calls. On the opponent's screen it is drawn semi-transparent, guide line
// included. The shot itself goes to the host, which strikes its own cue ball.
//
// The host takes a shot only from the player whose turn it is, once per turn, and holds its force
// and spin to what this cue can give: a figure that is not finite is refused, one beyond the
// cue's strength range or spin is cut back to it.
class CueController_Net : public CueController {
 public:
  static constexpr std::uint32_t CUE_ID_DIRTY_BIT = 2;
  // Side spin reaches the cue's spin; spin about the axis across the shot five times that.
  static constexpr float FOLLOW_SPIN_FACTOR = 5.0f;

  CueController_Net();

  const std::string& cueId() const { return cueId_; }
  void NetworkcueId(const std::string& value) { SetSyncVar(value, cueId_, CUE_ID_DIRTY_BIT); }

  // ---- Overridden virtual operations, in the base's slot order ----
  void OnStart() override;
  void OnUpdate() override;
  void Activate() override;
  void Deactivate() override;
  void OnSliderReleased() override;
  void OnSpinKnobBtnReleased() override;
  void OnSpinKnobDragged() override;
  void OnSpinKnobReleased() override;
  void OnSpinMenuReleased() override;
  void ShowSpinMenu() override;
  void HideSpinMenu() override;
  void SetKnobPosition(engine::Vec2 position) override;
  void HitCueBall(const engine::Vec3& force, const engine::Vec3& angularVelocity) override;
  void PlayHitSound() override;

  // ---- Commands (run on the host) ----
  void CmdActivate();
  void CmdDeactivate();
  void CmdShowSpinMenu();
  void CmdHideSpinMenu();
  void CmdSetKnobPosition(engine::Vec2 position);
  void CmdHitCueBall(engine::Vec3 force, engine::Vec3 angularVelocity);

  // ---- Remote calls ----
  void RpcActivate();
  void RpcDeactivate();
  void RpcShowSpinMenu();
  void RpcHideSpinMenu();
  void RpcSetKnobPosition(engine::Vec2 position);
  void RpcPlayHitSound();

  // The shot as this cue can give it: none when a figure is not finite, otherwise the force's
  // length held to the strength range and the spin to the cue's spin.
  bool LimitShot(engine::Vec3& force, engine::Vec3& angularVelocity) const;

 private:
  std::string cueId_;
};
