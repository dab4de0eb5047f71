#include "platform/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"

namespace engine {

namespace {
constexpr std::size_t kMaxBuffered = 32;
// Playback further than this from where the newest state says it should be jumps there
// (a sender that rested and moves again, or a long stall).
constexpr double kResyncSeconds = 0.5;

float AngleBetween(const Quat& a, const Quat& b) {
  float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return 2.0f * std::acos(d);
}
}  // namespace

NetworkTransform::Role NetworkTransform::CurrentRole() const {
  NetworkIdentity* id = sceneObject().GetComponent<NetworkIdentity>();
  if (!id || id->netId() == 0) return Role::None;
  if (id->isServer()) {
    bool hostMoves = id->connectionToClient() == NetworkConnection::kNone ||
                     id->connectionToClient() == NetworkConnection::kLocal;
    return hostMoves ? Role::Sender : Role::Receiver;
  }
  return id->hasAuthority() ? Role::Sender : Role::Receiver;
}

void NetworkTransform::OnLateUpdate() {
  Role role = CurrentRole();
  if (role != role_) {
    // A change of hands starts from what is on screen now.
    buffer_.clear();
    sentOnce_ = false;
    repeatsLeft_ = 0;
    role_ = role;
  }
  if (role == Role::Sender) Send();
  if (role == Role::Receiver) Play();
}

void NetworkTransform::Send() {
  double now = Time::realtime;
  Vec3 position = transform().position();
  Quat rotation = transform().rotation();
  if (now < nextSend_) return;
  nextSend_ = now + 1.0 / std::max(1.0f, sendRate);
  bool moved = !sentOnce_ || Distance(position, lastSentPosition_) > positionThreshold ||
               AngleBetween(rotation, lastSentRotation_) > rotationThreshold;
  if (moved) {
    repeatsLeft_ = restRepeats;
  } else if (repeatsLeft_ > 0) {
    --repeatsLeft_;
  } else if (restResendSeconds > 0.0f && now >= lastSendTime_ + restResendSeconds) {
    // At rest: now and then once more, so that a link that dropped every repeat (ENet thins out
    // unreliable traffic on a busy link) still ends with the object where it rests.
  } else {
    lastPosition_ = position;
    lastPositionTime_ = now;
    return;
  }
  TransformEntry e;
  NetworkIdentity* id = sceneObject().GetComponent<NetworkIdentity>();
  e.netId = id->netId();
  if (syncPosition) {
    e.parts |= TransformEntry::kPosition;
    e.position = position;
  }
  if (syncRotation) {
    e.parts |= TransformEntry::kRotation;
    e.rotation = rotation;
  }
  if (syncVelocity) {
    e.parts |= TransformEntry::kVelocity;
    if (velocitySource) {
      e.velocity = velocitySource();
    } else if (now > lastPositionTime_ && sentOnce_) {
      e.velocity = (position - lastPosition_) / static_cast<float>(now - lastPositionTime_);
    }
    if (!std::isfinite(e.velocity.x + e.velocity.y + e.velocity.z)) e.velocity = Vec3(0.0f);
    if (!moved) e.velocity = Vec3(0.0f);
  }
  if (e.parts == 0) return;
  lastSentPosition_ = position;
  lastSentRotation_ = rotation;
  lastPosition_ = position;
  lastPositionTime_ = now;
  lastSendTime_ = now;
  sentOnce_ = true;
  if (NetworkManager* manager = NetworkManager::Instance()) manager->QueueTransform(*id, e);
}

void NetworkTransform::AddSnapshot(float senderTime, const TransformEntry& entry) {
  if (!buffer_.empty() && senderTime <= buffer_.back().time) return;  // late or repeated
  bool first = buffer_.empty();
  buffer_.push_back({senderTime, entry});
  while (buffer_.size() > kMaxBuffered) buffer_.pop_front();
  double target = senderTime - interpolationDelay();
  if (first || std::fabs(playTime_ - target) > kResyncSeconds) {
    playTime_ = target;
  } else {
    playTime_ += (target - playTime_) * 0.1;  // follow the sender's clock without jumps
  }
}

TransformEntry NetworkTransform::Sample(float at) const {
  if (at <= buffer_.front().time) return buffer_.front().state;
  for (std::size_t i = 1; i < buffer_.size(); ++i) {
    const Snapshot& a = buffer_[i - 1];
    const Snapshot& b = buffer_[i];
    if (at > b.time) continue;
    // Between two equal states (an object at rest, sent again) it stands exactly there.
    if (a.state.position == b.state.position && a.state.rotation == b.state.rotation)
      return b.state;
    float span = b.time - a.time;
    float t = span > 0.0f ? (at - a.time) / span : 1.0f;
    TransformEntry out = b.state;
    if ((a.state.parts & b.state.parts & TransformEntry::kVelocity) != 0) {
      // Cubic Hermite: passes through both states with their velocities.
      float t2 = t * t, t3 = t2 * t;
      out.position = (2 * t3 - 3 * t2 + 1) * a.state.position +
                     (t3 - 2 * t2 + t) * span * a.state.velocity +
                     (-2 * t3 + 3 * t2) * b.state.position + (t3 - t2) * span * b.state.velocity;
    } else {
      out.position = glm::mix(a.state.position, b.state.position, t);
    }
    out.rotation = glm::slerp(a.state.rotation, b.state.rotation, t);
    return out;
  }
  return buffer_.back().state;  // past the newest: hold it
}

void NetworkTransform::Play() {
  if (buffer_.empty()) return;
  playTime_ += Time::unscaledDeltaTime;
  // Keep what is no longer needed for interpolation from piling up.
  while (buffer_.size() > 2 && buffer_[1].time <= playTime_) buffer_.pop_front();
  TransformEntry s = Sample(static_cast<float>(playTime_));
  Vec3 position = (s.parts & TransformEntry::kPosition) ? s.position : transform().position();
  Quat rotation = (s.parts & TransformEntry::kRotation) ? s.rotation : transform().rotation();
  if (apply) {
    apply(position, rotation);
  } else {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
  }
}

}  // namespace engine
