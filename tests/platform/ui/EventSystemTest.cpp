/*
 * Sends simulated touches through a small UI and checks which control hears of them, in what order
 * and with what data. Each test creates its boxes inside world.Build and steps once before the
 * first touch, then alternates touches with steps, because events are delivered when a frame runs.
 * A Recorder keeps what arrived, and the tests compare its names and deltas with the expected
 * sequence; the last tests watch a Button instead. A box at offset zero sits at {640, 360}, so
 * touch points are written as sums on that centre.
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

/// A control that writes down every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler,
                 public IBeginDragHandler,
                 public IEndDragHandler {
 public:
  // The values are copied during the call, since the handler gets the event by reference and the
  // log is read only after the frame is over.
  struct Entry {
    std::string what;
    int pointerId;
    Vec2 position;
    Vec2 delta;
  };
  std::vector<Entry> log;
  // Reduces the log to names in order of arrival, so one comparison proves both that the expected
  // events came and that no others did.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Entry& e : log) out.push_back(e.what);
    return out;
  }
  // A "begin" entry stores a delta too but is left out, so the sum can be compared with the
  // finger's whole travel.
  Vec2 DragTotal() const {
    Vec2 sum(0.0f);
    for (const Entry& e : log)
      if (e.what == "drag") sum += e.delta;
    return sum;
  }
  void OnPointerDown(PointerEventData& d) override {
    log.push_back({"down", d.pointerId, d.position, d.delta});
  }
  void OnPointerUp(PointerEventData& d) override {
    log.push_back({"up", d.pointerId, d.position, d.delta});
  }
  void OnPointerClick(PointerEventData& d) override {
    log.push_back({"click", d.pointerId, d.position, d.delta});
  }
  void OnBeginDrag(PointerEventData& d) override {
    log.push_back({"begin", d.pointerId, d.position, d.delta});
  }
  void OnDrag(PointerEventData& d) override {
    log.push_back({"drag", d.pointerId, d.position, d.delta});
  }
  void OnEndDrag(PointerEventData& d) override {
    log.push_back({"end", d.pointerId, d.position, d.delta});
  }
};

using Names = std::vector<std::string>;

// GoogleTest makes a new fixture for each test, so no log, finger or control carries over from one
// test to the next.
class EventSystemTest : public ::testing::Test {
 protected:
  testsupport::World world;
  SceneObject* canvas = nullptr;

  // Anchors the box at its parent's middle, so position is the offset between the two centres. On
  // the canvas, a {200, 200} box at {100, 0} covers x 640 to 840 and y 260 to 460.
  SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    return uikit::MakeBox(world.engine(), parent, name, {0.5f, 0.5f}, position, size);
  }
  void SetUp() override {
    world.Build([&] { canvas = &uikit::MakeCanvas(world.engine()); });
  }
};

TEST_F(EventSystemTest, PressGoesToTheTopMostControlAndItsNearestHandler) {
  Recorder* back = nullptr;
  Recorder* front = nullptr;
  Recorder* onTopCanvas = nullptr;
  SceneObject* frontLabel = nullptr;
  world.Build([&] {
    SceneObject& b = Box(*canvas, "Back", {0, 0}, {400, 400});
    back = &b.AddComponent<Recorder>();
    SceneObject& f = Box(*canvas, "Front", {100, 0}, {200, 200});  // a later sibling draws on top
    front = &f.AddComponent<Recorder>();
    frontLabel = &Box(f, "Label", {0, 0}, {50, 50});  // no handler: its press goes to Front
    // This canvas ranks above the fixture's one. Popup covers x 440 to 540, inside Back's 440 to
    // 840, so the two compete for the tap at x 490.
    SceneObject& top = uikit::MakeCanvas(world.engine(), 5);
    SceneObject& popup = Box(top, "Popup", {-150, 0}, {100, 100});
    onTopCanvas = &popup.AddComponent<Recorder>();
  });
  world.Step();

  world.Tap({640 + 100, 360});  // on Front, over Back
  EXPECT_EQ(front->Names(), (Names{"down", "up", "click"}));
  EXPECT_TRUE(back->log.empty());

  // Label is the graphic under the finger but has no handler, so the events climb to its parent
  // and Front's log grows from three names to six.
  world.Tap(uikit::Centre(*frontLabel));
  EXPECT_EQ(front->Names(), (Names{"down", "up", "click", "down", "up", "click"}));

  world.Tap({640 - 150, 360});  // Back is drawn under the popup of the higher canvas
  EXPECT_EQ(onTopCanvas->Names(), (Names{"down", "up", "click"}));
  EXPECT_TRUE(back->log.empty());

  // The point {460, 510} is inside Back, which reaches up to y 560, but above Popup, which ends at
  // 410, and left of Front, which starts at 640.
  world.Tap({640 - 180, 360 + 150});  // only Back is there
  EXPECT_EQ(back->Names(), (Names{"down", "up", "click"}));
}

TEST_F(EventSystemTest, TouchesPassThroughWhatIsNotARaycastTarget) {
  Recorder* back = nullptr;
  SceneObject* glass = nullptr;
  SceneObject* hidden = nullptr;
  SceneObject* faded = nullptr;
  world.Build([&] {
    back = &Box(*canvas, "Back", {0, 0}, {600, 600}).AddComponent<Recorder>();
    glass = &Box(*canvas, "Glass", {0, 0}, {100, 100});
    glass->GetComponent<Image>()->raycastTarget = false;
    // Each of the three covers carries its own Recorder, so a touch it stopped would show in its
    // log and be missing from Back's.
    glass->AddComponent<Recorder>();
    hidden = &Box(*canvas, "Hidden", {200, 0}, {100, 100});
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    faded = &Box(*canvas, "Faded", {-200, 0}, {100, 100});
    faded->AddComponent<Recorder>();
    faded->AddComponent<CanvasGroup>().blocksRaycasts = false;
  });
  world.Step();
  world.Tap({640, 360});
  world.Tap({640 + 200, 360});
  world.Tap({640 - 200, 360});
  // Three taps of three events each, all on Back, which covers x 340 to 940.
  EXPECT_EQ(back->log.size(), 9u);
  EXPECT_TRUE(glass->GetComponent<Recorder>()->log.empty());
  EXPECT_TRUE(hidden->GetComponent<Recorder>()->log.empty());
  EXPECT_TRUE(faded->GetComponent<Recorder>()->log.empty());
}

TEST_F(EventSystemTest, MaskedChildrenTakeNoTouchesOutsideTheMask) {
  Recorder* item = nullptr;
  world.Build([&] {
    SceneObject& view = Box(*canvas, "View", {0, 0}, {200, 200});
    view.GetComponent<Image>()->raycastTarget = false;
    view.AddComponent<RectMask2D>();
    // Item covers x 690 to 890 and the view ends at 740. The tap at 720 is inside both and counts;
    // the one at 840 is on the item only and must leave no entry.
    item = &Box(view, "Item", {150, 0}, {200, 100}).AddComponent<Recorder>();  // half outside
  });
  world.Step();
  world.Tap({640 + 80, 360});   // inside the view
  world.Tap({640 + 200, 360});  // on the item, but outside the view
  EXPECT_EQ(item->Names(), (Names{"down", "up", "click"}));
}

TEST_F(EventSystemTest, IsPointerOverUiIsAnsweredPerFinger) {
  // A box with no handler added is enough, because the query asks what lies under the finger, not
  // whether a control listens there.
  world.Build([&] { Box(*canvas, "Slider", {-400, 0}, {100, 300}); });
  world.Step();
  EventSystem* es = EventSystem::current();
  ASSERT_NE(es, nullptr);
  world.TouchDown(0, {640 - 400, 360});  // on the slider
  world.TouchDown(1, {900, 500});        // on the table
  world.Step();
  // The slider covers x 190 to 290, so finger 0 at 240 is on it and finger 1 at 900 is not.
  // Pointer 7 never touched the screen, and an unknown id answers false.
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
  EXPECT_FALSE(es->IsPointerOverGameObject(7));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));

  // The answer follows the finger, not where it started.
  world.TouchMove(0, {900, 100});
  world.TouchMove(1, {640 - 400, 300});
  world.Step();
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  EXPECT_TRUE(es->IsPointerOverGameObject(1));

  // In the frame a finger lifts it still answers for where it lifted; after that it is gone.
  world.TouchUp(1, {640 - 400, 300});
  world.Step();
  EXPECT_TRUE(es->IsPointerOverGameObject(1));
  world.Step();
  EXPECT_FALSE(es->IsPointerOverGameObject(1));

  // Without an event system nothing is over the UI.
  es->SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

// Two fingers move at once under ids 3 and 4, so a mix-up between pointers would show as a wrong
// id or a wrong total.
TEST_F(EventSystemTest, DragDeltasFollowTheFingerPerPointer) {
  Recorder* left = nullptr;
  Recorder* right = nullptr;
  world.Build([&] {
    left = &Box(*canvas, "Left", {-300, 0}, {200, 600}).AddComponent<Recorder>();
    right = &Box(*canvas, "Right", {300, 0}, {200, 600}).AddComponent<Recorder>();
  });
  world.Step();
  world.TouchDown(3, {340, 500});
  world.TouchDown(4, {940, 200});
  world.Step();
  // Finger 3 goes down 20 per frame, from y 500 to 400. Finger 4 goes from {940, 200} to {955,
  // 250}.
  for (int i = 1; i <= 5; ++i) {
    world.TouchMove(3, {340, 500 - 20.0f * i});
    world.TouchMove(4, {940 + 3.0f * i, 200 + 10.0f * i});
    world.Step();
  }
  world.Step();                  // a still frame sends no drag
  world.TouchUp(3, {340, 380});  // the last movement arrives with the release
  world.TouchUp(4, {955, 250});
  world.Step();

  // The control that took the press also took the drag, so lifting on it still counts as a click.
  EXPECT_EQ(left->Names(), (Names{"down", "begin", "drag", "drag", "drag", "drag", "drag", "drag",
                                  "up", "click", "end"}));
  for (const auto& e : left->log) EXPECT_EQ(e.pointerId, 3);
  // Index 2 is the first drag, after "down" and "begin". Five moves of -20 and the last one, from
  // 400 to 380 at the release, make -120.
  EXPECT_FLOAT_EQ(left->log[2].delta.y, -20.0f);
  EXPECT_FLOAT_EQ(left->DragTotal().y, -120.0f);
  // Finger 4 lifts where it already was, so the release adds nothing: 5 * 3 = 15 across and 5 * 10
  // = 50 up.
  EXPECT_FLOAT_EQ(right->DragTotal().x, 15.0f);
  EXPECT_FLOAT_EQ(right->DragTotal().y, 50.0f);
  for (const auto& e : right->log) EXPECT_EQ(e.pointerId, 4);
}

// The box ends at x 690 and the finger lifts at 940. The jump is first reported as a drag, then
// "up" and "end" still reach the control that took the press, so it can undo its pressed or
// dragging state.
TEST_F(EventSystemTest, AReleaseOffTheControlIsNoClickButStillAnUp) {
  Recorder* r = nullptr;
  world.Build([&] { r = &Box(*canvas, "Target", {0, 0}, {100, 100}).AddComponent<Recorder>(); });
  world.Step();
  world.TouchDown(0, {640, 360});
  world.Step();
  world.TouchUp(0, {640 + 300, 360});
  world.Step();
  EXPECT_EQ(r->Names(), (Names{"down", "begin", "drag", "up", "end"}));
}

TEST_F(EventSystemTest, ATapWithinOneFrameIsStillAClick) {
  Recorder* r = nullptr;
  world.Build([&] { r = &Box(*canvas, "Target", {0, 0}, {100, 100}).AddComponent<Recorder>(); });
  world.Step();
  world.TouchDown(0, {640, 360});
  world.TouchUp(0, {640, 360});
  world.Step();
  EXPECT_EQ(r->Names(), (Names{"down"})) << "the press is the frame's, the release the next's";
  world.Step();
  EXPECT_EQ(r->Names(), (Names{"down", "up", "click"}));
}

// The same id lifts and lands between two frames. The first press is closed by an "up" before the
// second "down", which keeps the two paired, but it earns no click; only the second press,
// released in a later frame, does.
TEST_F(EventSystemTest, AFingerThatLandsAgainBeforeTheNextFrameEndsItsFirstPress) {
  Recorder* r = nullptr;
  world.Build([&] { r = &Box(*canvas, "Target", {0, 0}, {100, 100}).AddComponent<Recorder>(); });
  world.Step();
  world.TouchDown(0, {640, 360});
  world.Step();
  world.TouchUp(0, {640, 360});
  world.TouchDown(0, {650, 360});
  world.Step();
  world.TouchUp(0, {650, 360});
  world.Step();
  EXPECT_EQ(r->Names(), (Names{"down", "up", "down", "up", "click"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractableAndTintsWhilePressed) {
  Button* button = nullptr;
  int clicks = 0;
  world.Build([&] {
    SceneObject& b = Box(*canvas, "Button", {0, 0}, {200, 80});
    button = &b.AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
  });
  world.Step();
  Image* graphic = button->sceneObject().GetComponent<Image>();
  world.TouchDown(0, {640, 360});
  world.Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(graphic->tint, button->colors.pressedColor);
  EXPECT_EQ(graphic->color, Color::White());  // the tint never overwrites the image's own colour
  world.TouchMove(0, {640 + 300, 360});       // slides off: no longer shown pressed
  world.Step();
  EXPECT_FALSE(button->isPressed());
  world.TouchMove(0, {640, 360});
  world.Step();
  EXPECT_TRUE(button->isPressed());
  world.TouchUp(0, {640, 360});
  world.Step();
  // Sliding off and back did not end the press, so the release on the button gives exactly one
  // click.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(graphic->tint, button->colors.normalColor);

  button->interactable = false;
  // The flag is a plain assignment, so a frame has to run before the tint is compared.
  world.Step();
  EXPECT_EQ(graphic->tint, button->colors.disabledColor);
  world.Tap({640, 360});
  EXPECT_EQ(clicks, 1);

  button->interactable = true;
  // The button's own flag is on again, so here the group alone has to hold back the click.
  button->sceneObject().AddComponent<CanvasGroup>().interactable = false;
  world.Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

// The first listener clears the very list it is called from and adds another. The new one has to
// wait for the next click: if it also ran during the first, calls would hold "second" twice.
TEST_F(EventSystemTest, ListenersMayReplaceThemselvesWhileTheClickRuns) {
  Button* button = nullptr;
  std::vector<std::string> calls;
  world.Build([&] { button = &Box(*canvas, "Button", {0, 0}, {200, 80}).AddComponent<Button>(); });
  button->onClick.AddListener([&] {
    calls.push_back("first");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("second"); });
  });
  world.Step();
  world.Tap({640, 360});
  world.Tap({640, 360});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace engine
