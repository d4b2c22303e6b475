// The computer units' decisions: attack what is in reach, approach what is not, prefer a skill
// that reaches several units, rest when hurt and alone, and strike back when hit.
#include "battle/ai_step.h"

#include "battle/turn_order.h"
#include "battle/unit_status.h"
#include "rules_fixture.h"

namespace {

struct AiRules : RulesFixture {
  // Placing a computer unit also makes it the current one, so a later call takes the turn over.
  Unit* Computer(int32_t x, int32_t z, int32_t mode) {
    Unit* u = Fighter(kSideEnemy, x, z);
    u->aiMode = mode;
    u->attackCost = 4;
    gCurrentUnit = u->index;
    return u;
  }
  // Ten filler records of index 0 come first, so the tests' fighters follow them and can be
  // dropped by setting the count back to 10.
  void SetUp() override {
    RulesFixture::SetUp();
    while (gUnits.count < 10) AddUnit(kSideEnemy, 0, 0)->index = 0;
  }
};

// One attack runs through several AiStep calls: the first picks the target, the second pays and
// strikes, and later ones wait, start the counter and return to state 1. The test plays the part
// of the animations between the calls.
TEST_F(AiRules, AUnitBesideAHostileAttacksItAndTheHostileStrikesBack) {
  MakeMap(4, 3);
  Unit* ai = Computer(1, 1, 1);
  Unit* foe = Fighter(kSidePlayer, 2, 1);
  foe->attackCost = 2;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 2);
  EXPECT_EQ(ai->aiMode, 2) << "a unit that finds a target wakes";
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(ai->action, kUnitActionAttack);
  EXPECT_EQ(ai->targetCell[0], 2);
  // 8 AP less the attack cost of 4.
  EXPECT_EQ(ai->ap, 4);
  EXPECT_EQ(gSimEventsHeld, 1u) << "the script hears of it once the attack has played";

  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 3) << "waits while the attack plays";
  // Both the unit's action and gActionRunning are put back to mark the attack as over; until then
  // the state stayed at 3.
  ai->action = kUnitActionStand;
  gActionRunning = 0;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 4) << "the counter starts";
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(foe->action, kUnitActionAttack);
  EXPECT_EQ(foe->targetCell[0], 1);
  // The counter is paid from the foe's own AP, at its own cost of 2.
  EXPECT_EQ(foe->ap, foe->apMax - 2);
  foe->action = kUnitActionStand;
  gActionRunning = 0;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 1);
  EXPECT_EQ(gSimEventsHeld, 0u);
}

TEST_F(AiRules, AUnitApproachesByItsMode) {
  struct Case {
    const char* name;
    int32_t mode, foeX;
    int moves;
    int32_t stopX;
  };
  // With 8 AP, a foe at 5 stops the unit at 4, while one at 11 is out of reach and the walk ends
  // at 7. In mode 1 a distance of 6 is below the AP and wakes the unit; 11 is not.
  const Case cases[] = {
      {"mode 2 always approaches, stopping beside the foe", 2, 5, 1, 4},
      {"mode 2 walks at most its AP", 2, 11, 1, 7},
      {"mode 1 stays while the foe is AP or more away", 1, 11, 0, 0},
      {"mode 1 near enough wakes and approaches", 1, 6, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the fighters of the case before, which would otherwise still be found as targets.
    gUnits.count = 10;
    gAiState = 0;
    MakeMap(12, 1);
    Unit* ai = Computer(0, 0, c.mode);
    ai->ap = ai->apMax = 8;
    ai->hp = ai->hpMax;  // not hurt: no rest
    Fighter(kSidePlayer, c.foeX, 0);
    ASSERT_TRUE(AiStep(ai));
    EXPECT_EQ(ai->action == kUnitActionMove, c.moves);
    if (!c.moves) continue;
    // The route is stored from its end: entry 0 is the cell where the walk stops.
    EXPECT_EQ(ai->route[0][0], c.stopX);
    // Stopping at 4 leaves 3 AP, and stopping at 7 leaves none.
    EXPECT_EQ(ai->ap, 8 - (c.stopX + 1)) << "the route's cells plus one";
    EXPECT_EQ(ai->aiMode, 2);
    EXPECT_EQ(gAiState, 5);
  }
}

TEST_F(AiRules, SkillsThatReachMostUnitsWinAndTooDearOnesAreNotUsed) {
  MakeMap(5, 3);
  Unit* ai = Computer(1, 1, 2);
  Fighter(kSidePlayer, 2, 1);
  Fighter(kSidePlayer, 2, 2);
  ai->sp = 10;
  // An attack skill on an adjacent foe whose area is the whole field.
  const int32_t sweep = AddSkill({{kSkillKind, 1}, {kSkillTargetShape, 1}, {kSkillArea, 13}, {kSkillApCost, 9}},
                                 {{kLevelRange, 1}, {kLevelAreaSize, 1}});
  ai->skills[0] = sweep;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 2) << "its AP cost is above the unit's AP: a plain attack";
  EXPECT_EQ(ai->skillInUse, 0);

  // Back to state 0, so that the same unit decides afresh with the cheaper skill.
  gAiState = 0;
  gSkillTable.data[sweep].word[kSkillApCost] = 3;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gAiState, 6);
  EXPECT_EQ(ai->skillInUse, sweep);
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(ai->action, kUnitActionSkill);
  // Choosing the skill and using it are separate steps; by now its cost of 3 has come off the 8
  // AP.
  EXPECT_EQ(ai->ap, 5);
}

TEST_F(AiRules, AHurtUnitAloneRestsAndTheRestEndsItsAction) {
  MakeMap(6, 1);
  Unit* ai = Computer(0, 0, 2);
  Fighter(kSideEnemy, 5, 0);  // a friend, no foe anywhere
  ai->hp = 10, ai->sp = 0;
  ai->immobile = 1;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(ai->action, kUnitActionWait);
  EXPECT_EQ(ai->waited, 1);
  // The rest plays out; then the turn passes to the friend.
  ASSERT_TRUE(TurnOrderAppend(ai->index));
  // The friend was added straight after the resting unit, so its index is one higher.
  ASSERT_TRUE(TurnOrderAppend(ai->index + 1));
  // Position 1 counts the resting unit's entry as taken, which makes the friend next.
  gTurnPosition = 1;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gCurrentUnit, ai->index) << "still resting";
  // Standing again is what ends the rest; the step after it moves the turn on.
  ai->action = kUnitActionStand;
  ASSERT_TRUE(AiStep(ai));
  EXPECT_EQ(gCurrentUnit, ai->index + 1);
}

}  // namespace
