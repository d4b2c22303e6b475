// The demo game's items as a player meets them: every person starts with each item in a hard point
// whose outfit list offers it, weapons are listed for the hand the battle fights with, and what the
// shops and the status screen print about an item is there to be printed.
#include <gtest/gtest.h>

#include <cstring>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/city_data.h"
#include "strategy/person.h"
#include "strategy/shop_trade.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "table_fixture.h"

namespace {

constexpr uint32_t kTypeTextByte = 44, kFiguresByte = 128;

class DemoItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* skip = strategytest::UseDemoGame()) GTEST_SKIP() << skip;
    MessageBoxRecorderBegin(0);
    ASSERT_EQ(InitSubFrameData(), 1);
    items = TableCount(kTableWeaponBase);
  }
  void TearDown() override {
    FreeSubFrameData();
    MessageBoxRecorderEnd();
    gGameDir[0] = gDataRootPath[0] = 0;
  }
  static int32_t Word(uint32_t item, uint32_t word) { return TableWord(kTableWeaponBase, item, word, -1); }
  uint32_t items = 0;
};

// The rows as they stand in the table, the party's and the enemies': a two-handed weapon is put in
// the fighting hand, which fills the other hand too.
TEST_F(DemoItemsTest, EveryStartingItemSitsWhereItsOutfitListOffersIt) {
  for (uint32_t row = 0; row < TableCount(kTablePersonBase); ++row) {
    for (int32_t h = 0; h < kOutfitHardPoints; ++h) {
      const int32_t item = TableWord(kTablePersonBase, row, kPbItems + (uint32_t)h, 0);
      if (item == 0) continue;
      EXPECT_EQ(Word((uint32_t)item, kWbOutfitCategory), CreateOutfitList(h)) << "row " << row << " hard point " << h;
      if (row < (uint32_t)kPersonCount) {
        EXPECT_NE(TableWord(kTableWeaponMatrix, (uint32_t)item, row, 0), 0) << "row " << row << " may not wear " << item;
      }
    }
  }
}

// Item 1 is what an empty hand fights with; every weapon is offered for that hand, and only weapons.
TEST_F(DemoItemsTest, WeaponsAreListedForTheHandThatFights) {
  const int32_t hand = CreateOutfitList(kHandRight);
  for (uint32_t i = 1; i < items; ++i) {
    const bool weapon = Word(i, kWbKind) == 1 || Word(i, kWbKind) == 2;
    EXPECT_EQ(weapon, Word(i, kWbOutfitCategory) == hand) << "item " << i;
  }
  EXPECT_EQ(Word(1, kWbKind), 1) << "bare hands";
}

// Each item has its description, its figures, its type text and a row of who may wear it; a
// figures format is only given where the item's kind fills it, so none prints empty or unfilled.
TEST_F(DemoItemsTest, EveryItemHasTheTextsTheScreensPrint) {
  EXPECT_EQ(TableCount(kTableWeaponInfo), items);
  EXPECT_EQ(TableCount(kTableWeaponMatrix), items);
  for (uint32_t i = 1; i < items; ++i) {
    const char* info = reinterpret_cast<const char*>(TableRow(kTableWeaponInfo, i));
    const char* type = reinterpret_cast<const char*>(TableRow(kTableWeaponBase, i)) + kTypeTextByte;
    ASSERT_TRUE(info) << i;
    EXPECT_NE(info[0], 0) << "item " << i << " has no description";
    EXPECT_NE(type[0], 0) << "item " << i << " has no type text";
    EXPECT_EQ(GetItemSpecText((int32_t)i)[0] != 0, info[kFiguresByte] != 0) << "item " << i << ": " << info + kFiguresByte;
    EXPECT_EQ(std::strstr(GetItemSpecText((int32_t)i), "%"), nullptr) << "item " << i;
  }
}

// What the shops stock costs something to buy and pays something to sell, in every city.
TEST_F(DemoItemsTest, EverythingTheShopsStockHasAPrice) {
  int32_t* F = gScriptScene.F;
  const int32_t savedCity = F[kFCity], savedPercent = F[kFPricePercent];
  F[kFPricePercent] = 100;
  int stocked = 0;
  for (int32_t city = 1; city <= 9; ++city) {
    F[kFCity] = city;
    LoadShopStock();
    for (uint32_t i = 0; i < items; ++i) {
      if (gSubFrameSave.shopStock[i] == 0) continue;
      ++stocked;
      EXPECT_GT(ShopUnitPrice((int32_t)i), 0) << "item " << i << " in city " << city;
      EXPECT_GT(ShopSellPrice((int32_t)i), 0) << "item " << i << " in city " << city;
    }
  }
  EXPECT_GT(stocked, 0);
  std::memset(gSubFrameSave.shopStock, 0, sizeof gSubFrameSave.shopStock);
  F[kFCity] = savedCity;
  F[kFPricePercent] = savedPercent;
}

// A good tells the player the truth: one whose description promises a use casts a skill when used
// in battle (its item button is live), and one that casts nothing says what it is for instead.
TEST_F(DemoItemsTest, EveryGoodThatPromisesAUseHasOneInBattle) {
  static const char* const kPromises[] = {"癒", "戻", "避け", "落ち着", "飲", "食べ", "足し", "守"};
  static const char* const kPurposes[] = {"売", "記念", "思い出", "飾り"};
  // Words are looked for at character starts only, so a trail byte never begins a match.
  const auto has = [](const char* text, const auto& words) {
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end;) {
      for (const char* w : words)
        if (std::strncmp(p, w, std::strlen(w)) == 0) return true;
      int length = 1;
      SjisNextChar(p, end, &length);
      p += length;
    }
    return false;
  };
  int goods = 0;
  for (uint32_t i = 1; i < items; ++i) {
    if (Word(i, kWbKind) != 6) continue;
    ++goods;
    const char* text = reinterpret_cast<const char*>(TableRow(kTableWeaponInfo, i));
    const std::string shown = SjisToUtf8(text);
    if (CarriedItemWord((int32_t)i) / 1000 != 0) {
      EXPECT_TRUE(has(text, kPromises)) << "item " << i << " is used in battle but its text does not say so: " << shown;
    } else {
      EXPECT_FALSE(has(text, kPromises)) << "item " << i << " promises a use it does not have: " << shown;
      EXPECT_TRUE(has(text, kPurposes)) << "item " << i << " does not say what it is for: " << shown;
    }
  }
  EXPECT_GT(goods, 0);
}

}  // namespace
