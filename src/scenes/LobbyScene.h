#pragma once

class PreGameUI;

// "Lobby_LAN": the games announced on the local network, Host, Join and Back.
void BuildLobbyScene();

// The pre-game screen of the networked match scene, on a canvas of its own above the table:
// the two players' panels, the stakes' coin icons and Back. Built before the match controller,
// which looks the screen up when it is created.
PreGameUI& BuildPreGameScreen();
