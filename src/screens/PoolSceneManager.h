#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"

namespace engine {
class Animator;
}

// Scene navigation: every change of screen fades to black, loads the scene and fades back,
// with game time stopped meanwhile. It also sets the mode flags the match scenes read.
//
// A screen that the build does not have yet is reported in the log and the player stays where
// they are, told so by a pop-up; no fade is played for it, and every screen's loading panel is
// asked to go (the SCENE_NOT_READY message). Each operation answers whether the change is under
// way.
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

  // Sent to every live object when a requested screen is not in the build.
  static constexpr const char* SCENE_NOT_READY = "SceneNotReady";
  static constexpr const char* NOT_READY_HEADING = "COMING SOON";
  static constexpr const char* NOT_READY_MESSAGE = "This part of the game is not ready yet.";

  // The navigation object: a top-most canvas with a black cover and its two fades.
  static engine::Template Prefab();

  void OnCreate() override;

  // `callback` runs once the new scene is uncovered; not at all when the scene is not loaded.
  bool LoadScene(const std::string& sceneName, std::function<void()> callback = nullptr);
  bool GoToMainMenu();
  bool GoToEditProfile();
  bool GoToShop();
  bool StartBotMatch();
  bool StartPassNPlayMatch();
  bool GoToLanLobby();
  bool StartOnlineMatch();
  bool StartLanMatch(std::function<void()> callback);
  bool RestartScene();
  // The hub's way in to a scene by its position in the build's list: at once, without a fade.
  bool LoadSceneAt(int buildIndex);

  // Whether the build has this scene, and not only a place kept for it.
  static bool CanLoad(std::string_view sceneName);
  static bool CanLoad(int buildIndex);
  // While a scene change covers the screen.
  bool IsChangingScene() const;

 private:
  engine::Sequence LoadSceneCo(std::string sceneName, std::function<void()> callback);
  float PlayFade(const std::string& clip);
  // Reports a screen that is not there and tells the player; the current scene stays.
  void SceneNotReady(const std::string& what);
};
