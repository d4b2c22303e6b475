/*
 * Checks how SetBattleCharaData turns person records and enemy rows into battle units, along with
 * some table look-ups. Slot 0 with type 0 places the whole sortie in slots 1 to 6; other calls
 * fill one slot, the type being the PersonBase row plus one. A person's unit combines the record
 * with equipment, bonus and packed table words, while an enemy's comes from its row. The tests
 * therefore prepare the tables, gPersons and the F flags before the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/skill_table.h"
#include "battle_fixture.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"

namespace {

using namespace strategytest;

// PersonBase rows 0..17; rows 16 and 17 are enemies. Row 16: DEX 50, level 4 (0-based), 80 HP,
// 7 AP, 20 SP, the sword in hand, worth 30 points.
class BattleCharaTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    TableRows w = BattleWeapons();
    w.Text(kSword, kWbAttackSoundByte, "SE_ATK");
    w.Text(kSword, kWbHitSoundByte, "Not");
    // These pairs are packed as thousands and units, but not all the same way round: the sword's
    // effect pair becomes 1 * 1000 + 9 = 1009 and its projectile 6 * 1000 + 31 = 6031, while the
    // effect pair of the carried ring becomes 2 * 1000 + 7 = 2007.
    w.Word(kSword, kWbEffectLow, 1);
    w.Word(kSword, kWbEffectHigh, 9);
    w.Word(kSword, kWbProjectileHigh, 6);
    w.Word(kSword, kWbProjectileLow, 31);
    w.Word(kSword, kWbModelHigh, 2);
    w.Word(kSword, kWbModelLow, 5);
    w.Word(kCritRing, kWbEffectLow, 7);
    w.Word(kCritRing, kWbEffectHigh, 2);
    Install(kTableWeaponBase, w);
    TableRows pb(kTablePersonBase, 18);
    // Text takes a byte offset and Word a word index, hence the times 4 on the picture name.
    pb.Text(2, 296, "SE_WALK_LONG_NAME");
    pb.Text(16, kPbPictureName * 4, "Enemy");
    pb.Text(16, 296, "Not");
    pb.Word(16, kPbLevel, 4);
    pb.Word(16, kPbHp, 80);
    pb.Word(16, kPbAp, 7);
    pb.Word(16, kPbSp, 20);
    pb.Word(16, (int)kPbStats + kStatDex, 50);
    pb.Word(16, (int)kPbStats + kStatStrength, 33);
    pb.Word(16, kPbItems + 6, kSword);
    pb.Word(16, kPbPoints, 30);
    Install(kTablePersonBase, pb);
  }
  int32_t* F = gScriptScene.F;
};

TEST_F(BattleCharaTest, SortieOfSevenPlacesTheFirstSix) {
  // Both 2 and 3 count as being in the sortie, 1 does not. Seven persons are marked for six slots,
  // so person 9 is left out and the box appears.
  for (int32_t p : {0, 2, 3, 5, 6, 8, 9}) F[kFSortie + p] = p % 2 ? 3 : 2;
  F[kFSortie + 1] = 1;  // available, not in the sortie
  SetBattleCharaData(0, 0);
  // Persons are placed in ascending order without gaps, and typeRow is the person plus one.
  const int32_t placed[] = {0, 2, 3, 5, 6, 8};
  for (int32_t slot = 1; slot <= 6; ++slot) EXPECT_EQ(U(slot).typeRow, placed[slot - 1] + 1) << slot;
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(LastBox(), "SetBattleCharaData: キャラクター出撃数が６人以上");
  EXPECT_EQ(U(7).typeRow, 0);
}

TEST_F(BattleCharaTest, ShortSortieClearsTheRestOfTheParty) {
  // The fill makes leftovers visible: slots 4 to 6 have to come back as zero in every byte, while
  // slot 7, outside the party, has to keep its 0x5a.
  for (int32_t slot = 1; slot <= 7; ++slot) std::memset(&U(slot), 0x5a, sizeof(Unit));
  for (int32_t p : {4, 7, 12}) F[kFSortie + p] = 2;
  SetBattleCharaData(0, 0);
  EXPECT_EQ(U(3).typeRow, 13);
  const Unit cleared{};
  for (int32_t slot = 4; slot <= 6; ++slot) EXPECT_EQ(std::memcmp(&U(slot), &cleared, sizeof(Unit)), 0) << slot;
  EXPECT_EQ(U(7).index, 0x5a5a5a5a);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

// Armour put on after the record's values with equipment were last summed: the sortie and a person
// placed alone both fight with it.
TEST_F(BattleCharaTest, APersonFightsWithWhatItWearsNow) {
  TableRows w = BattleWeapons();
  w.Word(kArmour, kWbHp, 20);
  w.Word(kArmour, kWbStrength, 3);
  Install(kTableWeaponBase, w);
  for (int32_t p : {4, 5}) {
    // The record's sums still say 60 and 10, without the armour. The unit has to show 60 + 20 = 80
    // HP and 10 + 3 = 13 strength, so placing it must not rely on the old sums.
    gPersons[p].hpBase = gPersons[p].hp = 60;
    gPersons[p].stat[kStatStrength] = {10, 10, 0, 0};
    gPersons[p].hardPoint[2] = kArmour;
  }
  // Person 4 arrives through the sortie in slot 1, person 5 (type 6) directly in slot 8.
  F[kFSortie + 4] = 2;
  SetBattleCharaData(0, 0);
  SetBattleCharaData(8, 6);
  for (int32_t slot : {1, 8}) {
    EXPECT_EQ(U(slot).hp, 80) << slot;
    EXPECT_EQ(U(slot).hpMax, 80) << slot;
    EXPECT_EQ(U(slot).strength, 13) << slot;
  }
}

TEST_F(BattleCharaTest, PersonBecomesAUnit) {
  Person& p = gPersons[2];
  std::strcpy(p.secondName, "二つ名");
  std::strcpy(p.pictureName, "Luka");
  p.level = 4;
  p.element = 3;
  p.hpBase = 120, p.apBase = 9, p.spBase = 40;
  // 31 to 34 straddle a step of the bonus: (77 + 32) / 10 is 10, but (77 + 33) / 10 is 11. The
  // stats become 41, 42, 44 and 45.
  for (int k = 0; k < 4; ++k) p.stat[k].base = 31 + k;
  // The first two numbers are packed into one word, 2 * 1000 + 31 = 2031.
  p.skill[0] = {31, 2, 5};
  p.skill[15] = {99, 1, 0};  // the sixteenth skill stays behind
  p.hardPoint[0] = kArmour;
  p.hardPoint[6] = kSword;
  p.hardPoint[8] = kCritRing;
  gSubFrameSave.possession[kSword] = 5;  // bought and kept in the storehouse, carried by nobody
  p.levelGauge = 300;
  F[kFTrust + 2] = 77;
  F[kFBonusFlag + 2] = 1;
  TableRows lv(kTableLvPtData, 3);
  lv.Word(2, 0, 1);
  lv.Word(2, 1, 1);
  Install(kTableLvPtData, lv);
  TableRows sp(kTableSpSkillData, 3);
  // Each word gets a value of its own, word % 50 + 1, so the four specials show which words they
  // were made from: 57 holds 8, 58 holds 9 and 59 holds 10.
  for (uint32_t word : {0u, 1u, 2u, 57u, 58u, 59u}) sp.Word(2, word, (int32_t)(word % 50 + 1));
  Install(kTableSpSkillData, sp);
  // Stale values in the slot, which placing has to replace; flags left over from an earlier unit
  // must not mix with the new ones.
  U(3).word121 = 5;
  U(3).flags = 99;

  SetBattleCharaData(3, 3);
  const Unit& u = U(3);
  EXPECT_STREQ(u.subName, "二つ名");
  EXPECT_STREQ(u.name, "Luka");
  EXPECT_EQ(u.typeRow, 3);
  EXPECT_EQ(u.level, 5);
  EXPECT_EQ(u.hp, 120);
  EXPECT_EQ(u.hpMax, 120);
  EXPECT_EQ(u.ap, 9);
  EXPECT_EQ(u.sp, 40);
  EXPECT_EQ(u.spMax, 40);
  // The active level-point bonus adds (trust 77 + base) / 10 to each stat.
  EXPECT_EQ(u.dex, 41);
  EXPECT_EQ(u.strength, 42);
  EXPECT_EQ(u.defence, 44);
  EXPECT_EQ(u.magic, 45);
  EXPECT_EQ(u.element, 3);
  EXPECT_EQ(u.word121, 0);
  EXPECT_EQ(u.targetShape, 2);
  EXPECT_EQ(u.attackRange, 2);
  EXPECT_EQ(u.attackCost, 3);
  EXPECT_EQ(u.typeWord76, 1009);
  EXPECT_EQ(u.projectile, 6031);
  EXPECT_EQ(u.typeWord78, 2005);
  EXPECT_STREQ(u.attackSound, "SE_ATK");
  EXPECT_STREQ(u.hitSound, "");
  EXPECT_STREQ(u.loopSound, "SE_WALK_LON");  // cut at its 12-byte field
  EXPECT_EQ(u.skills[0], 2031);
  EXPECT_EQ(u.skills[14], 0);
  EXPECT_EQ(u.equipment[0], kArmour);
  EXPECT_EQ(u.equipment[6], kSword);
  // The ring from hard point 8 becomes the first carried item: the item number in the low three
  // digits and its effect pair above them, 2007005 in all.
  EXPECT_EQ(u.items[0], 5 + (7 + 2 * 1000) * 1000);
  EXPECT_EQ(u.items[1], 0) << "what the party owns goes into the battle only when carried";
  EXPECT_EQ(u.items[2], 0);
  EXPECT_EQ(u.hitBonus, 200);
  EXPECT_EQ(u.armourDefence, 5);
  EXPECT_EQ(u.weaponAttack, 10);
  EXPECT_EQ(u.points, 77);
  EXPECT_EQ(u.gauge, 300);
  EXPECT_EQ(u.flags, 1);
  EXPECT_EQ(u.special[0], 8);             // Sp[57]
  EXPECT_EQ(u.special[1], 10 + 9 * 1000);  // Sp[59] + Sp[58] x 1000
  EXPECT_EQ(u.special[2], 1);             // Sp[0]
  EXPECT_EQ(u.special[3], 3 + 2 * 1000);   // Sp[2] + Sp[1] x 1000

  // With a gauge but no bonus flag the unit gets flag 8 in place of 1, the state in which
  // AddLvPtGauge gives a person with bonus rules nothing.
  F[kFBonusFlag + 2] = 0;
  SetBattleCharaData(3, 3);
  EXPECT_EQ(U(3).flags, 8);
  lv.Word(2, 1, 0);  // no gauge: the bonus flag is cleared, the flags stay
  Install(kTableLvPtData, lv);
  F[kFBonusFlag + 2] = 1;
  SetBattleCharaData(3, 3);
  EXPECT_EQ(F[kFBonusFlag + 2], 0);
  EXPECT_EQ(U(3).flags, 8);
}

TEST_F(BattleCharaTest, EmptyHandFightsBareHanded) {
  // Place 6 is the hand. When it is empty the unit gets kBareHands there, and shape and range
  // become 1 and 1 where the sword gives 2 and 2.
  SetBattleCharaData(2, 2);
  EXPECT_EQ(U(2).equipment[6], kBareHands);
  EXPECT_EQ(U(2).targetShape, 1);
  EXPECT_EQ(U(2).attackRange, 1);
}

TEST_F(BattleCharaTest, EnemyRowsTakeAShareOfTheirDexBySlot) {
  // The same row with DEX 50 gives 40 in slots 10 and 12, 42 in slot 11 and the full 50 in slot
  // 17, so it is the slot that decides the share.
  const struct {
    int32_t slot, dex;
  } cases[] = {{10, 40}, {11, 42}, {12, 40}, {17, 50}};
  for (const auto& c : cases) {
    SetBattleCharaData(c.slot, 17);
    EXPECT_EQ(U(c.slot).dex, c.dex) << c.slot;
  }
  const Unit& u = U(10);
  EXPECT_STREQ(u.name, "Enemy");
  EXPECT_EQ(u.typeRow, 17);
  EXPECT_EQ(u.level, 5);
  EXPECT_EQ(u.hp, 80);
  EXPECT_EQ(u.ap, 7);
  EXPECT_EQ(u.sp, 20);
  EXPECT_EQ(u.strength, 33);
  EXPECT_EQ(u.equipment[6], kSword);
  EXPECT_STREQ(u.loopSound, "");
  EXPECT_EQ(u.flags, 0);
  // Placing an enemy also adds its row's points to the reward, here 30 for each of the four calls.
  EXPECT_EQ(gSubFrameSave.rewardTotal, 4 * 30);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(BattleCharaTest, RefusedSlotsAndTypes) {
  const struct {
    int32_t slot, type;
    const char* box;
  } cases[] = {
      {20, 3, "SetBattleCharaData: index番号異常 index = 20"},
      {-1, 3, "SetBattleCharaData: index番号異常 index = -1"},
      {3, 1, "SetBattleCharaData: type番号異常 type = 1"},  // person 0 only through the sortie
      {3, 19, "SetBattleCharaData: type番号異常 type = 19"},
  };
  // Type 19 would be row 18, one past the table. Slot 3 is still empty afterwards, so a refused
  // type leaves the unit untouched.
  for (const auto& c : cases) {
    SetBattleCharaData(c.slot, c.type);
    EXPECT_EQ(LastBox(), c.box);
  }
  EXPECT_EQ(U(3).typeRow, 0);
}

TEST_F(BattleCharaTest, LookUps) {
  EXPECT_EQ(GetWeaponPtr(kSword), TableRow(kTableWeaponBase, kSword));
  EXPECT_EQ(GetWeaponPtr(12), nullptr);
  EXPECT_EQ(LastBox(), "GetWeaponPtr: 番号エラー 12");

  TableRows bv(kTableBVInfo, 2);
  bv.Text(1, 0, "敵を全滅させろ");
  bv.Text(1, 256, "城に入れ");
  Install(kTableBVInfo, bv);
  // Conditions count from 1 and their texts lie 256 bytes apart, so 2 picks the text at byte 256.
  // Maps are the table's rows 0 and 1, which makes map 2 the first one refused.
  F[kFVictoryCondition] = 2;
  EXPECT_STREQ(GetMessageConditionVictory(1), "城に入れ");
  EXPECT_EQ(GetMessageConditionVictory(2), nullptr);
  EXPECT_EQ(LastBox(), "GetMessageConditionVictory: マップ番号異常 = 2");
  F[kFVictoryCondition] = 3;
  EXPECT_EQ(GetMessageConditionVictory(1), nullptr);
  EXPECT_EQ(LastBox(), "GetMessageConditionVictory: 勝利条件番号異常 = 3");

  // Only skill 2 is given costs; skill 1 stays at an SP cost of 0 for the minimum checked below.
  gSkillTable.Reserve(4, 4);
  gSkillTable.count = 4;
  gSkillTable.data[2].word[kSkillApCost] = 4;
  gSkillTable.data[2].word[kSkillSpCost] = 3;
  int32_t ap = 0, spCost = 0;
  EXPECT_EQ(GetSkillCosts(2, &ap, &spCost), 1);
  EXPECT_EQ(ap, 4);
  EXPECT_EQ(spCost, 3);
  // 3, 4.5, 6.75: whole parts; a cost of 0 still costs 1.
  const struct {
    // Each level multiplies the cost by 1.5 and the fraction is dropped: 3 * 1.5 = 4.5 gives 4,
    // and 3 * 2.25 = 6.75 gives 6.
    int32_t skill, level, cost;
  } costs[] = {{2, 0, 3}, {2, 1, 4}, {2, 2, 6}, {1, 0, 1}, {1, 2, 1}};
  for (const auto& c : costs) EXPECT_EQ(GetSkillLevelCost(c.skill, c.level), c.cost) << c.skill << "/" << c.level;
  // The skill table is global, so it is emptied here and not left filled for the next test.
  gSkillTable.Free();
}

}  // namespace
