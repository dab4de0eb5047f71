#pragma once
#include <string>

// The scene the game opens with: the services are made and Startup decides where to go.
void BuildLaunchScene();
/// Starts making the launch screen's pictures for a screen of the given size, before the window
/// opens: they are made while the window and its GL context are, not after. Once made they are
/// kept in `pictureFolder` (none when empty) and read from there on the next launches.
void PrefetchLaunchArt(int screenWidth, int screenHeight, const std::string& pictureFolder);
