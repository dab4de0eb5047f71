#pragma once
#include <deque>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkMessages.h"

namespace engine {

/// Moves an object on the devices that do not move it themselves. The device that moves it
/// (the host, or the client holding authority) sends its state a fixed number of times a
/// second while it moves, and a few times more once it stops so that a lost datagram cannot
/// leave it short of where it rests. The others play the states back a little behind the
/// newest one, interpolating between the two around the playback time: between two states
/// with velocities along the curve those velocities describe, otherwise along the line.
///
/// Defaults, chosen for a ball on a phone link with 200 ms round trip and some loss: 15
/// states a second (a full table of 16 rolling balls costs under 48 kbit/s, leaving room on a
/// 64 kbit/s uplink), played back 2.5 intervals (about 170 ms) behind, so one lost datagram
/// never starves the playback. The round trip itself only delays the picture; only jitter and
/// loss decide the playback delay.
class NetworkTransform : public Component {
 public:
  // ---- Set in the template ----
  bool syncPosition = true;
  bool syncRotation = true;
  bool syncVelocity = false;
  float sendRate = 15.0f;  ///< states a second while moving
  float interpolationIntervals = 2.5f;
  float positionThreshold = 0.0002f;  ///< metres of movement that count as moving
  float rotationThreshold = 0.001f;   ///< radians
  int restRepeats = 4;                ///< states sent again after it stopped
  float restResendSeconds = 1.0f;     ///< and then once every this long while it rests (0: never)
  /// Where the velocity comes from (a rigid body) when synced; otherwise from the positions.
  std::function<Vec3()> velocitySource;
  /// Where a received state goes; by default the object's transform.
  std::function<void(const Vec3& position, const Quat& rotation)> apply;

  void OnLateUpdate() override;

  /// A state that arrived, stamped with the sender's clock.
  void AddSnapshot(float senderTime, const TransformEntry& entry);
  std::size_t bufferedSnapshots() const { return buffer_.size(); }
  float interpolationDelay() const { return interpolationIntervals / sendRate; }

 private:
  struct Snapshot {
    float time;
    TransformEntry state;
  };
  enum class Role { None, Sender, Receiver };
  Role CurrentRole() const;
  void Send();
  void Play();
  TransformEntry Sample(float at) const;

  std::deque<Snapshot> buffer_;
  Role role_ = Role::None;
  double nextSend_ = 0.0;
  double playTime_ = 0.0;
  Vec3 lastSentPosition_{0.0f};
  Quat lastSentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 lastPosition_{0.0f};
  double lastPositionTime_ = 0.0;
  double lastSendTime_ = 0.0;
  int repeatsLeft_ = 0;
  bool sentOnce_ = false;
};

}  // namespace engine
