// Skills landing on their targets by kind, and the effects their flight patterns lay out.
#include "battle/skill_rules.h"

#include <vector>

#include "base/game_rand.h"
#include "battle/action_event.h"
#include "battle/sim_state.h"
#include "battle/unit_status.h"
#include "rules_fixture.h"

namespace {

// Runs skills in a small prepared battle and checks what they leave behind: effects, changed
// units, traps and the turn order. The fixture lays a 7 by 7 map, pads the unit table with free
// slots and puts an enemy-side caster at (3, 3). A skill test adds a skill to the tables, hands it
// to the caster through Use, marks target cells where they matter, then calls SkillFlight,
// SkillEffects or SkillExecute. Effects and overlay marks are global and outlive a loop pass, so
// the loops that read effects free them before each case.
struct SkillRules : RulesFixture {
  Unit* caster = nullptr;
  // Index 0 marks a slot as free, so the loop leaves ten unit entries with empty slots among them,
  // which the summon test relies on. The overlay gets the map's size because the tests mark cells
  // by map coordinates.
  void SetUp() override {
    RulesFixture::SetUp();
    MakeMap(7, 7);
    while (gUnits.count < 10) AddUnit(kSideEnemy, 0, 0)->index = 0;
    caster = Fighter(kSideEnemy, 3, 3);
    ASSERT_TRUE(OverlayReset(7, 7));
  }
  // Packs level and skill into one number, the level counted from 0: skill 4 with level 1 gives
  // 1004 and is what the case names call level 2. This only aims the skill; the caller still has
  // to run it.
  void Use(int32_t skill, int32_t level, int32_t tx, int32_t tz) {
    caster->skillInUse = level * 1000 + skill;
    caster->targetCell[0] = tx, caster->targetCell[1] = tz;
  }
  static std::vector<int32_t> Delays() {
    std::vector<int32_t> d;
    for (int32_t i = 0; i < gEffects.count; i++) d.push_back(gEffects.data[i].param);
    return d;
  }
  // Word 33 is 1 on the effect that runs the skill. Each expected list holds a single 1, so
  // several shots still run the skill once.
  static std::vector<int32_t> RunFlags() {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < gEffects.count; i++) r.push_back(EffectWord(gEffects.data[i], 33));
    return r;
  }
};

