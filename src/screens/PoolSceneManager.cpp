#include "screens/PoolSceneManager.h"

#include <utility>

#include "match/PoolManager_Local.h"
#include "network/PoolManager_Net.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/MenuKit.h"

using namespace engine;

namespace {
// Long enough to read as a deliberate change of screen, short enough not to hold the player up.
constexpr float kFadeSeconds = 0.3f;
// Above every screen's own canvases and pop-ups.
constexpr int kFaderSortingOrder = 1000;

AnimationClip FadeClip(const std::string& name, float from, float to) {
  AnimationClip clip(name);
  clip.unscaledTime = true;  // the fades run while game time is stopped
  clip.Curve("Fader", AnimProperty::ColorAlpha, AnimationCurve::EaseInOut(0.0f, from, kFadeSeconds, to));
  return clip;
}
}  // namespace

Template PoolSceneManager::Prefab() {
  return {"PoolSceneManager", [](SceneObject& root) {
            root.AddComponent<RectTransform>();
            auto& canvas = root.AddComponent<Canvas>();
            canvas.sortingOrder = kFaderSortingOrder;
            auto& animator = root.AddComponent<Animator>();
            animator.updateMode = AnimatorUpdateMode::UnscaledTime;
            animator.AddClip(FadeClip("FadeIn", 0.0f, 1.0f));
            animator.AddClip(FadeClip("FadeOut", 1.0f, 0.0f));

            // The cover also takes every touch while it is up, so nothing is pressed mid-change.
            SceneObject& cover = CreateObject("Fader", &root);
            cover.AddComponent<RectTransform>().Stretch();
            cover.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.0f);

            auto& nav = root.AddComponent<PoolSceneManager>();
            nav.fader = Ref<SceneObject>(&cover);
          }};
}

void PoolSceneManager::OnCreate() {
  SingletonComponent<PoolSceneManager>::OnCreate();
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  anim = Ref<Animator>(GetComponent<Animator>());
  if (SceneObject* cover = fader.get()) cover->SetActive(false);
}

void PoolSceneManager::LoadScene(const std::string& sceneName, std::function<void()> callback) {
  if (SceneObject* cover = fader.get()) cover->SetActive(true);
  StartSequence(LoadSceneCo(sceneName, std::move(callback)));
}

void PoolSceneManager::GoToMainMenu() { LoadScene(mainMenuSceneName); }
void PoolSceneManager::GoToEditProfile() { LoadScene(editProfileSceneName); }
void PoolSceneManager::GoToShop() { LoadScene(shopSceneName); }

void PoolSceneManager::StartBotMatch() {
  PoolManager_Local::isAgainstAI = true;
  LoadScene(localMatchSceneName);
}

void PoolSceneManager::StartPassNPlayMatch() {
  PoolManager_Local::isAgainstAI = false;
  LoadScene(localMatchSceneName);
}

void PoolSceneManager::GoToLanLobby() {
  PoolManager_Net::isOnline = false;
  LoadScene(lanLobbySceneName);
}

// The match finder is a service of the networked game; it is asked by message so that it can
// answer from whichever object carries it.
void PoolSceneManager::StartOnlineMatch() {
  PoolManager_Net::isOnline = true;
  LoadScene(onlineMatchSceneName, [] { MenuKit::SendToAll("StartMatchMaking"); });
}

void PoolSceneManager::StartLanMatch(std::function<void()> callback) {
  PoolManager_Net::isOnline = false;
  LoadScene(onlineMatchSceneName, std::move(callback));
}

void PoolSceneManager::RestartScene() { LoadScene(SceneManager::ActiveSceneName()); }

// Plays a fade and answers how long it lasts (0 without an animator: the change is then instant).
float PoolSceneManager::PlayFade(const std::string& clip) {
  Animator* animator = anim.get();
  if (!animator) return 0.0f;
  animator->Play(clip);
  return animator->GetClipLength(clip);
}

Sequence PoolSceneManager::LoadSceneCo(std::string sceneName, std::function<void()> callback) {
  Time::timeScale = 0.0f;
  co_await RealSeconds(PlayFade(fadeInClip));
  // The load happens at the end of this frame; an unknown scene is reported and this one stays.
  SceneManager::LoadScene(sceneName);
  co_await RealSeconds(PlayFade(fadeOutClip));
  if (SceneObject* cover = fader.get()) cover->SetActive(false);
  Time::timeScale = 1.0f;
  if (callback) callback();
}
