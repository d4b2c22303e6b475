#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_tables.h"
#include "support/test_support.h"
#include "table_fixture.h"

namespace {

using strategytest::TableRows;

class SubFrameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strategytest::ClearTables();
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game_.path()).c_str());
    MessageBoxRecorderBegin(0);
    for (int t = 0; t < kTableLoadedCount; ++t) Write(t, TableRows(t, 16));
    TableRows attr(kTableAttributeMatrix, 9);
    for (int a = 0; a < 9; ++a)
      for (int b = 0; b < 9; ++b) attr.Word(a, b, 100 + 10 * a + b);
    Write(kTableAttributeMatrix, attr);
    Write(kTableWeaponBase, strategytest::Weapons());
    TableRows persons(kTablePersonBase, 20);
    persons.Text(3, 0, "三番");
    persons.Word(3, kPbItems + 0, 3);
    Write(kTablePersonBase, persons);
  }
  void TearDown() override {
    FreeSubFrameData();
    MessageBoxRecorderEnd();
    gGameDir[0] = gDataRootPath[0] = 0;
  }
  void Write(int table, const TableRows& rows) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file(std::string("SubFrame/Data/") + kTableInfo[table].name), rows.Bytes()));
  }
  qktest::TempDir game_;
};

TEST_F(SubFrameDataTest, LoadsEveryTableAndStartsTheParty) {
  gSubFrameSave.possession[3] = 9;
  gSubFrameSave.shopStock[1] = 4;
  ASSERT_EQ(InitSubFrameData(), 1);
  ASSERT_EQ(InitSubFrameData(), 1);  // every scene start loads it again, over what it loaded before
  EXPECT_STREQ(gDataRootPath, gGameDir);
  EXPECT_EQ(TableCount(kTablePersonBase), 20u);
  EXPECT_EQ(TableCount(kTableWeaponBase), 10u);
  EXPECT_EQ(TableCount(kTableBVInfo), 16u);
  EXPECT_EQ(gAttributeMatrix[0][0], 100);
  EXPECT_EQ(gAttributeMatrix[8][3], 183);
  EXPECT_STREQ(gPersons[3].name, "三番");
  EXPECT_EQ(gPersons[3].hardPoint[0], 3);
  EXPECT_EQ(gSubFrameSave.possession[3], 0) << "counts start empty";
  EXPECT_EQ(gSubFrameSave.shopStock[1], 0);
  FreeSubFrameData();
  EXPECT_EQ(TableCount(kTablePersonBase), 0u);
  EXPECT_EQ(TableRow(kTableWeaponBase, 0), nullptr);
}

TEST_F(SubFrameDataTest, MissingOrShortTablesFailTheLoad) {
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("SubFrame/Data/AttributeMatrix.dat"), std::string(36 * 8, '\0')));
  EXPECT_EQ(InitSubFrameData(), 0) << "eight rows of a 9 x 9 matrix";
  EXPECT_FALSE(MessageBoxRecorded().empty());
  std::remove(game_.file("SubFrame/Data/StLimit.dat").c_str());
  Write(kTableAttributeMatrix, TableRows(kTableAttributeMatrix, 9));
  MessageBoxRecorderClear();
  EXPECT_EQ(InitSubFrameData(), 0);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

// The demo game's tables, as qk-table writes them and the build packs them, load whole and start a
// party whose equipment the weapon table knows.
TEST(SubFrameDemoData, DemoTablesLoadFromTheBuiltPack) {
  if (const char* skip = strategytest::UseDemoGame()) GTEST_SKIP() << skip;
  MessageBoxRecorderBegin(0);
  EXPECT_EQ(InitSubFrameData(), 1);
  EXPECT_EQ(TableCount(kTablePersonBase), 21u);  // sixteen persons and five enemies
  EXPECT_EQ(TableCount(kTableExpData), 100u);
  EXPECT_STREQ(gPersons[0].name, "ミラ");
  EXPECT_EQ(gPersons[0].hardPoint[6], 32) << "the short sword in the hand that fights";
  EXPECT_EQ(gPersons[2].hardPoint[5], 2) << "the axe takes both hands";
  EXPECT_EQ(gPersons[2].hardPoint[6], 2);
  EXPECT_EQ(gAttributeMatrix[1][2], 150);
  // The leader, the one person every sortie holds, reaches her special attack within the first
  // battle: her gauge counts, three plain hits fill it, and she has a special to use it on.
  const int32_t* gains = TableRow(kTableLvPtData, 0);
  ASSERT_TRUE(gains);
  EXPECT_NE(gains[1], 0);
  EXPECT_GE(3 * gains[13], 1000);
  ASSERT_TRUE(TableRow(kTableSpSkillData, 0));
  EXPECT_NE(TableRow(kTableSpSkillData, 0)[0], 0);
  EXPECT_TRUE(MessageBoxRecorded().empty()) << "the font sheets come from the built game too";
  FreeSubFrameData();
  MessageBoxRecorderEnd();
  gGameDir[0] = gDataRootPath[0] = 0;
}

}  // namespace
