/*
 * Judges a table of shots with CheckMove, without a physical match. Each row holds a recorded
 * shot, the groups before it and the balls already gone, then the verdict, messages and groups
 * expected. The parameterised test fills a Turn from the row, puts the rest in a fake table that
 * records what the rules say and change, and compares both after a single call. Two further tests
 * pin the order and uniqueness of Turn's lists and the mapping from ball numbers to groups.
 */
#include "match/CheckMove.h"
#include "match/Turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using B = BallType;
using M = MoveType;

// Longer than the 20 characters a panel shows: the rules speak the full name.
const std::string SHOOTER = "Maximilian Alexander Smith";
// Strings at namespace scope are initialised in the order they are defined, so SHOOTER must stay
// above these, and these above SHOTS, which copies them.
const std::string FOUL_CUE = SHOOTER + " potted the cue ball.";
// The reason for a loss without a foul. It is expected even when the last own ball drops in the
// same shot: pocketing 1 and then 8 still loses as too early.
const std::string EIGHT_EARLY = SHOOTER + " potted the 8-ball too early.";
// Expected second, after the message of the foul itself: pocketing 8 and 0 gives FOUL_CUE and then
// this.
const std::string EIGHT_ON_FOUL = SHOOTER + " potted the 8-ball on a foul.";
const std::string FOUL_BREAK = SHOOTER + " made an illegal break.";
const std::string FOUL_NO_HIT = "Cue ball did not strike another ball.";
const std::string FOUL_NO_RAIL = "No ball hit the rails after initial contact.";

// The rows fill this struct by position, so a field added or moved here shifts the values of every
// row. The fields up to pocketedBefore are the input, the rest is what the rules must answer.
struct Shot {
  const char* name;
  bool isBreak;
  B shooter;
  B waiting;
  // Empty means the cue ball touched nothing. No row lists more than one ball, the first contact.
  std::vector<int> hit;
  // May include 0, the cue ball, which does not count towards the four a break needs: {0, 1, 2, 3}
  // is illegal and {0, 1, 2, 3, 4} is legal.
  std::vector<int> cushioned;
  // In the order the balls dropped, which settles the group when one of each goes down on an open
  // table: {12, 3} gives stripes, {3, 12} gives solids. A 0 is the cue ball.
  std::vector<int> pocketed;
  // Decides the verdict only where groups are set and nothing drops: with this false, a solids
  // shooter hitting 2 fouls, but pocketing 2 scores, and an open table asks for no rail.
  bool railAfterContact;
  std::vector<int> pocketedBefore;  // object balls gone in earlier turns
  M verdict;
  std::vector<std::string> messages;
  // Groups after the verdict. A player whose last ball has gone moves to EIGHT even if the shot
  // was a foul, but a lost match leaves the groups as they were.
  B shooterAfter;
  B waitingAfter;
};

// gtest finds this overload through Shot's namespace and prints the row's name on a failure;
// without it, it would dump the struct's raw bytes.
void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

// The match as the rules see it: two groups, the balls still on the table, the messages.
class FakeTable : public CheckMoveTable {
 public:
  explicit FakeTable(const Shot& shot) : shooter(shot.shooter), waiting(shot.waiting) {
    for (int n = 1; n <= 15; ++n) onTable.push_back(n);
    // A number that is not in the list removes nothing, so the 0 of a pocketed cue ball can be
    // passed along with the object balls.
    auto removeAll = [this](const std::vector<int>& gone) {
      for (int n : gone)
        onTable.erase(std::remove(onTable.begin(), onTable.end(), n), onTable.end());
    };
    // Both lists go before the rules are asked, so RemainingBalls describes the table after the
    // shot. With ALL_SOLIDS_BUT_1 gone earlier and 1 pocketed now, no solid is left and the
    // shooter is due for the 8-ball.
    removeAll(shot.pocketedBefore);
    removeAll(shot.pocketed);
  }

  std::string ShooterName() const override { return SHOOTER; }
  BallType ShooterGroup() const override { return shooter; }
  void SetShooterGroup(BallType group) override { shooter = group; }
  BallType WaitingGroup() const override { return waiting; }
  void SetWaitingGroup(BallType group) override { waiting = group; }
  // Filters the balls still on the table at each call; an empty answer means that the group is
  // cleared.
  std::vector<int> RemainingBalls(BallType group) const override {
    return BallNumbersOfType(onTable, group);
  }
  // Keeps the messages in the order of the calls, since a foul must come before the loss it
  // causes.
  void ShowMsg(const std::string& msg) override { messages.push_back(msg); }
  void PlayFoulSound() override { ++foulSounds; }

