#include "screens/PoolSceneManager.h"

#include <utility>

#include "match/PoolManager_Local.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/AudioManager.h"
#include "screens/PopupManager.h"

using namespace engine;

namespace {
// Long enough to read as a deliberate change of screen, short enough not to hold the player up.
constexpr float kFadeSeconds = 0.3f;
// Above every screen's own canvases and pop-ups.
constexpr int kFaderSortingOrder = 1000;

AnimationClip FadeClip(const std::string& name, float from, float to) {
  AnimationClip clip(name);
  clip.unscaledTime = true;  // the fades run while game time is stopped
  clip.Curve("Fader", AnimProperty::ColorAlpha,
             AnimationCurve::EaseInOut(0.0f, from, kFadeSeconds, to));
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

// A screen that is not there is caught before the fade: fading to black and back over the
// same screen would only look like a fault.
bool PoolSceneManager::LoadScene(const std::string& sceneName, std::function<void()> callback) {
  if (!CanLoad(sceneName)) {
    SceneNotReady("Scene '" + sceneName + "'");
    return false;
  }
  if (SceneObject* cover = fader.get()) cover->SetActive(true);
  StartSequence(LoadSceneCo(sceneName, std::move(callback)));
  return true;
}

bool PoolSceneManager::GoToMainMenu() { return LoadScene(mainMenuSceneName); }
bool PoolSceneManager::GoToEditProfile() { return LoadScene(editProfileSceneName); }
bool PoolSceneManager::GoToShop() { return LoadScene(shopSceneName); }

bool PoolSceneManager::StartBotMatch() {
  PoolManager_Local::isAgainstAI = true;
  return LoadScene(localMatchSceneName);
}

bool PoolSceneManager::StartPassNPlayMatch() {
  PoolManager_Local::isAgainstAI = false;
  return LoadScene(localMatchSceneName);
}

bool PoolSceneManager::GoToLanLobby() {
  PoolManager::isOnline = false;
  return LoadScene(lanLobbySceneName);
}

// The match finder is a service of the networked game; it is asked by message so that it can
// answer from whichever object carries it.
bool PoolSceneManager::StartOnlineMatch() {
  PoolManager::isOnline = true;
  return LoadScene(onlineMatchSceneName, [] { engine::SendToAll("StartMatchMaking"); });
}

bool PoolSceneManager::StartLanMatch(std::function<void()> callback) {
  PoolManager::isOnline = false;
  return LoadScene(onlineMatchSceneName, std::move(callback));
}

bool PoolSceneManager::RestartScene() { return LoadScene(SceneManager::ActiveSceneName()); }

bool PoolSceneManager::LoadSceneAt(int buildIndex) {
  if (!CanLoad(buildIndex)) {
    SceneNotReady("Scene at position " + std::to_string(buildIndex));
    return false;
  }
  return SceneManager::LoadScene(buildIndex);
}

bool PoolSceneManager::CanLoad(std::string_view sceneName) {
  return CanLoad(Engine::Get().SceneIndex(sceneName));
}

bool PoolSceneManager::CanLoad(int buildIndex) {
  const std::vector<SceneEntry>& scenes = Engine::Get().sceneList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) &&
         scenes[static_cast<size_t>(buildIndex)].build != nullptr;
}

bool PoolSceneManager::IsChangingScene() const {
  SceneObject* cover = fader.get();
  return cover && cover->activeSelf();
}

void PoolSceneManager::SceneNotReady(const std::string& what) {
  Log::Error(what + " is not in the build; staying in '" + SceneManager::ActiveSceneName() + "'");
  engine::SendToAll(SCENE_NOT_READY);
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup(
      NOT_READY_HEADING, NOT_READY_MESSAGE, "OK", "",
      [] {
        AudioManager::ButtonSound();
        if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
      },
      nullptr, nullptr);
}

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
  // The load happens at the end of this frame. A scene that went from the list meanwhile is
  // reported and this one stays; what was to follow the change does not run.
  const bool loaded = SceneManager::LoadScene(sceneName);
  co_await RealSeconds(PlayFade(fadeOutClip));
  if (SceneObject* cover = fader.get()) cover->SetActive(false);
  Time::timeScale = 1.0f;
  if (loaded && callback) callback();
}
