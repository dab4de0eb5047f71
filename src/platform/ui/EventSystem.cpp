/*
 * Turns each frame's touches into pointer, drag and selection events. An input hook calls Process,
 * which finds the top graphic under each finger and passes it to Press, Move or Release; these
 * keep one PointerState per finger between frames. FindHandler picks the object that receives an
 * event by climbing from the hit, and Send delivers it to that object's components. Handlers may
 * destroy objects or change the selection, so targets are kept in Refs and looked up again between
 * events.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

Ref<EventSystem> g_current;
const RunState::Entry reset{[] { g_current.Reset(); }};

template <class Handler>
bool Handles(const SceneObject& object) {
  // A disabled component does not count, so the search goes on to the parents. The cast is dynamic
  // because the handler interfaces are separate from Component.
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The nearest object, from `hit` up through its parents, with a component handling the event.
template <class Handler>
SceneObject* FindHandler(SceneObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (Handles<Handler>(t->sceneObject())) return &t->sceneObject();
  return nullptr;
}

// Calls `fn` on every live component of `object` that handles the event. Handlers may change
// the tree or destroy things, so the components are held by reference-checked handles.
template <class Handler, class F>
void Send(SceneObject* object, F&& fn) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    // Checked again before each call, since an earlier handler may have destroyed or disabled this
    // component.
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(c));
  }
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object) {
  for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (&t->sceneObject() == ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() { return g_current.get(); }

EventSystem& EventSystem::EnsureExists() {
  if (EventSystem* live = current()) return *live;
  Engine& engine = Engine::Get();
  // An event system may exist without being current, so one is looked for before another is made.
  if (EventSystem* made = engine.FindObjectOfType<EventSystem>(true)) return *made;
  SceneObject& object = engine.CreateObject("EventSystem");
  object.MarkPersistent();
  return object.AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  // The first one enabled stays current; a later one does not take its place.
  if (!g_current) g_current.Reset(this);
  hook_ = Engine::Get().AddHook(Hook::Input, [this] { Process(Input::touches()); });
}

void EventSystem::OnDisable() {
  if (hook_ >= 0) Engine::Get().RemoveHook(hook_);
  hook_ = -1;
  if (g_current.get() == this) g_current.Reset();
  pointers_.clear();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.overUi;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  EventSystem* es = current();
  return es && es->IsPointerOverGameObject(pointerId);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vec2& screenPoint) {
  std::vector<Graphic*> hits;
  std::vector<Canvas*> canvases = Canvas::All();
  // Canvases and their graphics come in drawing order, so both are read backwards to put the
  // topmost hit first.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->Raycast(screenPoint)) hits.push_back(*g);
  }
  return hits;
}

// Gives the same graphic as the first entry of RaycastAll, but stops at the first hit.
Graphic* EventSystem::RaycastTop(const Vec2& screenPoint) {
  std::vector<Canvas*> canvases = Canvas::All();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->Raycast(screenPoint)) return *g;
  }
  return nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  SceneObject* old = selected_.get();
  if (old == object) return;
  // Stored before the deselect event goes out, so a handler that selects something else is not
  // overwritten afterwards.
  selected_.Reset(object);
  Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have picked another selection; honour the latest request.
  if (selected_.get() == object)
    Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process(const std::vector<Touch>& touches) {
  // A finished pointer is kept until the next call, so code running later in the frame of the
  // release can still ask whether the finger was over the UI.
  std::erase_if(pointers_, [](const auto& entry) { return entry.second.finished; });
  // Layout must be current before the raycasts, which would otherwise test rectangles from before
  // recent changes.
  Canvas::ForceUpdateCanvases();
  for (const Touch& touch : touches) {
    // `isNew` is true when the finger has no state from an earlier frame.
    auto [it, isNew] = pointers_.try_emplace(touch.fingerId);
    PointerState& p = it->second;
    Graphic* top = RaycastTop(touch.position);
    SceneObject* hit = top ? &top->sceneObject() : nullptr;
    p.data.pointerId = touch.fingerId;
    p.data.position = touch.position;
    p.data.delta = touch.deltaPosition;
    p.data.pointerCurrentRaycast.Reset(hit);
    p.overUi = hit != nullptr;
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(p, hit);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(p, hit);
        break;
      case TouchPhase::Ended:
        // A finger that landed and lifted within one frame is still a tap.
        if (isNew) Press(p, hit);
        // Delivers the last movement and hover change before the release ends the drag.
        Move(p, hit);
        Release(p, hit, true);
        p.finished = true;
        break;
      case TouchPhase::Canceled:
        // A cancelled touch still sends the up and end-drag events, so controls do not stay held,
        // but no click.
        Release(p, hit, false);
        p.finished = true;
        break;
    }
  }
  // Fingers the input no longer reports (a new scene, a reset) let go without a click.
  for (auto& [id, p] : pointers_) {
    // If fingers 0 and 1 have state and only 0 is reported, 1 is released here.
    bool reported = std::any_of(touches.begin(), touches.end(),
                                [id = id](const Touch& t) { return t.fingerId == id; });
    if (!reported && !p.finished) {
      Release(p, nullptr, false);
      p.finished = true;
      p.overUi = false;
    }
  }
}

void EventSystem::Press(PointerState& p, SceneObject* hit) {
  // A finger that lifted and landed again between two frames: the old press ends first.
  if (p.pressed) Release(p, nullptr, false);
  PointerEventData& data = p.data;
  data.pressPosition = data.position;
  // Reset for each press; a handler of the potential-drag event below can turn it on.
  data.useDragThreshold = false;
  data.dragging = false;
  p.pressed = true;
  p.eligibleForClick = true;

  // With nothing selectable under the finger this passes null, so a press elsewhere clears the
  // selection.
  SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
  Hover(p, hit);

  SceneObject* press = FindHandler<IPointerDownHandler>(hit);
  // Lets a control that handles only clicks be pressed, as a click needs a press target.
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  data.pointerPress.Reset(press);
  // Looked up apart from the press target: a finger on a button inside a draggable list presses
  // the button and may drag the list.
  SceneObject* drag = FindHandler<IDragHandler>(hit);
  data.pointerDrag.Reset(drag);
  Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Read back from the Ref, because the pointer-down handlers may have destroyed the drag target.
  Send<IInitializePotentialDragHandler>(
      data.pointerDrag.get(),
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Updates the hover, then starts or continues a drag. Without a press or a drag target, hover is
// all that changes.
void EventSystem::Move(PointerState& p, SceneObject* hit) {
  PointerEventData& data = p.data;
  Hover(p, hit);
  if (!p.pressed) return;
  SceneObject* drag = data.pointerDrag.get();
  if (!drag) return;
  bool moved = data.delta != Vec2(0.0f);
  if (!data.dragging) {
    // A `dragThreshold` of 10 stays 10 pixels up to 96 dpi and becomes 20 at 192 dpi, about the
    // same distance on the glass.
    float threshold = dragThreshold * std::max(1.0f, Screen::dpi / 96.0f);
    // The distance is measured from where the press began, so a slow drag adds up over several
    // frames. Without the threshold, the first movement starts the drag.
    bool begin =
        data.useDragThreshold ? Distance(data.position, data.pressPosition) >= threshold : moved;
    if (!begin) return;
    data.dragging = true;
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Once something else drags, the pressed control lets go and will not be clicked.
    SceneObject* press = data.pointerPress.get();
    if (press && press != drag) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      p.eligibleForClick = false;
      // Cleared so that Release does not send a second up event.
      data.pointerPress = nullptr;
    }
  }
  // The frame that begins a drag also sends its movement. The target is read again because a
  // begin-drag handler may have destroyed it.
  if (moved) Send<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: up, click, end of drag, then exit. The state is cleared even when
// nothing was pressed.
void EventSystem::Release(PointerState& p, SceneObject* hit, bool click) {
  PointerEventData& data = p.data;
  if (p.pressed) {
    SceneObject* press = data.pointerPress.get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click needs the release to find the same control as the press: sliding off a button
    // before lifting sends up but no click.
    if (click && p.eligibleForClick && press && FindHandler<IPointerClickHandler>(hit) == press)
      Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
      Send<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  p.pressed = false;
  p.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
  // A lifted finger is over nothing, so the hovered object and its parents get their exit events.
  Hover(p, nullptr);
}

// Moves the hover from one object to another, telling only those whose state changes. Going from
// button A to button B in one panel sends exit to A and enter to B, and nothing to the panel.
void EventSystem::Hover(PointerState& p, SceneObject* hit) {
  SceneObject* old = p.hovered.get();
  if (old == hit) return;
  p.hovered.Reset(hit);
  // Objects that hold both the old and the new target see no change.
  for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
    SceneObject* o = &t->sceneObject();
    // The first object that also holds the new target ends the walk, since its parents hold it
    // too.
    if (IsAncestorOrSelf(o, hit)) break;
    Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  }
  // Enter events go from the target outwards, after the exits are done.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    SceneObject* o = &t->sceneObject();
    if (IsAncestorOrSelf(o, old)) break;
    Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
  }
}

}  // namespace engine
