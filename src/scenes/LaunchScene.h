#pragma once

// The scene the game opens with: the services are made and Startup decides where to go.
void BuildLaunchScene();