  B shooter;
  B waiting;
  std::vector<int> onTable;
  std::vector<std::string> messages;
  // A count and not a flag, so that a sound played twice for one shot fails the test.
  int foulSounds = 0;
};

// Leaves one ball of the group standing, for rows where this very shot pockets it.
const std::vector<int> ALL_SOLIDS_BUT_1 = {2, 3, 4, 5, 6, 7};
const std::vector<int> ALL_STRIPES_BUT_9 = {10, 11, 12, 13, 14, 15};
// Goes with a shooter already on EIGHT, whose own group has to be off the table.
const std::vector<int> ALL_SOLIDS = {1, 2, 3, 4, 5, 6, 7};

// Rows that break two rules at once pin which one is reported. A break that pockets the cue ball
// with no object ball at a cushion gives FOUL_CUE alone, and a break that touches nothing gives
// FOUL_BREAK, not FOUL_NO_HIT. A wrong first contact stays a foul even when an own ball drops.
const Shot SHOTS[] = {
    // --- the break (open table) ---
    {"break driving four object balls to cushions is legal",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {0, 1, 2, 3, 4},
     {},
     true,
     {},
     M::NOT_SCORED,
     {},
     B::UNKNOWN,
     B::UNKNOWN},
    {"break driving three object balls (and the cue ball) to cushions is illegal",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {0, 1, 2, 3},
     {},
     true,
     {},
     M::FOUL,
     {FOUL_BREAK},
     B::UNKNOWN,
     B::UNKNOWN},
    {"break that pockets a ball is legal without cushions and leaves the table open",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {},
     {3},
     false,
     {},
     M::SCORED,
     {},
     B::UNKNOWN,
     B::UNKNOWN},
    {"break pocketing the cue ball reports only that",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {0},
     {0},
     false,
     {},
     M::FOUL,
     {FOUL_CUE},
     B::UNKNOWN,
     B::UNKNOWN},
    {"break touching nothing reports the illegal break first",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {},
     {},
     {},
     false,
     {},
     M::FOUL,
     {FOUL_BREAK},
     B::UNKNOWN,
     B::UNKNOWN},
    {"8-ball on the break loses",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {1, 2, 3, 4},
     {8},
     true,
     {},
     M::LOSS,
     {EIGHT_EARLY},
     B::UNKNOWN,
     B::UNKNOWN},
    {"8-ball and cue ball on the break lose with the cue-ball foul",
     true,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {1, 2, 3, 4},
     {8, 0},
     true,
     {},
     M::LOSS,
     {FOUL_CUE, EIGHT_ON_FOUL},
     B::UNKNOWN,
     B::UNKNOWN},

    // --- open table after the break ---
    {"open table: no contact is a foul",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {},
     {0},
     {},
     false,
     {},
     M::FOUL,
     {FOUL_NO_HIT},
     B::UNKNOWN,
     B::UNKNOWN},
    {"open table: first contact with the 8-ball, nothing pocketed, no rail is no foul",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {8},
     {},
     {},
     false,
     {},
     M::NOT_SCORED,
     {},
     B::UNKNOWN,
     B::UNKNOWN},
    {"open table: the 8-ball pocketed loses",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {8},
     {},
     {8},
     true,
     {},
     M::LOSS,
     {EIGHT_EARLY},
     B::UNKNOWN,
     B::UNKNOWN},
    {"open table: two solids and a stripe give solids",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {9},
     {},
     {9, 1, 2},
     true,
     {},
     M::SCORED,
     {SHOOTER + " takes SOLIDS."},
     B::SOLID,
     B::STRIPED},
    {"open table: two stripes and a solid give stripes",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {},
     {1, 9, 10},
     true,
     {},
     M::SCORED,
     {SHOOTER + " takes STRIPES."},
     B::STRIPED,
     B::SOLID},
    {"open table: one each, the first stripe down decides",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {1},
     {},
     {12, 3},
     true,
     {},
     M::SCORED,
     {SHOOTER + " takes STRIPES."},
     B::STRIPED,
     B::SOLID},
    {"open table: one each, the first solid down decides",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {12},
     {},
     {3, 12},
     true,
     {},
     M::SCORED,
     {SHOOTER + " takes SOLIDS."},
     B::SOLID,
     B::STRIPED},
    {"open table: a foul assigns no group",
     false,
     B::UNKNOWN,
     B::UNKNOWN,
     {2},
     {},
     {2, 0},
     true,
     {},
     M::FOUL,
     {FOUL_CUE},
     B::UNKNOWN,
     B::UNKNOWN},

    // --- groups assigned ---
    {"solids: first contact with a stripe is a foul even when own balls drop",
     false,
     B::SOLID,
     B::STRIPED,
     {9},
     {},
     {1},
     true,
     {},
     M::FOUL,
     {SHOOTER + " failed to hit a SOLID ball."},
     B::SOLID,
     B::STRIPED},
    {"stripes: first contact with a solid",
     false,
     B::STRIPED,
     B::SOLID,
     {1},
     {1},
     {},
     true,
     {},
     M::FOUL,
     {SHOOTER + " failed to hit a STRIPED ball."},
     B::STRIPED,
     B::SOLID},
    {"on the 8: first contact with another ball",
     false,
     B::EIGHT,
     B::STRIPED,
     {9},
     {9},
     {},
     true,
     ALL_SOLIDS,
     M::FOUL,
     {SHOOTER + " failed to hit the EIGHT ball."},
     B::EIGHT,
     B::STRIPED},
    {"group: no contact at all",
     false,
     B::SOLID,
     B::STRIPED,
     {},
     {0},
     {},
     false,
     {},
     M::FOUL,
     {FOUL_NO_HIT},
     B::SOLID,
     B::STRIPED},
    {"group: no rail after contact and nothing pocketed",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {},
     false,
     {},
     M::FOUL,
     {FOUL_NO_RAIL},
     B::SOLID,
     B::STRIPED},
    {"on the 8: no rail after contact",
     false,
     B::EIGHT,
     B::STRIPED,
     {8},
     {},
     {},
     false,
     ALL_SOLIDS,
     M::FOUL,
     {FOUL_NO_RAIL},
     B::EIGHT,
     B::STRIPED},
    {"group: a rail after contact and nothing pocketed passes the table",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {2},
     {},
     true,
     {},
     M::NOT_SCORED,
     {},
     B::SOLID,
     B::STRIPED},
    {"group: a pot needs no rail",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {2},
     false,
     {},
     M::SCORED,
     {},
     B::SOLID,
     B::STRIPED},
    {"group: cue ball pocketed after an own pot",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {2, 0},
     true,
     {},
     M::FOUL,
     {FOUL_CUE},
     B::SOLID,
     B::STRIPED},
    {"group: only the opponent's balls pocketed",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {10},
     true,
     {},
     M::NOT_SCORED,
     {},
     B::SOLID,
     B::STRIPED},
    {"group: pocketing the opponent's last ball promotes the opponent",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {9},
     true,
     ALL_STRIPES_BUT_9,
     M::NOT_SCORED,
     {},
     B::SOLID,
     B::EIGHT},
    {"group: the last own ball promotes the shooter",
     false,
     B::SOLID,
     B::STRIPED,
     {1},
     {},
     {1},
     true,
     ALL_SOLIDS_BUT_1,
     M::SCORED,
     {},
     B::EIGHT,
     B::STRIPED},
    {"group: a foul with the last own ball promotes the shooter though the turn passes",
     false,
     B::SOLID,
     B::STRIPED,
     {9},
     {},
     {1},
     true,
     ALL_SOLIDS_BUT_1,
     M::FOUL,
     {SHOOTER + " failed to hit a SOLID ball."},
     B::EIGHT,
     B::STRIPED},
    {"group: a foul that drops the opponent's last ball promotes the opponent",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {9, 0},
     true,
     ALL_STRIPES_BUT_9,
     M::FOUL,
     {FOUL_CUE},
     B::SOLID,
     B::EIGHT},

    // --- the 8-ball ---
    {"on the 8: clean pot of the 8-ball wins",
     false,
     B::EIGHT,
     B::STRIPED,
     {8},
     {},
     {8},
     false,
     ALL_SOLIDS,
     M::WIN,
     {},
     B::EIGHT,
     B::STRIPED},
    {"on the 8: the 8-ball with the cue ball loses",
     false,
     B::EIGHT,
     B::STRIPED,
     {8},
     {},
     {8, 0},
     true,
     ALL_SOLIDS,
     M::LOSS,
     {FOUL_CUE, EIGHT_ON_FOUL},
     B::EIGHT,
     B::STRIPED},
    {"on the 8: the 8-ball after a wrong first contact loses",
     false,
     B::EIGHT,
     B::STRIPED,
     {10},
     {},
     {8},
     true,
     ALL_SOLIDS,
     M::LOSS,
     {SHOOTER + " failed to hit the EIGHT ball.", EIGHT_ON_FOUL},
     B::EIGHT,
     B::STRIPED},
    {"group: the 8-ball before the group is cleared loses",
     false,
     B::SOLID,
     B::STRIPED,
     {2},
     {},
     {8},
     true,
     {},
     M::LOSS,
     {EIGHT_EARLY},
     B::SOLID,
     B::STRIPED},
    {"group: the last own ball and the 8-ball in one shot lose",
     false,
     B::SOLID,
     B::STRIPED,
     {1},
     {},
     {1, 8},
     true,
     ALL_SOLIDS_BUT_1,
     M::LOSS,
     {EIGHT_EARLY},
     B::SOLID,
     B::STRIPED},
    {"group: the 8-ball with the cue ball loses",
     false,
     B::STRIPED,
     B::SOLID,
     {9},
     {},
     {0, 8},
     true,
     {},
     M::LOSS,
     {FOUL_CUE, EIGHT_ON_FOUL},
     B::STRIPED,
     B::SOLID},
};

