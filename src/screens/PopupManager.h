#pragma once

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"
#include "screens/PopupHandler.h"

#include <string>

// The pop-up service every screen uses. The pop-up is made from its template on demand, in
// the scene that is current, and reused while it is up: a second request replaces the texts
// and actions in place, and its buttons keep the visibility and places they had.
class PopupManager : public engine::SingletonComponent<PopupManager> {
 public:
  // Set in the template.
  engine::Template popupPrefab;
  engine::Ref<engine::SceneObject> popup;
  engine::Ref<PopupHandler> popupHandler;

  // The service object, with the game's pop-up as its template.
  static engine::Template Prefab();

  void OnCreate() override;

  // A missing action hides its button. The actions do not close the pop-up: each calls
  // HidePopup itself.
  void ShowPopup(const std::string& heading, const std::string& msg,
                 const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                 PopupAction positiveBtnAction, PopupAction negativeBtnAction,
                 PopupAction closeBtnAction);
  void HidePopup();

 private:
  bool HasLivePopup() const;
};
