#pragma once
// The listener: one volume for every sound the game makes (the sound switch sets it).
namespace engine {

class AudioListener {
 public:
  static float volume();
  /// Clamped to 0..1.
  static void SetVolume(float volume);
};

}  // namespace engine
