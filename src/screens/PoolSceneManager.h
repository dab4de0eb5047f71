#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"

namespace engine {
class Animator;
}

// Scene navigation: every change of screen fades to black, loads the scene and fades back,
// with game time stopped meanwhile. It also sets the mode flags the match scenes read.
class PoolSceneManager : public engine::SingletonComponent<PoolSceneManager> {
 public:
  std::string mainMenuSceneName = "MainMenu";
  std::string editProfileSceneName = "EditProfile";
  std::string shopSceneName = "Shop";
  std::string lanLobbySceneName = "Lobby_LAN";
  std::string localMatchSceneName = "Game_Local";
  std::string onlineMatchSceneName = "Game_Net";
  // The full-screen cover, a child of the navigation's own object so that it survives loads.
  engine::Ref<engine::SceneObject> fader;
  std::string fadeInClip = "FadeIn";    // covers the screen
  std::string fadeOutClip = "FadeOut";  // uncovers it
  engine::Ref<engine::Animator> anim;

  // The navigation object: a top-most canvas with a black cover and its two fades.
  static engine::Template Prefab();

  void OnCreate() override;

  void LoadScene(const std::string& sceneName, std::function<void()> callback = nullptr);
  void GoToMainMenu();
  void GoToEditProfile();
  void GoToShop();
  void StartBotMatch();
  void StartPassNPlayMatch();
  void GoToLanLobby();
  void StartOnlineMatch();
  void StartLanMatch(std::function<void()> callback);
  void RestartScene();

 private:
  engine::Sequence LoadSceneCo(std::string sceneName, std::function<void()> callback);
  float PlayFade(const std::string& clip);
};