class CheckMoveTest : public testing::TestWithParam<Shot> {};

TEST_P(CheckMoveTest, JudgesTheShot) {
  const Shot& shot = GetParam();
  Turn turn({}, shot.isBreak);
  // Turn keeps the order in which balls are added, so the rules meet each list as the row writes
  // it.
  for (int n : shot.hit) turn.AddToBallsHitByCueBall(n);
  for (int n : shot.cushioned) turn.AddToCushionedBalls(n);
  for (int n : shot.pocketed) turn.AddToPocketedBalls(n);
  turn.SetBallsHitRailsAfterContact(shot.railAfterContact);
  FakeTable table(shot);

  EXPECT_EQ(CheckMove(turn, table), shot.verdict);
  // Compares the whole list, so an extra, missing or misplaced message fails.
  EXPECT_EQ(table.messages, shot.messages);
  // The first message is the foul, unless it gives the groups or the reason for a clean loss.
  const bool foul = !shot.messages.empty() &&
                    shot.messages.front().find(" takes ") == std::string::npos &&
                    shot.messages.front() != EIGHT_EARLY;
  // A foul that also loses the match sounds once: FOUL_CUE with EIGHT_ON_FOUL expects 1, while
  // EIGHT_EARLY alone, a group announcement or silence expects 0.
  EXPECT_EQ(table.foulSounds, foul ? 1 : 0);
  // Checked for rows without a change too, which catches a group given or promoted when it should
  // not be.
  EXPECT_EQ(table.shooter, shot.shooterAfter);
  EXPECT_EQ(table.waiting, shot.waitingAfter);
}

