/*
 * Checks the shop's arithmetic and what trades do to the save: prices, buying, selling, the item
 * list, the spec text and the colour of the card's total. The fixture installs a small weapon
 * table, and the tests set stock, possessions and money themselves. BuyItem and SellItem take no
 * arguments but work on the item and quantity in gShop, so Card has to come before them. They
 * return 1 when the trade went through.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "dcn_fixture.h"
#include "strategy/money.h"
#include "strategy/shop_mode.h"
#include "strategy/shop_trade.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_frame.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

// Word index of the base price in a weapon table row.
constexpr uint32_t kPrice = 75;

// Items: 1 a sword (never traded), 2..8 weapons of kind 1 priced 100 x n, 9 an item of kind 4.
class ShopTradeTest : public strategytest::PersonTableTest {
 protected:
  void SetUp() override {
    PersonTableTest::SetUp();
    TableRows w(kTableWeaponBase, 12);
    for (uint32_t n = 1; n <= 8; ++n) {
      w.Word(n, kWbKind, 1);
      w.Word(n, kPrice, int32_t(100 * n));
    }
    w.Word(9, kWbKind, 4);
    w.Word(9, kPrice, 100);
    Install(kTableWeaponBase, w);
    gScriptScene.F[kFPricePercent] = 120;
    // gShop is global, so a card or list from an earlier test would otherwise carry over.
    std::memset(&gShop, 0, sizeof gShop);
  }
  void Card(int32_t item, int32_t quantity) {
    gShop.cardItem = item;
    gShop.quantity = quantity;
  }
  // Both point into gSubFrameSave itself, so a trade's effect shows through them at once.
  int32_t* stock = gSubFrameSave.shopStock;
  int32_t* owned = gSubFrameSave.possession;
};

TEST_F(ShopTradeTest, PricesTakeThePercentOnlyWhenBuying) {
  // At the fixture's 120 percent item 1 costs 100 x 120 / 100 = 120, but it sells for half its
  // base price, 50.
  EXPECT_EQ(ShopUnitPrice(1), 120);
  EXPECT_EQ(ShopSellPrice(1), 50);
  EXPECT_EQ(ShopTotal(kShopBuy, 3, 1), 360);
  EXPECT_EQ(ShopTotal(kShopSell, 3, 1), 150);
  gScriptScene.F[kFPricePercent] = 33;  // 300 x 33 / 100 = 99, truncated
  EXPECT_EQ(ShopUnitPrice(3), 99);
}

TEST_F(ShopTradeTest, BuyingMovesStockToPossessionsForMoney) {
  SetMoney(1000);
  stock[2] = 5;
  Card(2, 3);  // 3 x 240
  EXPECT_EQ(BuyItem(), 1);
  EXPECT_EQ(GetMoney(), 280);
  EXPECT_EQ(stock[2], 2);
  EXPECT_EQ(owned[2], 3);

  struct Case {
    const char* what;
    int32_t item, quantity, result;
  } refused[] = {
      {"more than the stock", 2, 3, 0},
      {"item 1", 1, 1, 0},
      {"more than the money", 2, 2, -1},  // 480 > 280
  };
  // With nine in stock and a price of 120 against 280 in hand, the item number is the one reason
  // left to refuse item 1.
  stock[1] = 9;
  // The cases share one purse and stock, which works because a refusal changes neither. Too little
  // stock gives 0, too little money -1.
  for (const Case& c : refused) {
    Card(c.item, c.quantity);
    EXPECT_EQ(BuyItem(), c.result) << c.what;
    EXPECT_EQ(GetMoney(), 280) << c.what;
    EXPECT_EQ(stock[2], 2) << c.what;
    EXPECT_EQ(owned[2], 3) << c.what;
    EXPECT_EQ(owned[1], 0) << c.what;
  }
}

TEST_F(ShopTradeTest, SellingPaysHalfTheBasePriceWithinTheCap) {
  owned[4] = 2;
  SetMoney(10);
  // Half of 400 is 200, so two bring 400 and the money goes from 10 to 410. The sold items join
  // the shop's stock.
  Card(4, 2);
  EXPECT_EQ(SellItem(), 1);
  EXPECT_EQ(GetMoney(), 410);
  EXPECT_EQ(owned[4], 0);
  EXPECT_EQ(stock[4], 2);

  Card(4, 1);
  EXPECT_EQ(SellItem(), 0) << "none left";
  owned[1] = 1;
  Card(1, 1);
  EXPECT_EQ(SellItem(), 0) << "item 1";
  EXPECT_EQ(GetMoney(), 410);

  // Item 8 would pay 400 with only 10 left to the cap: the sale still succeeds and the excess is
  // lost. SetMoney holds to the same cap.
  SetMoney(kMoneyMax - 10);
  owned[8] = 1;
  Card(8, 1);
  EXPECT_EQ(SellItem(), 1);
  EXPECT_EQ(GetMoney(), kMoneyMax);
  SetMoney(kMoneyMax + 5);
  EXPECT_EQ(GetMoney(), kMoneyMax);
}

TEST_F(ShopTradeTest, ListHoldsTheCategoryInItemOrderFivePerPage) {
  for (int item = 1; item <= 9; ++item) stock[item] = 1;
  owned[5] = 1;
  owned[9] = 2;
  // Item 1 is left out although it is in stock, and item 9 is of another kind. The result is the
  // last page, counted from 0.
  EXPECT_EQ(BuildShopList(kShopBuy, 1), 1);  // items 2..8: seven entries, two pages
  const int32_t expected[] = {2, 3, 4, 5, 6, 7, 8, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gShop.list[i], expected[i]) << i;

  // Selling lists possessions instead of stock. The -1 after item 5 also shows that the longer
  // list built before is gone.
  EXPECT_EQ(BuildShopList(kShopSell, 1), 0);
  EXPECT_EQ(gShop.list[0], 5);
  EXPECT_EQ(gShop.list[1], -1);
  EXPECT_EQ(BuildShopList(kShopBuy, 6), 0) << "an empty category is one page";
  EXPECT_EQ(gShop.list[0], -1);
}

TEST_F(ShopTradeTest, SpecTextFormatsTheFiguresOfTheKind) {
  TableRows w(kTableWeaponBase, 4), info(kTableWeaponInfo, 4);
  w.Word(1, kWbKind, 1);
  // Each word holds its own index, so the text shows which words were read and in what order.
  for (uint32_t word : {44u, 51u, 46u, 47u}) w.Word(1, word, int32_t(word));
  info.Text(1, 128, "攻%d 命%d 射%d-%d");
  w.Word(2, kWbKind, 4);
  w.Word(2, kWbOutfitCategory, 6);
  w.Word(2, 47, 7);
  w.Word(2, 33, 3);
  info.Text(2, 128, "%d/%d");
  w.Word(3, kWbKind, 1);
  info.Text(3, 128, "%s%n");  // not integers: nothing is formatted
  Install(kTableWeaponBase, w);
  Install(kTableWeaponInfo, info);
  EXPECT_STREQ(GetItemSpecText(1), "攻44 命51 射46-47");
  EXPECT_STREQ(GetItemSpecText(2), "7/3");
  EXPECT_STREQ(GetItemSpecText(3), "");
  // Row 99 lies past the four rows of the table and gives an empty text.
  EXPECT_STREQ(GetItemSpecText(99), "");
}

// The card's total, written into text item (1, 3) of the card: red while it is more than the
// money, white otherwise.
TEST_F(ShopTradeTest, CardTotalIsRedWhileItIsMoreThanTheMoney) {
  DcnLayout& card = gWorkLayout;
  ASSERT_TRUE(DcnAlloc(&card, 2));
  card.items[0] = dcntest::Item(kDcnTextBox, 3, 0, 0, 0, 60, 20);
  card.items[1] = dcntest::Item(kDcnTextBox, 1, 3, 0, 0, 160, 30);
  card.items[1].sy = 20;
  ASSERT_TRUE(CreateTargaSurface(&card.part[0], 0, 0, 160, 50, 32));
  // The grey fill is neither pure red nor pure white, so it adds nothing to the pixel counts
  // below.
  dcntest::Fill(&card.part[0], 0, 0, 160, 50, 0xFF404040);
  ASSERT_TRUE(DcnCreateTextSurfaces(&card));
  stock[2] = 5;
  // 720 equals the total and is still enough. Both passes draw on one surface, so no white from
  // the first may remain at 719.
  for (int32_t money : {720, 719}) {  // three at 240
    SCOPED_TRACE(money);
    SetMoney(money);
    ShopCardPrice(kShopBuy, 3, 2);
    int red = 0, white = 0;
    // Rows 20 to 49 are the 30 rows of text item (1, 3), which sy = 20 puts there.
    for (int32_t y = 20; y < 50; ++y)
      for (int32_t x = 0; x < 160; ++x) {
        red += dcntest::Rgb(&card.part[0], x, y) == 0xFF0000u;
        white += dcntest::Rgb(&card.part[0], x, y) == 0xFFFFFFu;
      }
    EXPECT_EQ(red > 0, money < 720);
    EXPECT_EQ(white > 0, money >= 720);
  }
  DcnFree(&card);
}

}  // namespace
