/*
 * Builds the shop scene: a top bar, three tab buttons and one page each for cues, table designs
 * and coin packs. The page builders hand their components a template for one row, the object that
 * holds the rows, and a list loaded from data; the components make the rows from these. Presses
 * travel back through Ref handles to methods of the row, page or shop component. While the pages
 * are built, the rectangles that depend on the window's shape are gathered in Pages, and a
 * WindowLayout callback places them anew from their recorded wide layout. So the pages must stand
 * before that callback is set up.
 */
#include "scenes/ShopScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/WindowLayout.h"
#include "players/Meter.h"
#include "screens/BackKeyHandler.h"
#include "profile/IAPManager.h"
#include "screens/CoinBalanceUI.h"
#include "screens/CoinsShopUI.h"
#include "screens/IAPItemUI.h"
#include "screens/CueShopItem.h"
#include "screens/CuesShopUI.h"
#include "screens/Loader.h"
#include "screens/ScreenStyles.h"
#include "screens/ShopUI.h"
#include "screens/TableShopItem.h"
#include "screens/TablesShopUI.h"
#include "screens/VideoCoins.h"

namespace ui = engine::ui;

using namespace engine;

namespace {

using screens::kTopBarHeight;
// Centre line of the tab buttons. They are 62 high, so they reach down to 173 below the canvas
// top, 11 short of where the pages begin at kPageTop.
constexpr float kTabsY = -142.0f;  // from the top
constexpr float kPageTop = 184.0f;
constexpr float kPageWidth = 1200.0f;
constexpr float kCueRowHeight = 150.0f;
constexpr float kTableRowHeight = 84.0f;
// Every stat bar gets this many points, 3 units apart (see StatBar); a change here widens the
// bars, and the cue row has little room left for that.
constexpr int kMeterPoints = 10;
constexpr float kMeterPoint = 12.0f;

// In the order of ShopUI::tabs: the name at index i labels tab number i + 1.
const char* const kTabNames[] = {"CUES", "TABLES", "COINS"};

// What the pages re-arrange on a window of another shape.
struct Pages {
  // The list's outer frame, not the content that its rows hang under.
  Ref<RectTransform> cueList;
  // buyTable and selectTable are the two groups that share one place beside the design's name.
  Ref<RectTransform> tableList, preview, tableName, buyTable, selectTable;
  // products is the scrolling window of the coin store; productRow is its content, which carries
  // the layout group that sets the packs in a row or a grid.
  Ref<RectTransform> products, productRow;
};

// Makes every button of the scene call a method of the component, which is made before them.
template <class T>
std::function<void()> On(T& component, void (T::*fn)()) {
  // The handler keeps a Ref and looks the component up at each press, so a press after the
  // component is gone does nothing.
  Ref<T> self(&component);
  return [self, fn] {
    if (T* c = self.get()) (c->*fn)();
  };
}

// A list that scrolls up and down; its rows are added under the answered content.
SceneObject& VerticalList(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                          float spacing) {
  return ui::VerticalScrollView(parent, name, Vec2(0.5f, 1.0f), position, size, spacing)
      .content->sceneObject();
}

// The pages cover the same area, from kPageTop below the canvas top to its bottom edge, and ShopUI
// picks the one to show by its tab. Positions on a page count from the page's own top: -4 there is
// 188 below the canvas top.
SceneObject& Page(SceneObject& canvas, const std::string& name) {
  SceneObject& page = ui::Fill(canvas, name, 0.0f, 0.0f, 0.0f, kPageTop);
  return page;
}

// Text in a box of its own. `position` is the box's middle, so left-aligned text starts half a
// width before it: the cue's name at x 240 in a box 420 wide starts at 30. The answer is the label
// inside the box; to move the caption, move the label's parent.
Text& Caption(SceneObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
              Vec2 position, Vec2 size, float fontSize, TextAnchor alignment, Color color,
              bool bold = false) {
  SceneObject& o = ui::Element(parent, name, anchor, position, size);
  Text& label = ui::Label(o, "Label", text,
                          {.size = fontSize, .alignment = alignment, .color = color, .bold = bold});
  // Keeps the text on one line, whatever the width of its box.
  label.wrap = false;
  return label;
}

// A coin and an amount, left to right from `position`.
Text& PriceTag(SceneObject& parent, Vec2 anchor, Vec2 position, float height) {
  // All parts scale with `height`. At 32 the tag is 160 wide, the coin 28.8 across with its middle
  // 16 from the left end, and the amount starts at 36.8. The label is answered empty, for the
  // caller's component to fill in.
  SceneObject& tag = ui::Element(parent, "Price", anchor, position, Vec2(height * 5.0f, height));
  SceneObject& coin =
      ui::Element(tag, "Coin", Vec2(0.0f, 0.5f), Vec2(height * 0.5f, 0.0f), Vec2(height * 0.9f));
  ui::Picture(coin, "menu/coin.svg").raycastTarget = false;
  SceneObject& amount = ui::Fill(tag, "Amount", height * 1.15f, 0.0f, 0.0f, 0.0f);
  Text& label = ui::Label(amount, "Label", "",
                          {.size = height * 0.72f,
                           .alignment = TextAnchor::MiddleLeft,
                           .color = screens::kMenuStyle.accent,
                           .bold = true});
  label.wrap = false;
  return label;
}

// Expects a button with a Text on or below it, as ui::CaptionButton makes; there is no check for a
// button that has only a picture.
Text& CaptionOf(Button& button) { return *button.sceneObject().GetComponentInChildren<Text>(); }

// --- the frame: title, balance, tabs, Close ---

void BuildTopBar(SceneObject& canvas, ShopUI& shop) {
  SceneObject& bar = ui::Element(canvas, "TopBar", Vec2(0.5f, 1.0f),
                                 Vec2(0.0f, -kTopBarHeight * 0.5f), Vec2(0.0f, kTopBarHeight));
  auto* rt = bar.GetComponent<RectTransform>();
  // With the anchors on the canvas's left and right edges, the size's x of 0 means no difference
  // from the canvas width, so the bar spans a window of any width.
  rt->anchorMin = Vec2(0.0f, 1.0f);
  rt->anchorMax = Vec2(1.0f, 1.0f);
  ui::Picture(bar, "menu/topbar.svg", true);
  ui::IconButton(bar, "CloseButton", "menu/close.svg", Vec2(0.0f, 0.5f), Vec2(64.0f, 0.0f), 64.0f,
                 On(shop, &ShopUI::CloseBtn_OnClick));
  Caption(bar, "Title", "SHOP", Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 60.0f), 44.0f,
          TextAnchor::MiddleCenter, screens::kMenuStyle.accent, true);

