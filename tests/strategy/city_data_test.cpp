// A city's first visit: its level word, the per-visit words and the shops' stock.
#include "strategy/city_data.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "base/game_folders.h"
#include "platform/paths.h"
#include "strategy/strategy_flags.h"
#include "support/test_support.h"
#include "table_fixture.h"

namespace {

using namespace strategytest;

class CityDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game_.path()).c_str());
    // Items 0..3 of the stock: item i has i + 10 x column in stock in the city of that column.
    TableRows stock(kTableShopStock, 4);
    for (uint32_t i = 0; i < 4; ++i)
      for (uint32_t c = 0; c < 8; ++c) stock.Word(i, c, (int32_t)(i + 10 * c));
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("SubFrame/Data/ShopStock.dat"), stock.Bytes()));
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    ClearTables();
    gGameDir[0] = gDataRootPath[0] = 0;
  }
  qktest::TempDir game_;
};

TEST_F(CityDataTest, AFirstVisitClearsTheVisitWordsAndTakesTheCitysStock) {
  int32_t* F = gScriptScene.F;
  F[kFCity] = 3;
  for (int i = 130; i <= 150; ++i) F[i] = 7;
  gSubFrameSave.shopStock[200] = 5;
  EXPECT_EQ(InitCityData(), 1);
  EXPECT_EQ(F[103], 1);
  for (int i = 130; i <= 148; ++i) EXPECT_EQ(F[i], 0) << i;
  EXPECT_EQ(F[149], 7);  // not a visit word
  EXPECT_EQ(F[150], 0);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(gSubFrameSave.shopStock[i], i + 20) << i;
  EXPECT_EQ(gSubFrameSave.shopStock[200], 0);  // beyond the file
  EXPECT_EQ(TableCount(kTableShopStock), 0u);  // the table is not kept
  EXPECT_TRUE(MessageBoxRecorded().empty());

  // A second visit leaves everything as it is.
  F[130] = 4;
  gSubFrameSave.shopStock[1] = 99;
  EXPECT_EQ(InitCityData(), 1);
  EXPECT_EQ(F[130], 4);
  EXPECT_EQ(gSubFrameSave.shopStock[1], 99);
}

TEST_F(CityDataTest, CityNineHasNoStockColumnAndABadCityChangesNothing) {
  int32_t* F = gScriptScene.F;
  F[kFCity] = 9;
  gSubFrameSave.shopStock[2] = 5;
  EXPECT_EQ(InitCityData(), 1);
  EXPECT_EQ(F[109], 1);
  EXPECT_EQ(gSubFrameSave.shopStock[2], 0);
  for (int32_t city : {0, 10, -1}) {
    SCOPED_TRACE(city);
    F[kFCity] = city;
    F[130] = 6;
    const size_t boxes = MessageBoxRecorded().size();
    EXPECT_EQ(InitCityData(), 1);
    EXPECT_EQ(F[130], 6);
    ASSERT_EQ(MessageBoxRecorded().size(), boxes + 1);
    EXPECT_EQ(MessageBoxRecorded().back().text, "city_num Error");
  }
}

}  // namespace
