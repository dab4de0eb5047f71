#include "screens/Timer.h"

#include "platform/ui/Image.h"

void Timer::OnCreate()
{
    if (!timerImg) timerImg = GetComponent<engine::Image>();
}

void Timer::StartTickSound()
{
    if (isPlayingSound) return;
    isPlayingSound = true;
}

void Timer::StopTickSound()
{
    if (!isPlayingSound) return;
    isPlayingSound = false;
}