INSTANTIATE_TEST_SUITE_P(Rules, CheckMoveTest, testing::ValuesIn(SHOTS),
                         [](const testing::TestParamInfo<Shot>& info) {
                           // gtest accepts only letters, digits and underscores in a test's name
                           // and wants each to be unique, so two rows must not differ in
                           // punctuation alone. "group: a pot needs no rail" becomes
                           // "group__a_pot_needs_no_rail".
                           std::string id;
                           // The cast in the loop matters because isalnum is undefined for a
                           // negative char.
                           for (const char* c = info.param.name; *c; ++c)
                             id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return id;
                         });

TEST(TurnTest, ListsKeepFirstOrderAndIgnoreRepeats) {
  Turn turn({}, false);
  // The second 3 and the second 5 must be dropped without moving the first ones, which leaves 3,
  // 5, 0. The 0 is kept like any other number and is what makes the cue ball count as pocketed.
  for (int n : {3, 5, 3, 0, 5}) {
    turn.AddToBallsHitByCueBall(n);
    turn.AddToCushionedBalls(n);
    turn.AddToPocketedBalls(n);
  }
  const std::vector<int> expected = {3, 5, 0};
  EXPECT_EQ(turn.BallsHitByCueBall(), expected);
  EXPECT_EQ(turn.CushionedBalls(), expected);
  EXPECT_EQ(turn.PocketedBalls(), expected);
  EXPECT_TRUE(turn.IsCueBallPocketed());
  EXPECT_FALSE(turn.IsEightBallPocketed());
  // A turn counts as unjudged until a move type is set, so this check has to come before
  // SetMoveType.
  EXPECT_FALSE(turn.IsJudged());
  turn.SetMoveType(MoveType::FOUL);
  EXPECT_TRUE(turn.IsJudged());
  EXPECT_EQ(turn.GetMoveType(), MoveType::FOUL);
}

TEST(BallTypeTest, NumbersMapToGroups) {
  // Takes both ends of each group, 1 and 7 for solids, 9 and 15 for stripes, and the numbers just
  // outside the set, -1 and 16, which must give UNKNOWN and not the nearest group.
  const struct {
    int number;
    BallType type;
  } cases[] = {{0, B::CUE},     {1, B::SOLID},    {7, B::SOLID},    {8, B::EIGHT},
               {9, B::STRIPED}, {15, B::STRIPED}, {16, B::UNKNOWN}, {-1, B::UNKNOWN}};
  // The number is added to the message because the loop would otherwise not tell which case
  // failed.
  for (const auto& c : cases) EXPECT_EQ(BallTypeOfNumber(c.number), c.type) << c.number;
}

}  // namespace
