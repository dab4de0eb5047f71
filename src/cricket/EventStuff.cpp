/*
 * Binds two message names to switching its own object on and off, so they can be triggered by
 * name.
 */
#include "cricket/EventStuff.h"

namespace cricket {

void EventStuff::OnCreate() {
  RegisterMessage("EnableObject", [this] { EnableObject(); });
  RegisterMessage("DisableObject", [this] { DisableObject(); });
}

void EventStuff::EnableObject() { sceneObject().SetActive(true); }
void EventStuff::DisableObject() { sceneObject().SetActive(false); }

}  // namespace cricket