  SceneObject& pill =
      ui::Element(bar, "Coins", Vec2(1.0f, 0.5f), Vec2(-150.0f, 0.0f), Vec2(220.0f, 56.0f));
  ui::Picture(pill, "menu/pill.svg", true);
  SceneObject& coin =
      ui::Element(pill, "CoinIcon", Vec2(0.0f, 0.5f), Vec2(28.0f, 0.0f), Vec2(46.0f));
  ui::Picture(coin, "menu/coin.svg").raycastTarget = false;
  SceneObject& amount =
      ui::Element(pill, "Balance", Vec2(0.5f), Vec2(18.0f, 0.0f), Vec2(140.0f, 40.0f));
  Text& balance = ui::Label(amount, "Label", "0",
                            {.size = 26.0f, .color = screens::kMenuStyle.accent, .bold = true});
  balance.wrap = false;
  // The "0" is only the first text; the label is handed to CoinBalanceUI for the real balance.
  amount.AddComponent<CoinBalanceUI>().balanceTxt = Ref<Text>(&balance);
}

void BuildTabButtons(SceneObject& canvas, ShopUI& shop) {
  // ShopUI gets both pictures and, below, the tabs' images, so that it can mark the open tab. The
  // buttons themselves all start with the dark one.
  shop.tabSpriteActive = Art::Load("menu/button_gold.svg");
  shop.tabSpriteInactive = Art::Load("menu/button_dark.svg");
  Ref<ShopUI> self(&shop);
  for (int i = 0; i < 3; ++i) {
    // Tab numbers count from 1, while the names and tabBtnImages count from 0. Each button's
    // handler copies its own number, so the loop moving on does not change it.
    const int number = i + 1;
    Button& tab =
        ui::CaptionButton(
            canvas, std::string("Tab") + std::to_string(number), kTabNames[i], Vec2(0.5f, 1.0f),
            Vec2(static_cast<float>(i - 1) * 250.0f, kTabsY), Vec2(230.0f, 62.0f),
            [self, number] {
              if (self) self->Tab_OnClick(number);
            },
            screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
            .button;
    // Added in tab order, so that image i belongs to page i of ShopUI::tabs.
    shop.tabBtnImages.emplace_back(tab.GetComponent<Image>());
  }
  // The arrows stand outside the outer tabs: those end 365 from the middle (250 plus half of 230),
  // and an arrow covers 409 to 471.
  ui::IconButton(canvas, "PreviousTab", "menu/arrow_left.svg", Vec2(0.5f, 1.0f),
                 Vec2(-440.0f, kTabsY), 62.0f, On(shop, &ShopUI::PreviousBtn_OnClick));
  ui::IconButton(canvas, "NextTab", "menu/arrow_right.svg", Vec2(0.5f, 1.0f), Vec2(440.0f, kTabsY),
                 62.0f, On(shop, &ShopUI::NextBtn_OnClick));
}

// --- the cue shop ---

Meter& StatBar(SceneObject& row, const std::string& name, const std::string& caption, Vec2 at) {
  // `at` is the caption's left end; the bar follows it.
  Caption(row, name + "Caption", caption, Vec2(0.0f, 0.5f), at + Vec2(40.0f, 0.0f),
          Vec2(80.0f, 24.0f), 17.0f, TextAnchor::MiddleLeft, screens::kMenuStyle.mutedInk, true);
  // Ten points of 12 with nine gaps of 3 make 147. The caption takes 80 from `at`, and the bar
  // runs from 90 to 237, which is why the cue row can put its second column of bars 245 to the
  // right of the first.
  const float width = kMeterPoints * kMeterPoint + (kMeterPoints - 1) * 3.0f;
  SceneObject& bar = ui::Element(row, name, Vec2(0.0f, 0.5f), at + Vec2(90.0f + width * 0.5f, 0.0f),
                                 Vec2(width, kMeterPoint));
  Meter& meter = bar.AddComponent<Meter>();
  meter.pointSpriteEmpty = Art::Load("shop/meter_empty.svg");
  meter.pointSpriteFilled = Art::Load("shop/meter_filled.svg");
  for (int i = 0; i < kMeterPoints; ++i) {
    SceneObject& point =
        ui::Element(bar, "Point" + std::to_string(i), Vec2(0.0f, 0.5f),
                    Vec2(kMeterPoint * 0.5f + static_cast<float>(i) * (kMeterPoint + 3.0f), 0.0f),
                    Vec2(kMeterPoint));
    Image& image = point.AddComponent<Image>();
    image.sprite = meter.pointSpriteEmpty;
    image.raycastTarget = false;
    // Left to right, so index i is the point i places from the left; the meter relies on nothing
    // else to tell the points apart.
    meter.pointImages.emplace_back(&image);
  }
  return meter;
}

// One row: name, the cue itself, the four stat bars, and on the right the price with the buy
// button (or the note that it is owned) above the select button.
Template CueItemPrefab() {
  // The function builds one row each time the template is made into an object, so `self` and the
  // handlers that copy it belong to that row alone.
  return {
      "CueItem", [](SceneObject& row) {
        row.AddComponent<RectTransform>().sizeDelta = Vec2(kPageWidth - 40.0f, kCueRowHeight);
        ui::Picture(row, "menu/card.svg", true).raycastTarget = false;
        CueShopItem& item = row.AddComponent<CueShopItem>();
        Ref<CueShopItem> self(&item);

        item.nameTxt = Ref<Text>(&Caption(row, "Name", "", Vec2(0.0f, 0.5f), Vec2(240.0f, 40.0f),
                                          Vec2(420.0f, 36.0f), 28.0f, TextAnchor::MiddleLeft,
                                          screens::kMenuStyle.ink, true));
        // Same middle and width as the name's box, so the cue lies under its name from x 30 to
        // 450, clear of the stat bars that begin at 470.
        SceneObject& cue =
            ui::Element(row, "Picture", Vec2(0.0f, 0.5f), Vec2(240.0f, -4.0f), Vec2(420.0f, 14.0f));
        Image& picture = cue.AddComponent<Image>();
        picture.raycastTarget = false;
        item.image = Ref<Image>(&picture);

        // Price and Buy hang under one object and the owned note under another, each filling the
        // row, so either group can be shown or hidden whole. They use the same corner, 44 below
        // the row's middle, and would overlap if both showed.
        SceneObject& buy = ui::Fill(row, "BuyOptions");
        item.buyOptions = Ref<SceneObject>(&buy);
        item.priceTxt = Ref<Text>(&PriceTag(buy, Vec2(0.0f, 0.5f), Vec2(130.0f, -44.0f), 32.0f));
        ui::CaptionButton(
            buy, "BuyButton", "BUY", Vec2(1.0f, 0.5f), Vec2(-105.0f, 30.0f), Vec2(180.0f, 54.0f),
            [self] {
              if (self) self->BuyBtn_OnClick();
            },
            screens::kMenuStyle)
            .button;
        SceneObject& bought = ui::Fill(row, "BoughtDetails");
        item.boughtDetails = Ref<SceneObject>(&bought);
        SceneObject& tick =
            ui::Element(bought, "Tick", Vec2(0.0f, 0.5f), Vec2(46.0f, -44.0f), Vec2(30.0f));
        ui::Picture(tick, "shop/tick.svg").raycastTarget = false;
        Caption(bought, "Owned", "OWNED", Vec2(0.0f, 0.5f), Vec2(152.0f, -44.0f),
                Vec2(160.0f, 30.0f), 22.0f, TextAnchor::MiddleLeft, screens::kMenuStyle.mutedInk,
                true);

        // Two columns of two bars. The second column ends at 715 + 237 = 952, and the buttons
        // start at 965 in a row 1160 wide, so a longer bar or a wider button soon makes them
        // collide.
        item.powerMeter = Ref<Meter>(&StatBar(row, "PowerMeter", "POWER", Vec2(470.0f, 26.0f)));
        item.spinMeter = Ref<Meter>(&StatBar(row, "SpinMeter", "SPIN", Vec2(470.0f, -26.0f)));
        item.aimMeter = Ref<Meter>(&StatBar(row, "AimMeter", "AIM", Vec2(715.0f, 26.0f)));
        item.timeMeter = Ref<Meter>(&StatBar(row, "TimeMeter", "TIME", Vec2(715.0f, -26.0f)));

        item.selectSpriteEnabled = Art::Load("menu/button_green.svg");
        item.selectSpriteDisabled = Art::Load("menu/button_dark.svg");
        item.selectedSprite = Art::Load("menu/button_gold.svg");
        // Kept apart from the buy and owned groups, so hiding either leaves this button in place.
        // Its top edge is 12 below the Buy button's lower edge.
        Button& select =
            ui::CaptionButton(
                row, "SelectButton", "SELECT", Vec2(1.0f, 0.5f), Vec2(-105.0f, -36.0f),
                Vec2(180.0f, 54.0f),
                [self] {
                  if (self) self->SelectBtn_OnClick();
                },
                screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
                .button;
        item.selectBtn = Ref<Button>(&select);
        item.selectBtnTxt = Ref<Text>(&CaptionOf(select));
      }};
}

// Used both for building the lists and for cutting their height to whole rows in
// ArrangeForTheWindow; the two must agree, or a list ends in the middle of a row.
constexpr float kCueSpacing = 10.0f;
constexpr float kTableSpacing = 8.0f;

SceneObject& BuildCuesPage(SceneObject& canvas, Pages& pages) {
  SceneObject& page = Page(canvas, "CuesPage");
  SceneObject& holder = VerticalList(page, "CueList", Vec2(0.0f, -4.0f),
                                     Vec2(kPageWidth, 720.0f - kPageTop - 24.0f), kCueSpacing);
  // VerticalList answers the content; the frame that has the list's place and size is the
  // content's parent.
  pages.cueList.Reset(holder.transform().parent()->sceneObject().GetComponent<RectTransform>());
  CuesShopUI& cues = page.AddComponent<CuesShopUI>();
  cues.cueItemPrefab = CueItemPrefab();
  cues.cuesHolder = Ref<SceneObject>(&holder);
  // If no list can be loaded, an empty one takes its place and the page is still built, without
  // cues to sell.
  cues.cuesList = CuesList::Load().value_or(CuesList{});
  return page;
}

// --- the table shop ---

Template TableItemPrefab() {
  return {"TableItem", [](SceneObject& row) {
            row.AddComponent<RectTransform>().sizeDelta = Vec2(320.0f, kTableRowHeight);
            TableShopItem& item = row.AddComponent<TableShopItem>();
            Ref<TableShopItem> self(&item);
            Image& background = ui::Picture(row, "shop/entry.svg", true);
            item.bgImage = Ref<Image>(&background);
            item.bgClrNormal = Color::Hex(0x173a31);
            item.bgClrSelected = Color::Hex(0xc98a1a);
            // The whole row is the button that picks the design; there is no separate one.
            ui::Clickable(row, [self] {
              if (self) self->Item_OnClick();
            });
            SceneObject& thumb = ui::Element(row, "Thumbnail", Vec2(0.0f, 0.5f), Vec2(70.0f, 0.0f),
                                             Vec2(112.0f, 62.0f));
            Image& picture = thumb.AddComponent<Image>();
            // The thumbnail lies on top of the row, so it must let presses through to the row's
            // own handler.
            picture.raycastTarget = false;
            picture.preserveAspect = true;
            item.image = Ref<Image>(&picture);
            item.nameTxt = Ref<Text>(&Caption(row, "Name", "", Vec2(0.0f, 0.5f), Vec2(228.0f, 0.0f),
                                              Vec2(184.0f, 30.0f), 20.0f, TextAnchor::MiddleLeft,
                                              screens::kMenuStyle.ink, true));
          }};
}

SceneObject& BuildTablesPage(SceneObject& canvas, Pages& pages) {
  SceneObject& page = Page(canvas, "TablesPage");
  TablesShopUI& tables = page.AddComponent<TablesShopUI>();
  Ref<TablesShopUI> self(&tables);
  // Height for a window 720 high: 720 - 184 - 24 = 512. The window callback replaces it with a
  // height of whole rows.
  const float height = 720.0f - kPageTop - 24.0f;
  // The list takes the page's left side, from -600 to -260 about the middle; the preview covers
  // -175 to 535, so the two stay 85 apart.
  SceneObject& holder = VerticalList(page, "TableList", Vec2(-kPageWidth * 0.5f + 170.0f, -4.0f),
                                     Vec2(340.0f, height), kTableSpacing);
  pages.tableList.Reset(holder.transform().parent()->sceneObject().GetComponent<RectTransform>());
  tables.tableItemPrefab = TableItemPrefab();
  tables.tablesHolder = Ref<SceneObject>(&holder);
  tables.tablesList = TablesList::Load().value_or(TablesList{});

  // The preview keeps the table's own shape (2.84 m by 1.57 m).
  const float previewX = 180.0f;
  SceneObject& preview = ui::Element(page, "Preview", Vec2(0.5f, 1.0f),
                                     Vec2(previewX, -4.0f - 196.0f), Vec2(710.0f, 392.0f));
  Image& previewImage = preview.AddComponent<Image>();
  previewImage.preserveAspect = true;
  previewImage.raycastTarget = false;
  tables.tablePreviewImage = Ref<Image>(&previewImage);
  pages.preview.Reset(preview.GetComponent<RectTransform>());

  // The line of name, price and buttons has its middle 52 below the preview's lower edge: the
  // preview ends at -396, so the line is at -448.
  const float infoY = -4.0f - 392.0f - 52.0f;
  tables.tableNameTxt = Ref<Text>(
      &Caption(page, "TableName", "", Vec2(0.5f, 1.0f), Vec2(previewX - 200.0f, infoY),
               Vec2(300.0f, 40.0f), 28.0f, TextAnchor::MiddleLeft, screens::kMenuStyle.ink, true));
  // tableNameTxt is the label inside the caption's box. The box is what has the position, so its
  // rectangle is the one to record.
  pages.tableName.Reset(
      tables.tableNameTxt->transform().parent()->sceneObject().GetComponent<RectTransform>());
  SceneObject& buy = ui::Element(page, "BuyOptions", Vec2(0.5f, 1.0f),
                                 Vec2(previewX + 170.0f, infoY), Vec2(360.0f, 60.0f));
  pages.buyTable.Reset(buy.GetComponent<RectTransform>());
  tables.buyOptions = Ref<SceneObject>(&buy);
  tables.priceTxt = Ref<Text>(&PriceTag(buy, Vec2(0.0f, 0.5f), Vec2(70.0f, 0.0f), 34.0f));
  ui::CaptionButton(buy, "BuyButton", "BUY", Vec2(1.0f, 0.5f), Vec2(-100.0f, 0.0f),
                    Vec2(200.0f, 56.0f), On(tables, &TablesShopUI::BuyBtn_OnClick),
                    screens::kMenuStyle)
      .button;

  // Exactly the place and size of BuyOptions, so Select stands where Buy stood once the design is
  // owned.
  SceneObject& bought = ui::Element(page, "BoughtOptions", Vec2(0.5f, 1.0f),
                                    Vec2(previewX + 170.0f, infoY), Vec2(360.0f, 60.0f));
  tables.boughtOptions = Ref<SceneObject>(&bought);
  pages.selectTable.Reset(bought.GetComponent<RectTransform>());
  tables.selectSprite = Art::Load("menu/button_green.svg");
  tables.selectedSprite = Art::Load("menu/button_gold.svg");
  Button& select =
      ui::CaptionButton(
          bought, "SelectButton", "SELECT", Vec2(1.0f, 0.5f), Vec2(-100.0f, 0.0f),
          Vec2(200.0f, 56.0f), On(tables, &TablesShopUI::SelectBtn_OnClick),
          screens::kMenuStyle.WithButton("menu/button_green.svg", screens::kMenuStyle.ink))
          .button;
  tables.selectBtn = Ref<Button>(&select);
  tables.selectBtnTxt = Ref<Text>(&CaptionOf(select));
  return page;
}

// --- the coin store ---

// One product: its picture and the plate under it with the store's price. Six
// products side by side fill the page on the narrowest screen, so none hides off the edge.
constexpr float kProductWidth = 185.0f;
constexpr float kProductSpacing = 18.0f;
// The width is fixed and the height follows: 185 * 260 / 320 = 150.3. With that the picture fills
// its box with no empty bands.
constexpr float kProductPictureHeight = kProductWidth * 260.0f / 320.0f;  // the pictures' shape
// The plate takes the bottom 50 of the extra 70, which leaves a gap of 20 under the picture.
constexpr float kProductHeight = kProductPictureHeight + 70.0f;

Template IAPItemPrefab() {
  return {"ProductItem", [](SceneObject& item) {
            item.AddComponent<RectTransform>().sizeDelta = Vec2(kProductWidth, kProductHeight);
            IAPItemUI& ui = item.AddComponent<IAPItemUI>();
            Ref<IAPItemUI> self(&ui);
            // Unlike the pictures in the other rows, this one keeps taking presses, since it is
            // itself a button.
            SceneObject& picture = ui::Element(item, "BuyButton", Vec2(0.5f, 1.0f),
                                               Vec2(0.0f, -kProductPictureHeight * 0.5f),
                                               Vec2(kProductWidth, kProductPictureHeight));
            Image& image = picture.AddComponent<Image>();
            image.preserveAspect = true;
            ui.image = Ref<Image>(&image);
            ui::Clickable(picture, [self] {
              if (self) self->BuyBtn_OnClick();
            });
            // The price is a button too: the whole item starts the purchase.
            SceneObject& plate = ui::Element(item, "PricePlate", Vec2(0.5f, 0.0f),
                                             Vec2(0.0f, 25.0f), Vec2(160.0f, 50.0f));
            ui::Picture(plate, "menu/button_gold.svg", true);
            ui::Clickable(plate, [self] {
              if (self) self->BuyBtn_OnClick();
            });
            Text& price =
                ui::Label(plate, "Label", "",
                          {.size = 24.0f, .color = screens::kMenuStyle.buttonInk, .bold = true});
            price.wrap = false;
            ui.priceTxt = Ref<Text>(&price);
          }};
}

SceneObject& BuildCoinsPage(SceneObject& canvas, Pages& pages) {
  SceneObject& page = Page(canvas, "CoinsPage");
  Caption(page, "Heading", "TOP UP YOUR COINS", Vec2(0.5f, 1.0f), Vec2(0.0f, -34.0f),
          Vec2(700.0f, 44.0f), 30.0f, TextAnchor::MiddleCenter, screens::kMenuStyle.accent, true);
  // Six packs need 6 * 185 + 5 * 18 = 1200, just the page's width; with more than six the row
  // scrolls.
  ScrollRect& row = ui::HorizontalScrollView(
      page, "Products", Vec2(0.5f, 1.0f), Vec2(0.0f, -150.0f - kProductHeight * 0.5f),
      Vec2(kPageWidth, kProductHeight + 20.0f), kProductSpacing, Color(0.0f, 0.0f, 0.0f, 0.0f));
  CoinsShopUI& coins = page.AddComponent<CoinsShopUI>();
  coins.iapItemPrefab = IAPItemPrefab();
  coins.iapHolder = Ref<SceneObject>(&row.content->sceneObject());
  // The window's frame and its content are recorded separately: the first is moved and scaled, the
  // second is where the layout group is found.
  pages.products.Reset(row.GetComponent<RectTransform>());
  pages.productRow = row.content;
  coins.iapList = InAppProductsList::Load().value_or(InAppProductsList{});

  // The page's video reward is withdrawn (the hub has the free-coins video); it removes itself.
  SceneObject& video =
      ui::Element(page, "WatchVideo", Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f), Vec2(260.0f, 60.0f));
  video.AddComponent<VideoCoins>().coinsToAdd = 200.0f;
  Caption(page, "Note", "Purchases are kept safe: a payment is always credited, exactly once.",
          Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(900.0f, 30.0f), 18.0f, TextAnchor::MiddleCenter,
          screens::kMenuStyle.mutedInk);
  return page;
}

// The lists take the page's height down to whole rows. A window tall enough puts the table
// designs' preview above their list, and shows the coin packs in rows of three, grown to fill
// the page, rather than one row along its top.
void ArrangeForTheWindow(SceneObject& canvas, const Pages& p) {
  using Place = WindowLayout::Place;
  // The callback reaches these by index, 0 to 7, so the order here and the numbers below must
  // change together.
  const Ref<RectTransform> all[] = {p.cueList,  p.tableList,   p.preview,  p.tableName,
                                    p.buyTable, p.selectTable, p.products, p.productRow};
  std::vector<Place> wide;
  // Records the layout as built. Place::Of reads through each Ref, so every field of Pages must be
  // set by now.
  for (const Ref<RectTransform>& r : all) wide.push_back(Place::Of(*r));
  canvas.AddComponent<WindowLayout>().arrange = [all, wide](Vec2 size) {
    // Nothing is moved unless all the rectangles still exist; a half-gone scene is left alone.
    for (const Ref<RectTransform>& r : all)
      if (!r) return;
    // Each call starts from a fresh copy of the wide layout. Without it, growing the preview or
    // moving the list would build on the last result, and a window made low again would keep parts
    // of the tall layout.
    std::vector<Place> place = wide;
    Place& cues = place[0];
    Place& list = place[1];
    Place& preview = place[2];
    Place& name = place[3];
    Place& buy = place[4];
    Place& select = place[5];
    Place& products = place[6];
    const float page = size.y - kPageTop;
    // At a window height of 720 the page is 536 and 508 is on offer. Three cue rows with two gaps
    // need 470, a fourth would need 630. For the tables, five rows need 452 and six 544.
    cues.sizeDelta.y = WindowLayout::WholeRows(page - 28.0f, kCueRowHeight, kCueSpacing);
    list.sizeDelta.y = WindowLayout::WholeRows(page - 28.0f, kTableRowHeight, kTableSpacing);
    // Reached at a window height of 1484. The preview grows to the page's width in its own shape:
    // 392 * 1200 / 710 = 662.5, which puts the line with name and buttons at -718.5.
    if (page >= 1300.0f) {
      const float previewHeight = preview.sizeDelta.y * kPageWidth / preview.sizeDelta.x;
      preview.sizeDelta = Vec2(kPageWidth, previewHeight);
      preview.anchoredPosition = Vec2(0.0f, -4.0f - previewHeight * 0.5f);
      const float infoY = -4.0f - previewHeight - 52.0f;
      name.anchoredPosition = Vec2(-kPageWidth * 0.5f + 160.0f, infoY);
      buy.anchoredPosition = select.anchoredPosition = Vec2(kPageWidth * 0.5f - 180.0f, infoY);
      constexpr float kListScale = 1.5f;
      list.scale = kListScale;
      list.anchoredPosition = Vec2(0.0f, infoY - 60.0f);
      // infoY is negative, so adding it takes off what the preview and its line use. The result is
      // divided by the scale because sizeDelta is measured before scaling: a page of 1300 leaves
      // 497.5, or 331.7 in the list's own units, enough for three rows (268) but not four (360).
      list.sizeDelta.y = WindowLayout::WholeRows((page + infoY - 60.0f - 24.0f) / kListScale,
                                                 kTableRowHeight, kTableSpacing);
    }
    auto* row = all[7]->GetComponent<HorizontalLayoutGroup>();
    // The wrap setting is not part of a Place, so it has to be put back by hand; otherwise a
    // window made low again would keep its rows of three.
    if (row) row->wrapAfter = 0;
    if (size.y >= 1000.0f && row) {
      constexpr int kColumns = 3;
      row->wrapAfter = kColumns;
      // Three columns and two rows, gaps included: 591 by 458.6. This is the size before scaling,
      // and it suits up to six packs; more would have to be scrolled to.
      const Vec2 grid(kColumns * kProductWidth + (kColumns - 1) * kProductSpacing,
                      2.0f * kProductHeight + kProductSpacing);
      const float room = page - 100.0f - 80.0f;  // between the heading and the note
      // The tightest limit wins. A window 1000 high has a page of 816 and room for 636, so the
      // scale is 636 / 458.6 = 1.39. In a higher window the cap of 1.9 takes over, before the
      // page's width (2.03) can.
      const float scale = std::min({1.9f, kPageWidth / grid.x, room / grid.y});
      products.sizeDelta = grid;
      products.scale = scale;
      products.anchoredPosition = Vec2(0.0f, -100.0f - room * 0.5f);  // centred in its room
    }
    for (std::size_t i = 0; i < place.size(); ++i) place[i].ApplyTo(*all[i]);
  };
}

}  // namespace