// The caster stands at (3, 3) and the marks lie one and two cells away, which is where pattern 3
// gets its delays of 3 and 6 frames. The flag sits on the last shot, except in pattern 28, where
// the shot carries it and the two bursts on the marked cells do not.
TEST_F(SkillRules, FlightPatternsLayOutTheirShotsAndTheLastOneRunsTheSkill) {
  struct Case {
    const char* name;
    int32_t pattern, level, hits;
    std::vector<int32_t> delays, runFlags;
  };
  const Case cases[] = {
      {"one shot", 0, 0, 0, {0}, {1}},
      {"level 2 fires two shots one frame apart", 2, 1, 0, {0, 1}, {0, 1}},
      {"marked cells, later the farther", 3, 0, 0, {3, 6}, {0, 1}},
      {"b[3] shots four frames apart", 6, 0, 3, {9, 13, 17}, {0, 0, 1}},
      {"pattern 12 rises three shots", 12, 0, 0, {1, 2, 3}, {0, 0, 1}},
      {"a shot and the marked cells' bursts as it arrives", 28, 0, 0, {0, -1, -1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Delays and RunFlags read the whole effect table, so effects left from the case before would
    // lengthen both lists.
    gEffects.Free();
    OverlayClear();
    ASSERT_TRUE(OverlayReset(7, 7));
    OverlaySetMark(4, 3, 9);
    OverlaySetMark(5, 3, 14);
    // Pattern 3, for example, gives 300000 + 20000 + 1005 = 321005.
    const int32_t code = c.pattern * 100000 + 2 * 10000 + 1005;  // speed index 2, effect (1, 5)
    const int32_t skill = AddSkill({{kSkillKind, 1}}, {{kLevelHits, c.hits}, {kLevelFlight, code}});
    Use(skill, c.level, 4, 3);
    ASSERT_TRUE(SkillFlight(caster, code));
    std::vector<int32_t> delays = Delays();
    // The flight length is worked out at run time and can't stand in the table, so both bursts are
    // set to the table's -1 here. Only the first burst is then compared with the real flight
    // length.
    if (c.pattern == 28) delays[1] = delays[2] = -1;  // the shot's flight length, checked below
    EXPECT_EQ(delays, c.delays);
    EXPECT_EQ(RunFlags(), c.runFlags);
    if (c.pattern == 28) { EXPECT_EQ(gEffects.data[1].param, gEffects.data[0].flightFrames); }
    EXPECT_EQ(gEffects.data[0].owner, caster->index);
  }
  // A code with an unknown pattern or without an effect group still counts as success, but adds no
  // effect. The table is emptied first so that the final count shows this.
  gEffects.Free();
  EXPECT_TRUE(SkillFlight(caster, 29 * 100000 + 1005)) << "no pattern 29";
  EXPECT_TRUE(SkillFlight(caster, 5)) << "no group";
  EXPECT_EQ(gEffects.count, 0);
}

TEST_F(SkillRules, FlightPatternsSetTheirHoldsGrowthsFallsAndLifts) {
  Unit* foe = Fighter(kSidePlayer, 4, 3);
  caster->direction = 2;  // facing +x
  struct Case {
    const char* name;
    int32_t pattern, level;
    int effect;   // which effect to look at
    int word;     // its word
    int32_t value;
  };
  // Pattern 1 ends at x = 5 because the caster at x = 3 faces +x and the area size is 2.
  const Case cases[] = {
      {"pattern 1 flies the area size (two cells) ahead", 1, 1, 0, 17, 5},
      {"pattern 5 holds 40 frames", 5, 0, 0, 23, 40},
      {"pattern 9 holds 61 frames", 9, 0, 0, 23, 61},
      {"pattern 20 bursts on arrival and runs nothing itself", 20, 0, 0, 59, 1},
      {"pattern 20's shot has no run flag", 20, 0, 0, 33, 0},
      {"pattern 24 falls in 10 frames", 24, 0, 0, 20, 10},
      {"pattern 24 grows its fall at level 2", 24, 1, 0, 25, 251000},
      {"pattern 25 runs the skill on its standing effect", 25, 0, 1, 33, 1},
      {"pattern 26 lifts the hostile on a target cell", 26, 0, 1, 34, 3},
      {"pattern 26 lifts the hostile it stands under", 26, 0, 1, 8, 0},  // the owner: the foe (set below)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gEffects.Free();
    ASSERT_TRUE(OverlayReset(7, 7));
    OverlaySetMark(4, 3, 9);
    const int32_t code = c.pattern * 100000 + 1005;
    const int32_t skill = AddSkill({{kSkillKind, 1}}, {{kLevelAreaSize, 2}, {kLevelStartSound, 77}});
    Use(skill, c.level, 4, 3);
    ASSERT_TRUE(SkillFlight(caster, code));
    // Stops the test before data[c.effect] is read beyond the effects that were laid out.
    ASSERT_GT(gEffects.count, c.effect);
    // Word 8 holds the owner, whose index is known only at run time, so the value in that row of
    // the table is ignored.
    const int32_t expected = c.word == 8 ? foe->index : c.value;
    EXPECT_EQ(EffectWord(gEffects.data[c.effect], c.word), expected);
    if (c.pattern == 1) {
      EXPECT_EQ(gEffects.data[0].scale, 0.0f);
      // Word 25 holds the final scale times 100000 plus the frames times 100. The ten-frame fall
      // of pattern 24 follows the same sum: 250000 + 10 * 100 = 251000.
      EXPECT_EQ(EffectWord(gEffects.data[0], 25), 250000 + gEffects.data[0].flightFrames * 100)
          << "it grows to 2.5 at level 2 over its flight";
    }
    if (c.pattern == 5) { EXPECT_EQ(EffectWord(gEffects.data[0], 24), 77) << "the launch sound"; }
  }
}

// Area 1 shows the effect on the aimed cell (1, 1) though it has no mark, and area 9 on the
// caster's own cell. Areas 6 and 13 take the cells marked 9 and leave out the one marked 14. Areas
// 2 and 12 succeed without showing anything.
TEST_F(SkillRules, SkillEffectsShowByTheSkillsArea) {
  OverlaySetMark(4, 3, 9);
  OverlaySetMark(5, 3, 9);
  OverlaySetMark(5, 4, 14);
  struct Case {
    int32_t area;
    std::vector<std::pair<int32_t, int32_t>> cells;
  };
  const Case cases[] = {{1, {{1, 1}}}, {6, {{4, 3}, {5, 3}}}, {13, {{4, 3}, {5, 3}}}, {9, {{3, 3}}}, {2, {}}, {12, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    gEffects.Free();
    Use(AddSkill({{kSkillKind, 1}, {kSkillArea, c.area}}, {{kLevelEffect, 2007}}), 0, 1, 1);
    ASSERT_TRUE(SkillEffects(caster));
    std::vector<std::pair<int32_t, int32_t>> shown;
    // The casts drop the fraction, so a position anywhere inside a cell counts as that cell. The
    // order of the effects is compared too.
    for (int32_t i = 0; i < gEffects.count; i++)
      shown.push_back({static_cast<int32_t>(gEffects.data[i].position[0]), static_cast<int32_t>(gEffects.data[i].position[2])});
    EXPECT_EQ(shown, c.cells);
  }
}

TEST_F(SkillRules, AnAttackSkillHitsHostilesOnTargetCellsOnly) {
  Unit* foe = Fighter(kSidePlayer, 4, 3);
  Unit* friendOnTarget = Fighter(kSideEnemy, 3, 4);
  Unit* barrier = Fighter(kSidePlayer, 2, 3);
  foe->hp = friendOnTarget->hp = barrier->hp = 500;
  ASSERT_TRUE(UnitStatusSet(nullptr, barrier, kStatusBarrier, 3, 10, 0));
  // All three units get the same mark and the same HP, so only their side and the barrier can
  // decide who is hurt.
  for (const Unit* u : {foe, friendOnTarget, barrier}) OverlaySetMark(u->cellX, u->cellZ, 9);
  const int32_t skill = AddSkill({{kSkillKind, 1}, {kSkillAttackKind, 3}}, {{kLevelPower, 100}, {kLevelHits, 1},
                                                                              {kLevelChance, 100}});
  Use(skill, 0, 4, 3);
  caster->magic = 200;
  gActionRunning = 1;
  ASSERT_TRUE(SkillExecute(caster));
  EXPECT_LT(foe->hp, 500);
  EXPECT_EQ(friendOnTarget->hp, 500);
  EXPECT_EQ(barrier->hp, 500) << "magic does not pass a barrier";
  EXPECT_EQ(gActionRunning, 1u) << "a hit keeps the action running until its numbers are gone";
}

TEST_F(SkillRules, SupportAndRecoveryActOnTheirTargets) {
  Unit* ally = Fighter(kSideEnemy, 4, 3);
  OverlaySetMark(4, 3, 9);
  struct Case {
    const char* name;
    int32_t kind, special, level;
    int32_t statusKind, expectWord;  // the status word expected afterwards
  };
  // A status word is the level from 0 times 1000 plus the turns: the attack song at level 1 for 5
  // turns gives 1005, and protection at level 0 gives 5.
  const Case cases[] = {
      {"protection", 3, 18, 0, kStatusProtection, 5},
      {"the attack song", 3, 16, 1, kStatusSongAttack, 1005},
      {"a second song is refused", 3, 14, 0, kStatusRequiem, 0},
      {"blessing on a friend", 3, 20, 0, kStatusBlessing, 5},
      {"cure at level 1 leaves blindness", 3, 19, 0, kStatusBlind, 9},
      {"cure at level 2 takes it", 3, 19, 1, kStatusBlind, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same ally serves every case, so its statuses are wiped first; otherwise a song from one
    // case would refuse the song of another.
    for (int32_t& w : ally->statuses) w = 0;
    // A defence song already running is what makes the requiem fail, so its word stays 0.
    if (c.special == 14) *UnitStatusTurns(ally, kStatusSongDefence) = 4;
    if (c.special == 19) *UnitStatusTurns(ally, kStatusBlind) = 9;
    const int32_t skill = AddSkill({{kSkillKind, c.kind}, {kSkillSpecial, c.special}},
                                   {{kLevelTurns, 5}, {kLevelPower, 20}, {kLevelChance, 100}});
    Use(skill, c.level, 4, 3);
    gActionRunning = 1;
    ASSERT_TRUE(SkillExecute(caster));
    EXPECT_EQ(*UnitStatusTurns(ally, c.statusKind), c.expectWord);
    EXPECT_EQ(gActionRunning, 0u);
    // Puts the target mark back for the next case, and after the last one for the recovery below.
    ASSERT_TRUE(OverlayReset(7, 7));
    OverlaySetMark(4, 3, 9);
  }

  ally->hp = 50;
  gDamagePopups.Free();
  Use(AddSkill({{kSkillKind, 4}}, {{kLevelPower, 30}}), 0, 4, 3);
  ASSERT_TRUE(SkillExecute(caster));
  EXPECT_EQ(ally->hp, 80);
  EXPECT_EQ(PopupValues(), (std::vector<int32_t>{-30})) << "a recovery shows as a negative number";
}

TEST_F(SkillRules, ResurrectionRaisesTheFallenOnTheTargetCell) {
  Unit* fallen = Fighter(kSideEnemy, 4, 3);
  fallen->hp = 0, fallen->hpMax = 120, fallen->action = kUnitActionDown;
  const int32_t skill = AddSkill({{kSkillKind, 4}, {kSkillSpecial, 22}}, {});
  // An aim without a fallen unit is no failure: the call succeeds and changes nobody. The second
  // use of the same skill differs only in its aim.
  Use(skill, 0, 5, 5);
  ASSERT_TRUE(SkillExecute(caster));
  EXPECT_EQ(fallen->action, kUnitActionDown) << "aimed at an empty cell";
  Use(skill, 0, 4, 3);
  ASSERT_TRUE(SkillExecute(caster));
  EXPECT_EQ(fallen->action, kUnitActionStand);
  EXPECT_EQ(fallen->hp, 60) << "50 % at level 1";
}

TEST_F(SkillRules, ASummonTakesTheFirstFreeSummonSlotAndFollowsItsCaster) {
  // Takes slot 7, so the summon has to move on to slot 8. Lower slots are free as well, but a
  // summon does not use them.
  gUnits.data[7].index = 7;
  // For a summon the hits field names the unit row to create, and the turns become the new unit's
  // countdown.
  const int32_t skill = AddSkill({{kSkillKind, 5}}, {{kLevelHits, kFighterRow}, {kLevelTurns, 3}});
  Use(skill, 0, 2, 2);
  ASSERT_TRUE(SkillExecute(caster));
  const Unit& summoned = gUnits.data[8];
  EXPECT_EQ(summoned.index, 8);
  EXPECT_EQ(summoned.side, kSideAlly);
  EXPECT_EQ(summoned.countdown, 3);
  EXPECT_EQ(summoned.aiParams[2], caster->index);
  // Caster and skill share one number, the skill in the thousands: caster 10 with skill 4 would
  // give 4010.
  EXPECT_EQ(summoned.summoner, caster->index + 1000 * skill);
  EXPECT_EQ(gTurnOrder.data[gTurnOrder.count - 1], 8) << "it acts this round";
}

TEST_F(SkillRules, TrapSkillsLayTheSquareAroundTheCaster) {
  ASSERT_TRUE(TrapGridCreate());
  UnitSetCell(caster, &gMapObject, 0, 0);
  const int32_t skill = AddSkill({{kSkillKind, 6}, {kSkillSpecial, 27}}, {{kLevelTurns, 4}, {kLevelPower, 30}});
  Use(skill, 1, 0, 0);
  ASSERT_TRUE(SkillExecute(caster));
  int laid = 0;
  for (int32_t z = 0; z < 7; z++)
    for (int32_t x = 0; x < 7; x++) laid += gTrapGrid.rows[z][x].kind == 3;
  // The square is 3 by 3 and includes the caster's own cell, so at (0, 0) only x and z of 0 and 1
  // remain.
  EXPECT_EQ(laid, 4) << "the corner of the map cuts the square";
  EXPECT_EQ(gTrapGrid.rows[1][1].params[1], 30);
  EXPECT_EQ(gTrapGrid.rows[1][1].params[2], 1) << "the skill's level";
}

// Of the specials a trap skill does not lay, the status and support ones (9..25) do nothing; any
// other fails the skill. Either way the action ends and nothing is laid.
TEST_F(SkillRules, ATrapSkillWithoutATrapSpecialLaysNothingAndFailsOnAnUnlistedOne) {
  ASSERT_TRUE(TrapGridCreate());
  struct Case {
    int32_t special;
    int result;
  } const cases[] = {{9, 1}, {25, 1}, {30, 0}, {0, 0}};
  // The grid is created once for all cases, so a trap laid by one would also show in the counts
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.special);
    Use(AddSkill({{kSkillKind, 6}, {kSkillSpecial, c.special}}, {{kLevelTurns, 4}}), 0, 3, 3);
    gActionRunning = 1;
    EXPECT_EQ(SkillExecute(caster), c.result);
    EXPECT_EQ(gActionRunning, 0u);
    int laid = 0;
    for (int32_t z = 0; z < 7; z++)
      for (int32_t x = 0; x < 7; x++) laid += gTrapGrid.rows[z][x].kind != 0;
    EXPECT_EQ(laid, 0);
  }
}

TEST_F(SkillRules, OpeningATrappedChestMaySpringItsTrap) {
  // The chest's code is the trap level times 1000 plus the contents: 2 * 1000 + 5 = 2005.
  Unit* chest = MakeUnit(kChestRow, 4, 3, kSideObject, {5, 2, 0});
  ASSERT_EQ(chest->objectCode, 2005);
  caster->targetCell[0] = 4, caster->targetCell[1] = 3;
  ASSERT_TRUE(OpenChest(caster, 0));
  EXPECT_EQ(chest->objectCode, 5) << "the trap is taken off the contents";
  int held = 0;
  // Which of the three statuses strikes is left open; the test asks for exactly one. Trap level 2
  // gives 3 turns at level 1, hence 1003.
  for (int32_t kind : {kStatusPoison, kStatusParalysis, kStatusSleep})
    if (UnitStatusActive(caster, kind)) {
      held++;
      EXPECT_EQ(*UnitStatusTurns(caster, kind), 1003) << "level + 1 turns at level - 1";
    }
  EXPECT_EQ(held, 1);
}

}  // namespace
