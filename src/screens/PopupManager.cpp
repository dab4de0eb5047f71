/*
 * Keeps at most one current pop-up and turns each request into calls on its handler. ShowPopup
 * makes the object if none is live, writes the texts, then sets or hides each button before it
 * starts the show clip. HidePopup passes the request on, and the pop-up destroys itself later.
 */
#include "screens/PopupManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

engine::Template PopupManager::Prefab() {
  return {"PopupManager", [](engine::SceneObject& root) {
            root.AddComponent<PopupManager>().popupPrefab = PopupHandler::Prefab();
          }};
}

void PopupManager::OnCreate() {
  SingletonComponent<PopupManager>::OnCreate();
  if (IsRegisteredInstance()) sceneObject().MarkPersistent();
}

// A pop-up that ended its hide animation this frame is still there until the frame ends; it
// counts as gone, or the new message would vanish with it.
bool PopupManager::HasLivePopup() const { return popup && !popup->pendingDestroy(); }

void PopupManager::ShowPopup(const std::string& heading, const std::string& msg,
                             const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                             PopupAction positiveBtnAction, PopupAction negativeBtnAction,
                             PopupAction closeBtnAction) {
  if (!HasLivePopup()) {
    // Both references are replaced together, so the handler belongs to the pop-up that
    // HasLivePopup tests.
    engine::SceneObject& made = engine::Instantiate(popupPrefab);
    popup.Reset(&made);
    popupHandler.Reset(made.GetComponent<PopupHandler>());
  }
  PopupHandler* handler = popupHandler.get();
  if (!handler) return;

  handler->SetHeading(heading);
  handler->SetMessage(msg);
  handler->SetPositiveBtnTxt(positiveBtnTxt);
  handler->SetNegativeBtnTxt(negativeBtnTxt);

  // An empty function counts as no action. With only a positive action, as in the scene
  // navigation's notice, the negative and close buttons are hidden and the positive one moves to
  // the centre.
  if (positiveBtnAction)
    handler->SetPositiveBtnAction(std::move(positiveBtnAction));
  else
    handler->HidePositiveBtn();
  if (negativeBtnAction)
    handler->SetNegativeBtnAction(std::move(negativeBtnAction));
  else
    handler->HideNegativeBtn();
  if (closeBtnAction)
    handler->SetCloseBtnAction(std::move(closeBtnAction));
  else
    handler->HideCloseBtn();

  handler->ShowPopup();
  engine::EventLog::Popup(heading, msg);
}

void PopupManager::HidePopup() {
  if (popupHandler) popupHandler->HidePopup();
}
