/*
 * Puts a toast strip on a canvas and uses it for the notice about unsaved changes when the
 * component starts.
 */
#include "screens/SaveNotice.h"

#include "platform/prefs/PreferenceStore.h"
#include "screens/Toast.h"

SaveNotice& SaveNotice::Build(engine::SceneObject& canvas) {
  Toast& strip = Toast::Build(canvas);
  SaveNotice& notice = strip.sceneObject().AddComponent<SaveNotice>();
  notice.toast = engine::Ref<Toast>(&strip);
  return notice;
}

void SaveNotice::OnStart() {
  // The strip is tested first, so the one-time notice is not used up without a place to show it.
  if (toast && engine::PreferenceStore::Get().TellReadOnlyOnce())
    toast->ShowToast(Message, Seconds);
}
