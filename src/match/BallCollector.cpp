/*
 * Loops the collector clip on the object's own audio source between a start and a stop; without a
 * source both do nothing.
 */
#include "match/BallCollector.h"

#include "platform/audio/AudioSource.h"

void BallCollector::OnCreate() { audioSrc.Reset(GetComponent<engine::AudioSource>()); }

void BallCollector::StartCollectorSound() {
  if (!audioSrc) return;
  audioSrc->loop = true;
  audioSrc->clip = collectorSound;
  audioSrc->Play();
}

void BallCollector::StopCollectorSound() {
  if (audioSrc) audioSrc->Stop();
}
