// Rounds and turns: the order by speed, the events of a round, regeneration at the turn start,
// the removal of the fallen, statuses counting down, poison at the end of an action, and traps.
#include "battle/turn_order.h"

#include <vector>

#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/unit_status.h"
#include "rules_fixture.h"

namespace {

// Plays short rounds with two or more units and checks who acts, what the script is told and what
// changes between turns. Slots fills the unit table, NextTurn(1) opens a round and takes its first
// unit, and EndOfAction or TurnController carries play on to the next one. The current unit,
// round, turn position and event list are globals that these calls update, so the order of the
// calls is part of each test. The last tests lay traps on a grid, which must be created first, and
// check how they expire, spring and are disarmed.
struct TurnRules : RulesFixture {
  // Units in slots 1..n, all free but the given ones (slot, side, dex).
  void Slots(int32_t n, std::initializer_list<std::tuple<int32_t, int32_t, int32_t>> units) {
    // Slot numbers match only if the table holds just slot 0 on entry, which is why tests that
    // call this in a loop first set gUnits.count back to 1. Units are then placed side by side
    // along row 0 in the order given, so the map must be wide enough for them.
    for (int32_t s = 1; s <= n; s++) AddUnit(kSideEnemy, 0, 0)->index = 0;
    int32_t x = 0;
    for (auto [slot, side, dex] : units) {
      Unit& u = gUnits.data[slot];
      u.index = slot, u.side = side, u.dex = dex, u.cellX = x++;
      u.hp = u.hpMax = 10, u.apMax = 5;
    }
  }
  static std::vector<int32_t> Order() { return {gTurnOrder.data, gTurnOrder.data + gTurnOrder.count}; }
  static std::vector<int32_t> EventKinds() {
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < gSimEvents.count; i++) kinds.push_back(gSimEvents.data[i].word[1]);
    return kinds;
  }
};

