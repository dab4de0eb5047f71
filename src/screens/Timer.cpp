/*
 * Finds the image and sound on its own object unless already set, and keeps a flag so repeated
 * start or stop calls do nothing.
 */
#include "screens/Timer.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

void Timer::OnCreate() {
  if (!timerImg) timerImg.Reset(GetComponent<engine::Image>());
  if (!audioSrc) audioSrc.Reset(GetComponent<engine::AudioSource>());
}

void Timer::StartTickSound() {
  if (isPlayingSound) return;
  if (audioSrc) audioSrc->Play();
  isPlayingSound = true;
}

void Timer::StopTickSound() {
  if (!isPlayingSound) return;
  if (audioSrc) audioSrc->Stop();
  isPlayingSound = false;
}