// Makes the loader, camera and canvas first, then the shop component, since the buttons of the bar
// and the tabs need it to call.
void BuildShopScene() {
  Instantiate(Loader::Prefab());
  ui::ScreenCamera(screens::kMenuStyle);
  SceneObject& canvas = ui::Canvas("ShopCanvas");
  ui::Backdrop(canvas, Art::Load("menu/background.svg"));

  // The purchase manager and the coins page each load the product list by the same call, so both
  // know the same products, or none if it cannot be loaded.
  CreateObject("IAPManager").AddComponent<IAPManager>().iapList =
      InAppProductsList::Load().value_or(InAppProductsList{});
  SceneObject& frame = CreateObject("ShopUI");
  ShopUI& shop = frame.AddComponent<ShopUI>();
  shop.insufficientCoinsHeading = "NOT ENOUGH COINS";
  shop.insufficientCoinsMsg = "You need more coins for this one. Top up in the coin store.";
  // The back key does the same as the Close button in the top bar.
  frame.AddComponent<BackKeyHandler>().Add(On(shop, &ShopUI::CloseBtn_OnClick));

  Pages pages;
  // The order gives the tab numbers: cues 1, tables 2, coins 3. It must match kTabNames, the tab
  // buttons and ShopUI::COINS_TAB.
  shop.tabs.emplace_back(&BuildCuesPage(canvas, pages));
  shop.tabs.emplace_back(&BuildTablesPage(canvas, pages));
  shop.tabs.emplace_back(&BuildCoinsPage(canvas, pages));
  // Must follow the three pages, which fill in `pages`. The callback copies the Refs it needs, so
  // `pages` itself may end with this function.
  ArrangeForTheWindow(canvas, pages);
  BuildTopBar(canvas, shop);
  BuildTabButtons(canvas, shop);
}
