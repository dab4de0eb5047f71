/*
 * Builds menu screens out of small pieces. Element and Filling place an object under a parent,
 * Picture and Label give it something to draw, and Clickable makes it answer a press.
 * CaptionButton, IconButton and ModalPanel are put together from those. The builders return a
 * reference to what they made, so that the caller can go on adding to it. SendToAll and OpenLink
 * are helpers for the finished menus.
 */
#include "screens/MenuKit.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/OpenUrl.h"
#include "screens/UiBuild.h"

using namespace engine;

namespace MenuKit {

SceneObject& MenuCanvas(const std::string& name, int sortingOrder) {
  SceneObject& o = CreateObject(name);
  screens::ui::AddCanvas(o, sortingOrder);
  return o;
}

void MenuCamera() {
  SceneObject& o = CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.AddComponent<Camera>().backgroundColor = Color::Hex(0x0b2a22);
}

SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size) {
  return screens::ui::Box(parent, name, anchor, position, size);
}

SceneObject& Filling(SceneObject& parent, const std::string& name, float left, float bottom,
                     float right, float top) {
  return screens::ui::Fill(parent, name, left, bottom, right, top);
}

Image& Backdrop(SceneObject& canvas, std::shared_ptr<Sprite> sprite) {
  Image& image = Filling(canvas, "Background").AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.coverAspect = true;
  return image;
}

Image& Picture(SceneObject& object, const std::string& art, bool sliced) {
  Image& image = object.AddComponent<Image>();
  image.sprite = Art::Load(art);
  // A sliced picture stretches its middle to fit any box while its borders keep their size, so its
  // proportions are let go. A simple one would be distorted by that and keeps its aspect instead.
  image.type = sliced ? ImageType::Sliced : ImageType::Simple;
  image.preserveAspect = !sliced;
  return image;
}

Text& Label(SceneObject& parent, const std::string& text, float size, TextAnchor alignment,
            Color color, bool bold, float margin) {
  return screens::ui::Label(parent, "Label", text, size, alignment, color, bold, margin);
}

Button& Clickable(SceneObject& object, std::function<void()> onClick) {
  Button& button = object.AddComponent<Button>();
  // Finds only an Image already on the object, so Picture has to come before Clickable, as in the
  // button builders below. Without one, no target graphic is set here.
  if (Image* image = object.GetComponent<Image>()) button.targetGraphic = Ref<Graphic>(image);
  button.onClick.AddListener(std::move(onClick));
  return button;
}

Button& CaptionButton(SceneObject& parent, const std::string& name, const std::string& caption,
                      Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick,
                      const std::string& art, Color captionColor) {
  SceneObject& o = Element(parent, name, anchor, position, size);
  Picture(o, art, true);
  // The caption scales with the button: a height of 100 gives a text size of 42.
  Label(o, caption, size.y * 0.42f, TextAnchor::MiddleCenter, captionColor, true, 6.0f);
  return Clickable(o, std::move(onClick));
}

Button& IconButton(SceneObject& parent, const std::string& name, const std::string& art,
                   Vec2 anchor, Vec2 position, float size, std::function<void()> onClick) {
  SceneObject& o = Element(parent, name, anchor, position, Vec2(size));
  Picture(o, art);
  return Clickable(o, std::move(onClick));
}

// Makes a shade over the whole canvas with a card in its middle, and returns the card, not the
// shade, because the caller's own buttons go on the card. PanelOf leads back from it to the object
// to show or hide.
SceneObject& ModalPanel(SceneObject& canvas, const std::string& name, Vec2 cardSize,
                        const std::string& heading, const std::string& message, bool shown) {
  SceneObject& panel = Filling(canvas, name);
  panel.AddComponent<Image>().color = kShade;  // takes the touches meant for the menu below
  SceneObject& card = Element(panel, "Card", Vec2(0.5f), Vec2(0.0f), cardSize);
  Picture(card, "menu/card.svg", true);
  // Hung from the card's top edge and 60 units narrower than the card: a 560 wide card has a 500
  // wide heading.
  SceneObject& title = Element(card, "Heading", Vec2(0.5f, 1.0f), Vec2(0.0f, -48.0f),
                               Vec2(cardSize.x - 60.0f, 56.0f));
  Label(title, heading, 34.0f, TextAnchor::MiddleCenter, kGold, true);
  // An empty message makes no Message object at all, which leaves the card's middle free for other
  // contents.
  if (!message.empty()) {
    // Insets from the card's left, bottom, right and top edges. On a 600 x 400 card the text gets
    // 600 - 80 = 520 by 400 - 192 = 208 units, clear of the heading above, with 100 units left
    // free below.
    SceneObject& body = Filling(card, "Message", 40.0f, 100.0f, 40.0f, 92.0f);
    Text& text = body.AddComponent<Text>();
    text.text = message;
    text.fontSize = 24.0f;
    text.alignment = TextAnchor::UpperCenter;
    text.color = kInk;
    text.raycastTarget = false;
  }
  panel.SetActive(shown);
  return card;
}

// The card must have a parent, and its direct parent must be the panel, as ModalPanel builds it.
SceneObject& PanelOf(SceneObject& card) { return card.transform().parent()->sceneObject(); }

bool SendToAll(std::string_view message) {
  // Handlers may make or remove objects; walk a snapshot.
  std::vector<Ref<Component>> targets;
  for (const auto& o : Engine::Get().objects())
    if (o->activeInHierarchy() && !o->pendingDestroy())
      for (const auto& c : o->components()) targets.emplace_back(c.get());
  bool answered = false;
  // A component destroyed by an earlier handler gives null here and is passed over. ReceiveMessage
  // stands to the left of the || so that it still runs after another component has answered; the
  // other way round, the first answer would keep the message from the rest.
  for (auto& target : targets)
    if (Component* c = target.get()) answered = c->ReceiveMessage(message) || answered;
  return answered;
}

void OpenLink(const std::string& url) { OpenUrl(url); }

}  // namespace MenuKit
