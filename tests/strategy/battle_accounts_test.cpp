/*
 * Checks what a battle books to the persons in it: points, money, SP used, gained items and the
 * level gauge. Each test sets up units by slot, makes the accounting calls and reads the totals
 * kept for the battle. A unit's typeRow is its PersonBase row plus one, so 1 is person 0, 17 is
 * the enemy in row 16, and 0 is no row. Points, money and SP use of a summoned unit go to the
 * person in its summoner's slot.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle_fixture.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"

namespace {

using namespace strategytest;

// PersonBase row 16 is an enemy worth 30 points and 200 money; the defender in slot 10 is one.
class BattleAccountsTest : public BattleTest {
 protected:
  // The base set-up runs first, so that the rows installed here are the ones in force. PersonBase
  // gets 18 rows, 0 to 17, which makes typeRow 18 the last valid one.
  void SetUp() override {
    BattleTest::SetUp();
    TableRows pb(kTablePersonBase, 18);
    pb.Word(16, kPbPoints, 30);
    pb.Word(16, kPbMoney, 200);
    Install(kTablePersonBase, pb);
    // Gauge gains: person 0 with the bonus rules, person 1 without a gauge, person 5 without rules.
    TableRows lv(kTableLvPtData, 16);
    lv.Word(0, 0, 1);
    // Each word holds ten times its own number plus the person, so a gain names its source: 130 is
    // word 13 of person 0, 135 the same word of person 5.
    for (int32_t p : {0, 5}) {
      lv.Word(p, 1, 1);
      for (uint32_t k = 11; k <= 20; ++k) lv.Word(p, k, (int32_t)(k * 10 + p));
    }
    Install(kTableLvPtData, lv);
  }
  int32_t* F = gScriptScene.F;
};

TEST_F(BattleAccountsTest, DefeatsPayPointsAndMoneyToThePerson) {
  AddExpAndMoney(kAttacker, kDefender);
  U(8).typeRow = 40;
  // The slot is in the low three digits, and the 55 above them must not disturb it. This defeat
  // adds another 30 points and 200 money to the first one's.
  U(8).summoner = 1 + 1000 * 55;  // summoned by slot 1: credited to person 0
  AddExpAndMoney(8, kDefender);
  AddExpAndMoney(11, kDefender);  // computer units keep no accounts
  EXPECT_EQ(gSubFrameSave.results[0].exp, 60);
  EXPECT_EQ(gSubFrameSave.results[0].defeated, 2);
  EXPECT_EQ(F[kFBattleMoney], 400);
  EXPECT_TRUE(MessageBoxRecorded().empty());

  D().typeRow = 19;  // no such row
  AddExpAndMoney(kAttacker, kDefender);
  EXPECT_EQ(LastBox(), "AddExpAndMoney: AttackID = 1  DestoryID = 10");
  D().typeRow = 17;
  // The box names slot 3, the summoner that was looked up, and not unit 8. Neither failed call may
  // pay, so the money stays at 400.
  U(8).summoner = 3;  // a summoner slot without a person
  AddExpAndMoney(8, kDefender);
  EXPECT_EQ(LastBox(), "AddExpAndMoney: AttackID = 3  DestoryID = 10");
  EXPECT_EQ(F[kFBattleMoney], 400);
}

TEST_F(BattleAccountsTest, SpUsedGoesToThePersonOrSummoner) {
  // The person's own 5 and the summon's 3 make 8; the defender's 7 must reach nobody.
  U(8).summoner = 1;
  AddResultSpUsed(kAttacker, 5);
  AddResultSpUsed(8, 3);
  AddResultSpUsed(kDefender, 7);
  EXPECT_EQ(gSubFrameSave.results[0].spUsed, 8);
  for (int p = 1; p < kPersonCount; ++p) EXPECT_EQ(gSubFrameSave.results[p].spUsed, 0);
}

TEST_F(BattleAccountsTest, GainedItemsFillFortyPairs) {
  TableRows w(kTableWeaponBase, 60);
  Install(kTableWeaponBase, w);
  AddGetItem(3);
  GiveItem(1, 3);  // the screens' "gained in battle" road
  EXPECT_EQ(gSubFrameSave.gainedItems[0].item, 3);
  EXPECT_EQ(gSubFrameSave.gainedItems[0].count, 2);
  // Items 10 to 48 are 39 kinds and fill the 40 pairs together with item 3. A new kind is then
  // refused, while one already held needs no free pair.
  for (int32_t item = 10; item < 49; ++item) AddGetItem(item);
  EXPECT_TRUE(MessageBoxRecorded().empty());
  AddGetItem(50);
  EXPECT_EQ(LastBox(), "AddGetItem: 取得アイテムエリアに空きがありません");
  AddGetItem(48);  // a held item still counts
  EXPECT_EQ(gSubFrameSave.gainedItems[39].item, 48);
  EXPECT_EQ(gSubFrameSave.gainedItems[39].count, 2);
  // The nearest numbers on either side of the table's 60 rows.
  for (int32_t bad : {-1, 60}) {
    AddGetItem(bad);
    EXPECT_EQ(LastBox(), "AddGetItem: item_number Error = " + std::to_string(bad));
  }
}

TEST_F(BattleAccountsTest, ClearAndStoreResults) {
  // Leftover values, some of them far into their arrays, show how far the clear reaches. The
  // person's own record has to survive it.
  F[kFBattleMoney] = 9;
  gSubFrameSave.rewardTotal = 9;
  gSubFrameSave.gainedItems[39] = {4, 4};
  gSubFrameSave.results[15].exp = 9;
  gPersons[0].level = 9;
  ClearBattleResult();
  EXPECT_EQ(F[kFBattleMoney], 0);
  EXPECT_EQ(gSubFrameSave.rewardTotal, 0);
  EXPECT_EQ(gSubFrameSave.gainedItems[39].count, 0);
  EXPECT_EQ(gSubFrameSave.results[15].exp, 0);
  EXPECT_EQ(gPersons[0].level, 9);

  // typeRow 3 is person 2, so the values land in results[2] and not under a number taken from the
  // slot. The packed item keeps its upper part, 5 + 77 * 1000 = 77005, while the gauge goes to the
  // person's record.
  U(2).typeRow = 3;
  U(2).hp = 44;
  U(2).items[0] = 5 + 1000 * 77;
  U(2).items[2] = 6;
  U(2).gauge = 640;
  U(3).typeRow = 17;  // an enemy in a party slot is not a person
  U(3).hp = 5;
  U(7).typeRow = 4;   // slot 7 is a summon, not the sortie
  U(7).hp = 5;
  StoreUnitResults();
  const BattleResult& r = gSubFrameSave.results[2];
  EXPECT_EQ(r.hp, 44);
  EXPECT_EQ(r.items[0], 77005);
  EXPECT_EQ(r.items[1], 0);
  EXPECT_EQ(r.items[2], 6);
  EXPECT_EQ(gPersons[2].levelGauge, 640);
  // Slot 7 names person 3 (typeRow 4), so a 5 here would mean that summons were stored too.
  EXPECT_EQ(gSubFrameSave.results[3].hp, 0);
  EXPECT_EQ(gSubFrameSave.results[0].hp, 100);  // slot 1
}

// Person 0's gains are 110 + 10 k for LvPtData word 11 + k; person 5's are 115 + 10 k.
TEST_F(BattleAccountsTest, LevelPointGaugeTable) {
  // One call of AddLvPtGauge: the slots a and d, direct as 1 for a plain attack or 0 for a skill,
  // and the slot whose gauge is read afterwards.
  struct Case {
    const char* name;
    int32_t a, d, direct;
    std::function<void()> setup;
    int32_t watched, gauge;
  };
  // The gains come from words 11 and 13 for a skill and a plain hit, 15 and 17 for the same with a
  // defeat, 14 for a plain hit in the special state, 19 and 20 for being hit. At the cap, 950 +
  // 130 = 1080 becomes 1000. Flag 8 stops person 0 but not person 5, who has no bonus rules.
  const Case cases[] = {
      {"skill hit", kAttacker, kDefender, 0, nullptr, kAttacker, 110},
      {"plain hit", kAttacker, kDefender, 1, nullptr, kAttacker, 130},
      {"skill defeat", kAttacker, kDefender, 0, [this] { D().hp = 0; }, kAttacker, 150},
      {"plain defeat", kAttacker, kDefender, 1, [this] { D().hp = 0; }, kAttacker, 170},
      {"special attack state", kAttacker, kDefender, 1, [this] { A().flags = 2; }, kAttacker, 140},
      {"bonus off", kAttacker, kDefender, 1, [this] { A().flags = 8; }, kAttacker, 0},
      {"at most 1000", kAttacker, kDefender, 1, [this] { A().gauge = 950; }, kAttacker, 1000},
      {"person without a gauge", kAttacker, kDefender, 1, [this] { A().typeRow = 2; }, kAttacker,
       0},
      {"attacker without a row", kAttacker, kDefender, 1, [this] { A().typeRow = 0; }, kAttacker,
       0},
      {"party unit hit", kDefender, kAttacker, 1, nullptr, kAttacker, 190},
      {"party unit hit in special state", kDefender, kAttacker, 0, [this] { A().flags = 2; },
       kAttacker, 200},
      {"party unit hit, bit 4", kDefender, kAttacker, 0, [this] { A().flags = 16; }, kAttacker,
       0},
      {"party unit hit, bonus off", kDefender, kAttacker, 0,
       [this] { A().flags = 8, A().gauge = 300; }, kAttacker, 300},
      {"party unit defeated", kDefender, kAttacker, 1,
       [this] { A().hp = 0, A().gauge = 700; }, kAttacker, 0},
      {"summon credits person 5", 8, kDefender, 1,
       [this] { U(8).typeRow = 40, U(3).typeRow = 6, U(3).flags = 8; }, 3, 135},
      {"summon without person 5", 8, kDefender, 1, [this] { U(8).typeRow = 40; }, 8, 0},
      {"summon that is person 5", 8, kDefender, 0, [this] { U(8).typeRow = 6; }, 8, 115},
  };
  for (const Case& c : cases) {
    // Reset keeps one case's edits from reaching the next. Flag 1 is set before setup runs, so a
    // case that assigns flags replaces it and doesn't add to it.
    Reset();
    A().flags = 1;
    if (c.setup) c.setup();
    AddLvPtGauge(c.a, c.d, c.direct);
    EXPECT_EQ(U(c.watched).gauge, c.gauge) << c.name;
  }
}

}  // namespace
