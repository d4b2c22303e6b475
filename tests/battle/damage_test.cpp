// The damage of skills and weapons on units: the figures, the chance, several hits, defeat, the
// leader's cover and units that take nothing.
#include "battle/damage.h"

#include <vector>

#include "base/game_rand.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "battle/unit_status.h"
#include "rules_fixture.h"

namespace {

struct DamageRules : RulesFixture {
  Unit* attacker = nullptr;
  Unit* defender = nullptr;
  void SetUp() override {
    RulesFixture::SetUp();
    MakeMap(6, 3);
    // Slots 1..9 are the party's; the fighters stand in slots from 10 on.
    while (gUnits.count < 10) AddUnit(kSideEnemy, 0, 0)->index = 0;
    attacker = Fighter(kSideEnemy, 1, 1);
    defender = Fighter(kSidePlayer, 2, 1);
    attacker->strength = 40, attacker->weaponAttack = 10, attacker->hitBonus = 1, attacker->dex = 100;
    attacker->attackElement = 0;
    defender->defence = 20, defender->armourDefence = 10, defender->dex = 1, defender->element = 0;
    defender->hp = defender->hpMax = 500;
  }
  // A physical attack skill of power 100 with the hits and chance given, in use by the attacker.
  void UseSkill(int32_t hits, int32_t chance, std::initializer_list<std::pair<int, int32_t>> words = {}) {
    std::vector<std::pair<int, int32_t>> w = {{kSkillKind, 1}};
    w.insert(w.end(), words.begin(), words.end());
    const int32_t n = AddSkill({}, {{kLevelPower, 100}, {kLevelHits, hits}, {kLevelChance, chance}});
    for (auto [k, v] : w) gSkillTable.data[n].word[k] = v;
    attacker->skillInUse = n;
  }
  // The random factors the next draws give, after the chance draw (seed unchanged).
  static std::vector<int32_t> Factors(int draws) {
    const uint32_t seed = gGameRandSeed;
    GameRand(0);
    std::vector<int32_t> f;
    for (int i = 0; i < draws; i++) f.push_back(GameRand(0) * 31 / 32768 + 80);
    gGameRandSeed = seed;
    return f;
  }
};

TEST_F(DamageRules, APhysicalSkillDealsAttackLessDefenceTimesTheRandomFactor) {
  // Level 4 attacker of strength 40 with weapon attack 10: sqrt(2.5) x 60 = 94; the level 4
  // defender's defence 20 and armour 10: sqrt(2.5) x 30 = 47; neutral elements leave 47.
  UseSkill(1, 100);
  gGameRandSeed = 12345;
  const std::vector<int32_t> f = Factors(1);
  ASSERT_TRUE(ApplyDamage(defender, 0, attacker, 1, 0));
  EXPECT_EQ(PopupValues(), (std::vector<int32_t>{f[0] * 47 / 100}));
  EXPECT_EQ(defender->hp, 500 - f[0] * 47 / 100);
  EXPECT_EQ(defender->action, kUnitActionDamaged);
}

TEST_F(DamageRules, SeveralHitsShareTheDamageAndTheirSumFollows) {
  // 41 in two hits: 20 each before the factor, then the total as a third number.
  defender->defence = 20 + 6;  // 94 - sqrt(2.5) x 36 (56) = 38; element 108 % makes it 41
  for (auto& row : gAttributeMatrix) row[0] = 108;
  UseSkill(2, 100);
  gGameRandSeed = 777;
  const std::vector<int32_t> f = Factors(2);
  ASSERT_TRUE(ApplyDamage(defender, 0, attacker, 1, 0));
  const int32_t a = f[0] * 20 / 100, b = f[1] * 20 / 100;
  EXPECT_EQ(PopupValues(), (std::vector<int32_t>{a, b, a + b}));
  EXPECT_EQ(gDamagePopups.data[0].delay, 5);
  EXPECT_EQ(gDamagePopups.data[1].delay, 0);
  EXPECT_EQ(gDamagePopups.data[2].delay, 30);
  EXPECT_EQ(defender->hp, 500 - a - b);
}

TEST_F(DamageRules, AChanceBelowTenIsRaisedToTen) {
  // A seed whose chance draw falls between 3 and 9: a 3 % skill hits because 10 % counts.
  uint32_t seed = 1;
  for (;; seed++) {
    gGameRandSeed = seed;
    const int scaled = (GameRand(0) * 25) >> 13;
    if (scaled >= 3 && scaled < 10) break;
  }
  UseSkill(1, 3);
  attacker->hitBonus = 1, attacker->dex = 1;
  gGameRandSeed = seed;
  ASSERT_TRUE(ApplyDamage(defender, 0, attacker, 1, 0));
  ASSERT_EQ(gDamagePopups.count, 1);
  EXPECT_GT(gDamagePopups.data[0].value, 0) << "a hit, not the miss's 0";
}

TEST_F(DamageRules, DirectDamageDefeatsAndNothingReachesTheInvulnerable) {
  defender->invulnerable = 1;
  gActionRunning = 1;
  ASSERT_TRUE(ApplyDamage(defender, 900, attacker, 1, 1));
  EXPECT_EQ(defender->hp, 500);
  EXPECT_EQ(gDamagePopups.count, 0);
  EXPECT_EQ(gActionRunning, 0u);

  defender->invulnerable = 0;
  defender->aiMode = 1;
  ASSERT_TRUE(UnitStatusSet(attacker, defender, kStatusSleep, 3, 0, 0));
  ASSERT_TRUE(ApplyDamage(defender, 900, attacker, 1, 1));
  EXPECT_EQ(defender->hp, 0);
  EXPECT_EQ(defender->action, kUnitActionDown);
  EXPECT_EQ(defender->countdown, 10);
  EXPECT_EQ(defender->lastAttacker, attacker->index);
  EXPECT_EQ(*UnitStatusTurns(defender, kStatusSleep), 0) << "a defeat clears every status";
  EXPECT_EQ(defender->aiMode, 2) << "hit units wake";
}

TEST_F(DamageRules, TheLeaderCoversTheUnitItProtects) {
  Unit& leader = gUnits.data[1];
  leader = *defender;
  leader.index = 1, leader.typeRow = 1, leader.cellX = 4;
  defender->flags = 2;
  ASSERT_TRUE(ApplyDamage(defender, 30, attacker, 1, 1));
  EXPECT_EQ(defender->hp, 500);
  EXPECT_EQ(leader.hp, 470);
}

TEST_F(DamageRules, ABlockedCellKnocksTheUnitOut) {
  Cell(2, 1).noEntry = 1;
  MapDeriveCells();
  ASSERT_TRUE(ApplyDamage(defender, 0, nullptr, 0, 1));
  EXPECT_EQ(defender->hp, 0);
  EXPECT_EQ(defender->action, kUnitActionDown);
}

TEST_F(DamageRules, NumbersWaitTheirDelayRiseAndFadeAndThenLetTheActionGo) {
  ASSERT_TRUE(DamagePopupAdd(defender, 12, 2));
  ASSERT_TRUE(DamagePopupAdd(defender, 0, 0));
  gActionRunning = 1;
  ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
  int frames = 0;
  while (gDamagePopups.count == 2 && frames < 200) {
    ASSERT_TRUE(DrawDamagePopups());
    frames++;
  }
  // 8 frames of 16, 14 of 5 and 28 of 3 take the timer to 280.
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(gDamagePopups.data[0].value, 12) << "the delayed one is still rising";
  EXPECT_EQ(gActionRunning, 1u);
  ASSERT_TRUE(DrawDamagePopups());
  ASSERT_TRUE(DrawDamagePopups());
  EXPECT_EQ(gDamagePopups.count, 0);
  EXPECT_EQ(gActionRunning, 0u) << "no number left: the action is over";
  Device3DEndScene(gD3DDevice);
}

// With no number showing, a running action is let go at once; its target marks go with it only
// once its unit stands again (or numbers have just been shown): before its hit an item or a skill
// still reads its targets from them.
TEST_F(DamageRules, ALetGoActionKeepsItsTargetMarksUntilItsUnitStands) {
  struct Case {
    const char* name;
    int32_t action;
    bool shown;  // a number ended in this frame
    uint8_t mark;
  } cases[] = {{"an item before its hit", kUnitActionItem, false, 9},
               {"a skill before its hit", kUnitActionSkill, false, 9},
               {"a skill whose numbers have been shown", kUnitActionSkill, true, 0},
               {"the unit standing again", kUnitActionStand, false, 0}};
  ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OverlayReset(6, 3));
    OverlaySetMark(2, 1, 9);
    gCurrentUnit = attacker->index;
    attacker->action = c.action;
    if (c.shown) {
      ASSERT_TRUE(DamagePopupAdd(defender, 5, 0));
      gDamagePopups.data[0].alive = 0;
    }
    gActionRunning = 1;
    ASSERT_TRUE(DrawDamagePopups());
    EXPECT_EQ(gActionRunning, 0u);
    EXPECT_EQ(OverlayMarkAt(2, 1), c.mark);
  }
  Device3DEndScene(gD3DDevice);
}

}  // namespace