// The neutral unit and the object have DEX 99 and would lead the order if they took part; their
// absence from both lists shows that they get no turn.
TEST_F(TurnRules, FasterUnitsComeFirstEqualSpeedsByTheLowerSlot) {
  struct Case {
    const char* name;
    int32_t songOnSlot3;  // speed song value; slot 3 then has DEX 20
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {"DEX 30, 30, 25 in slots 12, 8, 3", 0, {8, 12, 3}},
      {"a song of 50 makes DEX 20 speed 30, and slot 3 is the lower slot", 50, {3, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gUnits.count = 1;
    MakeMap(16, 2);
    // With the song, slot 3 starts at DEX 20 and reaches 20 * 150 / 100 = 30, a tie with slots 8
    // and 12 that the lower slot wins. Without it, DEX 25 puts the slot last.
    Slots(12, {{12, kSideEnemy, 30}, {8, kSidePlayer, 30}, {3, kSideAlly, c.songOnSlot3 ? 20 : 25},
               {5, kSideNeutral, 99}, {6, kSideObject, 99}});
    if (c.songOnSlot3) {
      *UnitStatusTurns(&gUnits.data[3], kStatusSongSpeed) = 3;
      *UnitStatusValue(&gUnits.data[3], kStatusSongSpeed) = c.songOnSlot3;
    }
    ASSERT_TRUE(TurnOrderBuild());
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(gTurnPosition, 0);
  }
}

TEST_F(TurnRules, ARoundHandsTheScriptItsEventsAndTheCurrentUnit) {
  MakeMap(6, 2);
  Slots(2, {{1, kSidePlayer, 10}, {2, kSideEnemy, 20}});
  gRoundLimit = 1;
  ASSERT_TRUE(NextTurn(1));
  EXPECT_EQ(gCurrentUnit, 2);
  EXPECT_EQ(V()[50], 1) << "round";
  EXPECT_EQ(V()[51], 1) << "position after taking the unit";
  EXPECT_EQ(V()[52], 2);
  EXPECT_EQ(gSimEvents.data[0].word[6], 1);
  EXPECT_EQ(gSimEvents.data[0].word[7], 0) << "round 1 is within the limit";
  ASSERT_TRUE(EndOfAction());
  EXPECT_EQ(gCurrentUnit, 1);
  ASSERT_TRUE(EndOfAction());
  EXPECT_EQ(gRound, 2);
  // Kind 1 opens a round, 2 starts a turn and 5 ends one. When the last unit of a round finishes,
  // the event of the new round comes before the end of that unit's turn, which gives the 1, 5, 2
  // at the end.
  EXPECT_EQ(EventKinds(), (std::vector<int32_t>{1, 2, 5, 2, 1, 5, 2}));
  EXPECT_EQ(gSimEvents.data[2].word[2], 2) << "the turn end names the unit that acted";
  EXPECT_EQ(gSimEvents.data[4].word[7], 1) << "round 2 is over the limit";
  EXPECT_EQ(gTurnBusy, 0u);
}

// Only the unit that waited gets HP back, and it gets 20 % of its SP instead of 10 %. Fractions
// are dropped: 10 % of 95 is 9, so 50 becomes 59.
TEST_F(TurnRules, TheTurnStartRefillsApAndGivesBackHpAndSp) {
  MakeMap(6, 2);
  Slots(2, {{1, kSideEnemy, 20}, {2, kSideEnemy, 10}});
  Unit& rested = gUnits.data[1];
  rested.waited = 1, rested.hp = 50, rested.hpMax = 95, rested.sp = 0, rested.spMax = 5, rested.ap = 0;
  Unit& other = gUnits.data[2];
  // One HP short of the maximum of 10, so that any healing would show.
  other.hp = 9, other.sp = 0, other.spMax = 30;
  gSkillPage = 2;
  ASSERT_TRUE(NextTurn(1));
  EXPECT_EQ(gSkillPage, 0) << "the skill list opens on its first page";
  EXPECT_EQ(rested.hp, 59) << "10 % of 95";
  EXPECT_EQ(rested.sp, 1) << "20 % of 5";
  EXPECT_EQ(rested.waited, 0);
  EXPECT_EQ(rested.ap, 5);
  ASSERT_TRUE(EndOfAction());
  EXPECT_EQ(other.hp, 9) << "no rest, no HP";
  EXPECT_EQ(other.sp, 3) << "10 % of 30";
}

TEST_F(TurnRules, AFallenEnemyIsRemovedAtItsEleventhTurn) {
  MakeMap(6, 2);
  Slots(2, {{1, kSidePlayer, 20}, {2, kSideEnemy, 10}});
  Unit& fallen = gUnits.data[2];
  // Ten turns bring the countdown from 10 to 0, and the one after them removes the unit.
  fallen.action = kUnitActionDown, fallen.countdown = 10;
  int turns = 0;
  ASSERT_TRUE(NextTurn(1));
  // The index turns 0 when the slot is freed, which ends the loop; the limit of 40 stops it if
  // that does not happen.
  for (int i = 0; i < 40 && fallen.index; i++) {
    ASSERT_TRUE(TurnController());  // slot 1 is a player without a command screen: its turn ends
    if (gCurrentUnit == 2) turns++;
  }
  EXPECT_EQ(fallen.index, 0);
  EXPECT_EQ(turns, 11);
  EXPECT_EQ(gEffects.data[gEffects.count - 1].group * 1000 + gEffects.data[gEffects.count - 1].number, 6009);
}

// A unit the script hands to the computer in the middle of its turn, or confuses, no longer shows
// the player's command menu.
TEST_F(TurnRules, AUnitHandedToTheComputerMidTurnDropsThePlayersMenu) {
  MakeMap(6, 2);
  for (int confused : {0, 1}) {
    SCOPED_TRACE(confused ? "confused" : "handed over");
    gUnits.count = 1;  // slot 0 is never a unit
    Slots(2, {{1, kSidePlayer, 20}, {2, kSideEnemy, 10}});
    ASSERT_TRUE(NextTurn(1));
    ASSERT_EQ(gCurrentUnit, 1);
    // The menu is opened by hand once unit 1 is known to be the current one, so the change of
    // control falls within its turn.
    gCommandState = kCommandMenu;
    if (confused) {
      ASSERT_TRUE(UnitStatusSet(nullptr, &gUnits.data[1], kStatusConfusion, 3, 0, 0));
    } else {
      gUnits.data[1].side = kSideEnemy;
    }
    ASSERT_TRUE(TurnController());
    EXPECT_EQ(gCommandState, kCommandNone);
  }
}

// The word 1003 means level 1 with 3 turns left. It goes through 1002 and 1001 and then to 0, not
// 1000: the level is cleared together with the last turn.
TEST_F(TurnRules, HeldUnitsPassAndStatusesCountDownAfterEachAction) {
  MakeMap(6, 2);
  Slots(2, {{1, kSideEnemy, 20}, {2, kSideEnemy, 10}});
  Unit& sleeper = gUnits.data[1];
  ASSERT_TRUE(UnitStatusSet(nullptr, &sleeper, kStatusSleep, 3, 0, 1));
  EXPECT_EQ(*UnitStatusTurns(&sleeper, kStatusSleep), 1003);
  ASSERT_TRUE(NextTurn(1));
  for (int action = 1; action <= 3; action++) {
    ASSERT_EQ(gCurrentUnit, 1);
    ASSERT_TRUE(TurnController());  // asleep: the turn passes
    EXPECT_EQ(gCurrentUnit, 2);
    EXPECT_EQ(*UnitStatusTurns(&sleeper, kStatusSleep), action < 3 ? 1003 - action : 0) << "after action " << action;
    // Ends the other unit's turn, so that the sleeper is current again when the loop checks it.
    ASSERT_TRUE(EndOfAction());
  }
}

// The poison is dealt inside EndOfAction, which then returns without taking the next unit. The
// turn stays busy with unit 1 still current, while the poison has already lost one of its two
// turns.
TEST_F(TurnRules, PoisonBitesAtTheEndOfEachActionAndTheNextTurnWaits) {
  MakeMap(6, 2);
  Slots(2, {{1, kSideEnemy, 20}, {2, kSideEnemy, 10}});
  Unit& poisoned = gUnits.data[1];
  poisoned.hpMax = 10;
  ASSERT_TRUE(UnitStatusSet(&gUnits.data[2], &poisoned, kStatusPoison, 2, 5, 0));
  EXPECT_EQ(*UnitStatusValue(&poisoned, kStatusPoison), 1) << "5 % of 10 is raised to 1";
  ASSERT_TRUE(NextTurn(1));
  ASSERT_TRUE(EndOfAction());
  EXPECT_EQ(poisoned.hp, 9);
  EXPECT_EQ(PopupValues(), (std::vector<int32_t>{1}));
  EXPECT_EQ(poisoned.action, kUnitActionDamaged);
  EXPECT_EQ(gCurrentUnit, 1) << "the next turn starts when the damage animation ends";
  EXPECT_EQ(gTurnBusy, 1u);
  EXPECT_EQ(*UnitStatusTurns(&poisoned, kStatusPoison), 1);
}

TEST_F(TurnRules, TrapsExpireByRoundAndPosition) {
  MakeMap(4, 4);
  ASSERT_TRUE(TrapGridCreate());
  gRound = 2, gTurnPosition = 3;
  ASSERT_TRUE(TrapSet(1, 1, 1, 2, 0, 3, 5, 0));
  // The expiry is the round times 10000 plus the turn position: laid in round 2 at position 3 for
  // 2 turns, the trap ends at 4 * 10000 + 3.
  EXPECT_EQ(gTrapGrid.rows[1][1].expiry, 40003);
  EXPECT_EQ(gTrapGrid.rows[1][1].ownerSide, kSideEnemy) << "no owner: the enemy's";
  EXPECT_FALSE(TrapSet(4, 0, 1, 2, 0, 0, 0, 0)) << "outside the grid";
  EXPECT_FALSE(TrapSet(0, 0, 4, 2, 0, 0, 0, 0)) << "no such kind";
  // At 40002 the trap still lies there; at 40003, the expiry itself, it is gone.
  const struct {
    int32_t round, position, kind;
  } steps[] = {{4, 2, 1}, {4, 3, 0}};
  for (auto s : steps) {
    gRound = s.round, gTurnPosition = s.position;
    ASSERT_TRUE(TrapsExpire());
    EXPECT_EQ(gTrapGrid.rows[1][1].kind, s.kind) << s.round * 10000 + s.position;
  }
}

TEST_F(TurnRules, AHostileTrapStopsTheWalkerOwnAndDisarmedOnesDoNot) {
  MakeMap(6, 2);
  ASSERT_TRUE(TrapGridCreate());
  Unit* walker = Fighter(kSidePlayer, 2, 0);
  Unit* layer = Fighter(kSideEnemy, 5, 1);
  ASSERT_TRUE(TrapSet(2, 0, 1, 5, layer->index, 3, 50, 0));
  ASSERT_TRUE(TrapSet(3, 0, 1, 5, walker->index, 3, 50, 0));
  // Disarming by the trap's own side leaves it; by the other side removes it.
  ASSERT_TRUE(TrapSet(3, 0, 0, 0, walker->index, 0, 0, 0));
  EXPECT_EQ(gTrapGrid.rows[0][3].kind, 1);

  // Stopping gives back the AP for the route not walked: 2 + 3 + 1 = 6.
  walker->ap = 2, walker->routeCount = 3, walker->action = kUnitActionMove;
  int stopped = 0;
  ASSERT_TRUE(TrapCheck(walker, &stopped));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(walker->ap, 6) << "the unwalked cells plus one";
  EXPECT_EQ(walker->action, kUnitActionStand);
  EXPECT_EQ(*UnitStatusValue(walker, kStatusPoison), 60) << "50 % of 120";
  EXPECT_EQ(*UnitPoisonCauser(walker), layer->index);
  EXPECT_EQ(gTrapGrid.rows[0][2].kind, 0) << "a sprung trap is gone";

  // The trap on (3, 0) is still there because the earlier attempt to disarm it came from its own
  // side. TrapCheck has to write 0 to stopped here, as the variable still holds 1 from the first
  // trap.
  UnitSetCell(walker, &gMapObject, 3, 0);
  ASSERT_TRUE(TrapCheck(walker, &stopped));
  EXPECT_EQ(stopped, 0) << "its own side's trap";
  ASSERT_TRUE(TrapSet(3, 0, 0, 0, layer->index, 0, 0, 0));
  EXPECT_EQ(gTrapGrid.rows[0][3].kind, 0) << "disarmed by the other side";
}

}  // namespace
