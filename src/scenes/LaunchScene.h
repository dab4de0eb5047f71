#pragma once
#include <string>

// The scene the game opens with: the services are made and Startup decides where to go.
void BuildLaunchScene();
/// Starts making the launch screen's pictures for a screen of the given size, before the window
/// opens: they are made while the window and its GL context are, not after (or read from where
/// the art keeps its pictures, see Art::KeepOnDisk).
void PrefetchLaunchArt(int screenWidth, int screenHeight);
