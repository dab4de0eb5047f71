#pragma once
// A pool ball's size and weight, as the impact tests give them to the models.
namespace physicstest {

inline constexpr float kRadius = 0.028575f;
inline constexpr float kMass = 0.17f;

}  // namespace physicstest
