/*
 * Exercises the battle's event queue. SimEventPush appends records of words to gSimEvents, and
 * each Sim({3}) either moves one record into V and returns 1, or finds none it may deliver and
 * returns 0. A defeat is queued as two records, which wait until the damage numbers are gone and
 * the unit has finished falling, while other events may pass them. gSimEventsHeld stops delivery
 * altogether until it is cleared, which a lost battle does. Units, queue and hooks are globals, so
 * each test builds its own map and units before pushing.
 */
#include "sim_fixture.h"

namespace {

using SimEvents = SimFixture;

// The damageNumbersShowing hook answers with this value, so a test can end the numbers between two
// frame operations by an assignment.
int gDamageShowing = 0;
int DamageShowing() { return gDamageShowing; }

// The round limit a battle reads from its map number, reported in the round-start event.
TEST_F(SimEvents, RoundStartReportsRoundAndLimit) {
  // Operation 5 gives map 3 a limit of 10 rounds, and operation 1 then starts a battle on that
  // map. Round 10 is still within the limit; round 11 is the first one over it.
  EXPECT_EQ(Sim({5, 3, 10}), 1);
  MakeMap(4, 4);
  EXPECT_EQ(Sim({1, 3}), 1);
  EXPECT_EQ(gSimMapNumber, 3);
  struct Case {
    int32_t round, expectOver;
  } cases[] = {{10, 0}, {11, 1}};
  for (const Case& c : cases) {
    gRound = c.round;
    ASSERT_TRUE(SimEventPush(kSimEventRoundStart, nullptr, 0));
    ASSERT_EQ(Sim({3}), 1);
    EXPECT_EQ(V()[1], kSimEventRoundStart);
    EXPECT_EQ(V()[6], c.round);
    EXPECT_EQ(V()[7], c.expectOver) << c.round;
  }
  // A map without a limit counts as over it from the first round.
  EXPECT_EQ(Sim({1, 4}), 1);
  gRound = 1;
  SimEventPush(kSimEventRoundStart, nullptr, 0);
  Sim({3});
  EXPECT_EQ(V()[7], 1);
}

TEST_F(SimEvents, HandedOutInPushOrderWithTheirWords) {
  MakeMap(6, 6);
  Unit* mover = MakeUnit(kFighterRow, 2, 3, 1);
  Cell(2, 3).eventNumber = 7;
  mover->routeCount = 2;
  // Turn start and turn end are pushed with a null unit, yet their words must describe the mover,
  // which is found through gCurrentUnit.
  gCurrentUnit = mover->index;
  // No word expected below is -1, so a word that delivery leaves unwritten differs even where 0 is
  // expected.
  for (int32_t& v : VArray()) v = -1;
  ASSERT_TRUE(SimEventPush(kSimEventTurnStart, nullptr, 0));
  ASSERT_TRUE(SimEventPush(kSimEventMoved, mover, 0));
  ASSERT_TRUE(SimEventPush(kSimEventTurnEnd, nullptr, 0));
  ASSERT_EQ(gSimEvents.count, 3);

  const int32_t kinds[] = {kSimEventTurnStart, kSimEventMoved, kSimEventTurnEnd};
  for (int32_t kind : kinds) {
    ASSERT_EQ(Sim({3}), 1);
    int32_t expect[kSimEventWords] = {0, kind, mover->index, kFighterRow, 2, 3};
    // Word 8 is the eventNumber of the mover's cell. The two turn events leave words 8 and 9 at 0.
    if (kind == kSimEventMoved) expect[8] = 7, expect[9] = 1;
    for (int w = 0; w < kSimEventWords; ++w) EXPECT_EQ(V()[w], expect[w]) << "kind " << kind << " word " << w;
  }
  EXPECT_EQ(gSimEvents.count, 0);
  EXPECT_EQ(V()[31], -1) << "only V[0..30] are written";
}

// With nothing queued the frame operation runs one frame (when there is one) and reports 0.
TEST_F(SimEvents, FrameRunsWhenNothingIsQueued) {
  // Static, so that the lambdas can count without a capture; the values outlive a run of the test,
  // hence the reset.
  static int frames = 0, snapshots = 0;
  frames = snapshots = 0;
  gSimHooks.battleFrame = [] { return ++frames, 1; };
  gSimHooks.snapshotRebuild = [] { return ++snapshots, 1; };
  gSimSnapshotDirty = 1;
  EXPECT_EQ(Sim({3}), 0);
  EXPECT_EQ(Sim({3}), 0);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(snapshots, 1) << "the snapshot is retaken only while it is dirty";
  EXPECT_EQ(gSkipScreenDraw, 1u);

  // A held queue is not handed out.
  SimEventPush(kSimEventTurnStart, nullptr, 0);
  gSimEventsHeld = 1;
  EXPECT_EQ(Sim({3}), 0);
  EXPECT_EQ(gSimEvents.count, 1);
  // Any other operation marks the snapshot dirty; the frame operation does not.
  gSimSnapshotDirty = 0;
  Sim({15});
  EXPECT_EQ(gSimSnapshotDirty, 1u);
}

TEST_F(SimEvents, DefeatCarriesAttackerAndOutcomeThenAfterDefeatCopy) {
  MakeMap(8, 8);
  Unit* party = AddUnit(kSidePlayer, 1, 2);
  party->typeRow = 5;
  while (gUnits.count < 10) AddUnit(0, 0, 0)->index = 0;  // slots 2..9 free
  // The party took slot 1 and the loop filled slots 2 to 9, so this unit gets index 10, the
  // event's word 2.
  Unit* enemy = AddUnit(kSideEnemy, 4, 5, kUnitActionDown);
  enemy->typeRow = 9;
  // An index, not a pointer. Words 10 to 13 are looked up through it: index 1, row 5, cell (1, 2).
  enemy->lastAttacker = party->index;

  ASSERT_TRUE(SimEventPush(kSimEventDefeated, enemy, 0));
  ASSERT_EQ(gSimEvents.count, 2);
  const SimEvent& defeat = gSimEvents.data[0];
  const int32_t expect[15] = {0, kSimEventDefeated, 10, 9, 4, 5, 0, 0, 0, 0, 1, 5, 1, 2, 1};
  for (int w = 0; w < 15; ++w) EXPECT_EQ(defeat.word[w], expect[w]) << w;
  const SimEvent& after = gSimEvents.data[1];
  EXPECT_EQ(after.word[1], kSimEventAfterDefeat);
  // The copy differs in its kind and in word 14, so the outcome is reported once, by the defeat
  // itself.
  EXPECT_EQ(after.word[14], 0);
  for (int w = 2; w < 14; ++w) EXPECT_EQ(after.word[w], defeat.word[w]) << w;

  // A given outcome replaces the test: outcome - 100. Objects never report one.
  gSimEvents.Free();
  enemy->side = kSideObject;
  SimEventPush(kSimEventDefeated, enemy, 0);
  EXPECT_EQ(gSimEvents.data[0].word[14], 0);
  // The push before left two records, so this defeat is at index 2. 102 - 100 gives outcome 2,
  // even for an object.
  SimEventPush(kSimEventDefeated, enemy, 102);
  EXPECT_EQ(gSimEvents.data[2].word[14], 2);
}

TEST_F(SimEvents, LostBattleReleasesHeldQueue) {
  MakeMap(4, 4);
  Unit* leader = AddUnit(kSidePlayer, 1, 1, kUnitActionDown);
  leader->typeRow = 1;
  gSimEventsHeld = 1;
  SimEventPush(kSimEventTurnStart, nullptr, 0);
  EXPECT_EQ(gSimEventsHeld, 1u);
  SimEventPush(kSimEventDefeated, leader, 0);
  // Index 1, behind the turn start. Outcome 2 has to lift the hold, or the defeat that ends the
  // battle would stay in the queue.
  EXPECT_EQ(gSimEvents.data[1].word[14], 2);
  EXPECT_EQ(gSimEventsHeld, 0u);
}

TEST_F(SimEvents, BattleOutcomeTable) {
  MakeMap(4, 4);
  // Each case has one party unit and one other. A party unit that is down expects 2 in row 1 and
  // row 2 alike, and a standing neutral does not keep the battle open.
  struct Case {
    const char* name;
    int32_t leaderRow, leaderAction, enemyAction, enemySide, expect;
  } cases[] = {
      {"leader down", 1, kUnitActionDown, kUnitActionStand, kSideEnemy, 2},
      {"other person down is not the leader", 2, kUnitActionDown, kUnitActionStand, kSideEnemy, 2},
      {"party stands, enemy stands", 1, kUnitActionStand, kUnitActionStand, kSideEnemy, 0},
      {"party stands, enemy down", 1, kUnitActionStand, kUnitActionDown, kSideEnemy, 1},
      {"only a neutral is left", 1, kUnitActionMove, kUnitActionStand, kSideNeutral, 1},
  };
  for (const Case& c : cases) {
    gUnits.Free();
    ASSERT_TRUE(gUnits.Reserve(16, 10));
    // Slot 0 stays unused, which lets index 0 mark a free slot.
    gUnits.count = 1;
    Unit* leader = AddUnit(kSidePlayer, 0, 0, c.leaderAction);
    leader->typeRow = c.leaderRow;
    while (gUnits.count < 10) AddUnit(0, 0, 0)->index = 0;
    AddUnit(c.enemySide, 2, 2, c.enemyAction);
    EXPECT_EQ(BattleOutcome(), c.expect) << c.name;
  }
}

// Defeats wait for the damage numbers and the fall; later events overtake them, and a defeat's
// after-defeat copy stays behind it.
TEST_F(SimEvents, DefeatsWaitForDamageNumbersAndFalls) {
  MakeMap(6, 6);
  Unit* a = AddUnit(kSideEnemy, 1, 1, kUnitActionDown);
  Unit* b = AddUnit(kSideEnemy, 2, 1, kUnitActionDown);
  a->animation = b->animation = 7;  // still falling
  gSimHooks.damageNumbersShowing = DamageShowing;
  gDamageShowing = 1;
  SimEventPush(kSimEventDefeated, a, 0);
  SimEventPush(kSimEventDefeated, b, 0);
  gRound = 4;
  SimEventPush(kSimEventRoundStart, nullptr, 0);

  // The round start was queued fifth, behind two defeats and their copies, and still comes out
  // first.
  ASSERT_EQ(Sim({3}), 1);
  EXPECT_EQ(V()[1], kSimEventRoundStart);
  EXPECT_EQ(Sim({3}), 0) << "nothing deliverable";
  gDamageShowing = 0;
  EXPECT_EQ(Sim({3}), 0) << "the falls have not finished";
  // Just b has landed, so its pair passes the pair of a, which was queued earlier.
  b->animation = 8;
  std::vector<std::pair<int32_t, int32_t>> order;
  while (Sim({3})) order.push_back({V()[1], V()[2]});
  const std::vector<std::pair<int32_t, int32_t>> second = {{4, b->index}, {6, b->index}};
  EXPECT_EQ(order, second);
  // A cleared unit has no fall left to wait for. Its index is now 0, yet the events still name
  // unit 1, because their words were filled in at the push.
  std::memset(a, 0, sizeof *a);  // removed
  order.clear();
  while (Sim({3})) order.push_back({V()[1], V()[2]});
  const std::vector<std::pair<int32_t, int32_t>> first = {{4, 1}, {6, 1}};
  EXPECT_EQ(order, first);
}

}  // namespace
