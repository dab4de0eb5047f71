#pragma once

// "MainMenu": the main menu with the hub laid over it.
void BuildMainMenuScene();
