/*
 * Checks the avatar carousel and the name field of the profile editor on a small canvas built
 * here. The fixture writes a name and an avatar id to the profile, builds the screen over them and
 * runs one step. The tests then put the row at a scroll position from 0 to 1, call the handlers
 * behind the buttons and touches, and step the world until the glide coroutine ends. With five
 * avatars, avatar i rests at i / 4, which is where the expected positions come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NavigationTestKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "screens/ScreenStyles.h"
#include "profile/PlayerInfo.h"
#include "screens/AvatarItem.h"
#include "screens/EditProfileUI.h"

namespace ui = engine::ui;

namespace {

using engine::Vec2;
using testsupport::World;

// Sizes that are powers of two keep every scroll position of the cases exact: five slots of 128
// in a window of 512 leave 4 x 128 to scroll.
constexpr float kSlot = 128.0f;
constexpr float kView = 512.0f;

// The order matters: it puts fox at 0, panda at 0.25, owl at 0.5, tiger at 0.75 and frog at 1, and
// the tests expect these ids at these positions.
AvatarsList FiveAvatars() {
  AvatarsList list;
  const char* ids[] = {"fox", "panda", "owl", "tiger", "frog"};
  for (const char* id : ids) {
    PlayerAvatar a;
    a.avatarId = id;
    a.avatarName = id;
    a.avatarSprite = std::string("avatars/") + id + ".svg";
    list.avatars.push_back(a);
  }
  return list;
}

engine::Template Slot(float width, bool withItem) {
  // The builder captures by value because it runs when the template is instantiated, after this
  // function has returned.
  return {
      withItem ? "Slot" : "End", [width, withItem](engine::SceneObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = Vec2(width, 160.0f);
        if (!withItem) return;
        engine::SceneObject& avatar =
            ui::Element(root, "Avatar", Vec2(0.5f), Vec2(0.0f), Vec2(100.0f));
        AvatarItem& item = avatar.AddComponent<AvatarItem>();
        item.avatarImg.Reset(
            &engine::CreateObject("Picture", &avatar).AddComponent<engine::Image>());
        item.alphaLeft.Reset(&engine::CreateObject("Left", &avatar).AddComponent<engine::Image>());
        item.alphaRight.Reset(
            &engine::CreateObject("Right", &avatar).AddComponent<engine::Image>());
        // On the picture's base size of 100 these limits give 50 for an item off centre and 100
        // for the centred one.
        item.minSize = 0.5f;
        item.maxSize = 1.0f;
      }};
}

// The profile editor over five avatars, with the services it talks to.
class EditProfileUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([this] {
      // The profile is filled before the screen is created, so that the screen opens on these
      // values.
      engine::Instantiate(Loader::Prefab());
      PlayerInfo::Instance()->SetPlayerName(storedName);
      PlayerInfo::Instance()->SetPlayerAvatarId(storedAvatar);
      engine::SceneObject& canvas = ui::Canvas("Canvas");
      engine::ScrollRect& scroll =
          ui::HorizontalScrollView(canvas, "Avatars", Vec2(0.5f), Vec2(0.0f), Vec2(kView, 160.0f));
      // With inertia the row could drift on after a position is set, and the exact comparisons
      // would fail.
      scroll.inertia = false;
      field = &ui::TextInput(canvas, "Name", Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f),
                             Vec2(400.0f, 60.0f), "");
      ui = &engine::CreateObject("EditProfileUI").AddComponent<EditProfileUI>();
      ui->avatarsList = FiveAvatars();
      ui->avatarsScrollRect.Reset(&scroll);
      ui->avatarsHolder = scroll.content;
      ui->avatarItemPrefab = Slot(kSlot, true);
      // Each end is 256 - 64 = 192 wide, so the first and the last avatar can reach the middle of
      // the window. The content is 2 x 192 + 5 x 128 = 1024 wide, which leaves 512 to scroll.
      ui->avatarItemEmptyPrefab = Slot(kView * 0.5f - kSlot * 0.5f, false);
      ui->nameField.Reset(field);
      caption =
          &ui::Label(canvas, "Label", "", {.size = 20.0f, .color = screens::kMenuStyle.accent});
      ui->avatarNameTxt.Reset(caption);
      engine::Ref<EditProfileUI> self(ui);
      scroll.onValueChanged.AddListener([self](Vec2) {
        if (self) self->AvatarsScrollRect_OnValueChanged();
      });
    });
    world.Step();
  }

  // Holds the carousel at `p`, with no glide running.
  void HoldAt(float p) {
    // Touching the row stops a running glide, the opening one included; otherwise the next frames
    // would carry the row away from p.
    ui->AvatarsScrollRect_OnPointerDown();
    ui->SetScrollPosition(p);
  }
  void Settle() {
    // The limit of 600 keeps a glide that never ends from hanging the test; the position checks
    // after it then fail instead.
    world.StepUntil([this] { return !ui->lerpCo.IsRunning(); }, 600);
  }
  // Counts avatars only, from 0 to 4, as the empty ends have no handler. The index is not checked.
  AvatarItem& Item(int i) { return *ui->avatarHandlers[static_cast<size_t>(i)]; }
  Vec2 ItemSize(int i) { return Item(i).rectTransform->sizeDelta; }

  // SetUp reads these two, so a derived fixture has to change them in its constructor.
  std::string storedName = "Ada";
  std::string storedAvatar = "owl";
  World world;
  EditProfileUI* ui = nullptr;
  engine::InputField* field = nullptr;
  engine::Text* caption = nullptr;
};

TEST_F(EditProfileUITest, TheRowHoldsOneItemPerAvatarBetweenTwoEmptyEnds) {
  ASSERT_EQ(ui->avatarHandlers.size(), 5u);
  EXPECT_EQ(ui->avatarsHolder->transform().childCount(), 7);
}

TEST_F(EditProfileUITest, TheClosestAvatarRoundsHalvesToEven) {
  struct Case {
    float p;
    int closest;
  };
  const Case cases[] = {{0.0f, 0},   {0.6f, 2},   {0.625f, 2}, {0.875f, 4},
                        {0.125f, 0}, {0.375f, 2}, {0.3f, 1},   {1.0f, 4}};
  for (const Case& c : cases) {
    HoldAt(c.p);
    EXPECT_EQ(ui->GetClosestAvatar(), c.closest) << c.p;
  }
}

TEST_F(EditProfileUITest, TheScreenOpensGlidingToTheStoredAvatar) {
  // HoldAt is not used first, because it would stop the opening glide that is being tested.
  Settle();
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.5f);  // "owl" is the third of five
  EXPECT_EQ(ui->GetClosestAvatar(), 2);
}

// Under the row the picture is named as a picture: "Player" alone there reads as the player's
// name beside the name field.
TEST_F(EditProfileUITest, TheCaptionNamesTheCentredAvatarAsAnAvatar) {
  Settle();
  EXPECT_EQ(caption->text, "Avatar: owl");
  HoldAt(0.25f);
  ui->UpdateAvatarItems();
  EXPECT_EQ(caption->text, "Avatar: panda");
}

// Avatar 3 rests at 3 / 4 = 0.75. The position is checked after each frame, so a single step
// backwards or past the target fails even if the glide ends in the right place.
TEST_F(EditProfileUITest, AGlideEndsExactlyOnItsAvatarAndNeverOvershoots) {
  HoldAt(0.0f);
  ui->LerpToAvatar(3);
  float last = ui->ScrollPosition();
  int frames = 0;
  while (ui->lerpCo.IsRunning() && frames < 600) {
    world.Step();
    ++frames;
    float p = ui->ScrollPosition();
    EXPECT_GE(p, last);
    EXPECT_LE(p, 0.75f);
    last = p;
  }
  EXPECT_FALSE(ui->lerpCo.IsRunning());
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.75f);
  EXPECT_GT(frames, 5);  // it glides, it does not jump
}

TEST_F(EditProfileUITest, AGlideThatStartsWithinASnapOfItsTargetSnapsAfterOneFrame) {
  HoldAt(0.745f);
  ui->LerpToAvatar(3);
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.745f);  // nothing happens before the frame ends
  world.Step();
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.75f);
  EXPECT_FALSE(ui->lerpCo.IsRunning());
}

// The move starts from the closest avatar and is held within 0 to 4. From 0.5, avatar 2, next
// leads to 3 and so to 0.75; at 1.0 there is no further avatar and the row stays.
TEST_F(EditProfileUITest, NextAndPreviousStopAtTheEnds) {
  struct Case {
    float start;
    bool next;
    float end;
  };
  const Case cases[] = {{1.0f, true, 1.0f},
                        {0.0f, false, 0.0f},
                        {0.5f, true, 0.75f},
                        {0.5f, false, 0.25f},
                        {0.9f, true, 1.0f}};
  for (const Case& c : cases) {
    HoldAt(c.start);
    if (c.next)
      ui->NextAvatarBtn_OnClick();
    else
      ui->PreviousAvatarBtn_OnClick();
    Settle();
    EXPECT_FLOAT_EQ(ui->ScrollPosition(), c.end) << c.start << (c.next ? " next" : " previous");
  }
}

TEST_F(EditProfileUITest, TouchingTheRowStopsTheGlideAndLettingGoSnapsToTheNearest) {
  HoldAt(0.0f);
  ui->LerpToAvatar(4);
  world.Step(3);
  ui->AvatarsScrollRect_OnPointerDown();
  const float held = ui->ScrollPosition();
  // Ten more frames show that the glide has ended and does not resume while the row is held.
  world.Step(10);
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), held);
  // 0.6 x 4 = 2.4, so letting go glides to avatar 2 at 0.5.
  ui->SetScrollPosition(0.6f);
  ui->AvatarsScrollRect_OnPointerUp();
  Settle();
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.5f);
}

// Size and shade follow the distance from the centre in places, capped at one. At 0.375 the centre
// is at place 1.5, so item 1 is half a place to its left: size 100 - 0.5 x 50 = 75 and left shade
// 0.5.
TEST_F(EditProfileUITest, ItemsGrowTowardsTheCentreAndShadeTheFarSide) {
  HoldAt(0.25f);
  ui->UpdateAvatarItems();
  // Item 1 is centred: full size, and its overlays are left as they were.
  Item(1).SetLeftAlpha(0.3f);
  Item(1).SetRightAlpha(0.6f);
  // 0.3 and 0.6 are values the shading would not give a centred item, so an update that wrote to
  // its overlays would show.
  ui->UpdateAvatarItems();
  EXPECT_EQ(ItemSize(1), Vec2(100.0f));
  EXPECT_FLOAT_EQ(Item(1).alphaLeft->color.a, 0.3f);
  EXPECT_FLOAT_EQ(Item(1).alphaRight->color.a, 0.6f);
  // Item 2 lies one place right of the centre: smallest, shaded on its right.
  EXPECT_EQ(ItemSize(2), Vec2(50.0f));
  EXPECT_FLOAT_EQ(Item(2).alphaRight->color.a, 1.0f);
  EXPECT_FLOAT_EQ(Item(2).alphaLeft->color.a, 0.0f);
  // Half a place from the centre: half way in size and shade.
  HoldAt(0.375f);
  ui->UpdateAvatarItems();
  EXPECT_EQ(ItemSize(1), Vec2(75.0f));
  EXPECT_FLOAT_EQ(Item(1).alphaLeft->color.a, 0.5f);
  EXPECT_FLOAT_EQ(Item(1).alphaRight->color.a, 0.0f);

  HoldAt(0.5f);
  ui->UpdateAvatarItems();
  EXPECT_EQ(ItemSize(1), Vec2(50.0f));
  EXPECT_FLOAT_EQ(Item(1).alphaLeft->color.a, 1.0f);
  EXPECT_EQ(ItemSize(4), Vec2(50.0f));  // two places away: smallest too
}

// The name is stored with its outer spaces, and an empty one is stored as empty.
TEST_F(EditProfileUITest, OkStoresExactlyWhatWasTypedAndTheCentredAvatar) {
  for (const std::string& typed : {std::string("  Zoë the Shark "), std::string()}) {
    field->SetText(typed);
    HoldAt(0.875f);  // between the last two: the nearest is the last
    // No frame runs between the two passes, so the second press still finds the screen, although
    // the first has already asked for the menu.
    ui->OkBtn_OnClick();
    EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), typed);
    EXPECT_EQ(PlayerInfo::Instance()->PlayerAvatarId(), "frog");
  }
  EXPECT_TRUE(navtest::ArriveAt(world, "MainMenu"));
}

TEST_F(EditProfileUITest, CancelStoresNothing) {
  field->SetText("Someone Else");
  // Name and row both differ from the stored values, so storing either one would show.
  HoldAt(0.0f);
  ui->CancelBtn_OnClick();
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), "Ada");
  EXPECT_EQ(PlayerInfo::Instance()->PlayerAvatarId(), "owl");
  EXPECT_TRUE(navtest::ArriveAt(world, "MainMenu"));
}

// Opens the same screen with a name over the limit of twenty and an avatar id that none of the
// five has.
class EditProfileUILongName : public EditProfileUITest {
 protected:
  EditProfileUILongName() {
    storedName = "Bartholomew Fitzgerald III";  // 26 characters
    storedAvatar = "not-in-the-catalogue";
  }
};

TEST_F(EditProfileUILongName, ALongNameIsCutToTwentyAndOkWithoutEditingStoresTheCut) {
  EXPECT_EQ(field->text(), "Bartholomew Fitzgera");
  Settle();
  EXPECT_FLOAT_EQ(ui->ScrollPosition(), 0.0f);  // an unknown avatar id gives the first avatar
  // OK stores what the screen shows, so pressing it without an edit replaces both the long name
  // and the unknown id.
  ui->OkBtn_OnClick();
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), "Bartholomew Fitzgera");
  EXPECT_EQ(PlayerInfo::Instance()->PlayerAvatarId(), "fox");
}

}  // namespace
