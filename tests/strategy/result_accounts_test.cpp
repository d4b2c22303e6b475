/*
 * Checks how battle results turn into rewards: bonus points, result cards, the best participant,
 * item pages, the money count-up and the final transfer to the persons. Tests put sortie states
 * into gScriptScene.F and points into gSubFrameSave.results, then call the function under test.
 * SetupResultParticipants has to build the cards before FindBestParticipant or
 * ResultCardStillCounting is asked about them. ResultAccountsOnly goes from the raw results to
 * levels and money in one call.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "strategy/result_accounts.h"
#include "strategy/result_mode.h"
#include "strategy/strategy_flags.h"
#include "table_fixture.h"

namespace {

using strategytest::Install;
using strategytest::TableRows;

// Every level of every person needs 100 EXP.
class ResultAccountsTest : public strategytest::PersonTableTest {
 protected:
  // Ten rows stand for levels 0 to 9, and only the first word of each person's entry is filled.
  void SetUp() override {
    PersonTableTest::SetUp();
    TableRows exp(kTableExpData, 10);
    for (uint32_t level = 0; level < 10; ++level)
      for (uint32_t p = 0; p < kPersonCount; ++p) exp.Word(level, p * kExpEntryWords, 100);
    Install(kTableExpData, exp);
  }
  // The default of 10 hp matters for the cards: a person with 0 hp gets card state 2.
  void Sortie(int p, int32_t state, int32_t points, int32_t hp = 10) {
    gScriptScene.F[kFSortie + p] = state;
    gSubFrameSave.results[p].exp = points;
    gSubFrameSave.results[p].hp = hp;
  }
};

TEST_F(ResultAccountsTest, BonusGoesToFlaggedPartnersInTheSortie) {
  int32_t* F = gScriptScene.F;
  Sortie(0, 2, 5);
  Sortie(1, 2, 5);
  Sortie(2, 2, 5);
  Sortie(3, 3, 5);  // state 3 takes no bonus
  // Persons 0 and 3 are flagged too, so their results depend on person and state, not on a missing
  // flag. Person 1 gets 5 + 7 trust = 12.
  for (int p = 0; p < 4; ++p) F[kFBonusFlag + p] = 1, F[kFTrust + p] = 7;
  F[kFBonusFlag + 2] = 0;
  AddSortieBonus();
  EXPECT_EQ(gSubFrameSave.results[0].exp, 15) << "person 0 takes 10 for partner 1 only";
  EXPECT_EQ(gSubFrameSave.results[1].exp, 12);
  EXPECT_EQ(gSubFrameSave.results[2].exp, 5);
  EXPECT_EQ(gSubFrameSave.results[3].exp, 5);
}

TEST_F(ResultAccountsTest, CardsTakeTheFirstSixInTheSortie) {
  // Card state 2 stands for 0 hp and wins over state 1, a level gained: person 4 has 200 points
  // but 0 hp, so it shows state 2 with levelUp still 1. Persons 8 and 9 are in the sortie but find
  // all six cards taken.
  gPersons[3].exp = 60;
  Sortie(1, 1, 500);  // available, not in the sortie
  Sortie(2, 2, 10, 0);
  Sortie(3, 3, 40);   // 40 + 60 reaches the need of 100
  Sortie(4, 2, 200, 0);
  for (int p = 5; p < 10; ++p) Sortie(p, 2, 1);
  SetupResultParticipants();
  struct Want {
    int32_t person, state, levelUp;
  } want[kResultCards] = {{2, 2, 0}, {3, 1, 1}, {4, 2, 1}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
  for (int i = 0; i < kResultCards; ++i) {
    EXPECT_EQ(gResultParticipants[i].person, want[i].person) << i;
    EXPECT_EQ(gResultParticipants[i].state, want[i].state) << i;
    EXPECT_EQ(gResultParticipants[i].levelUp, want[i].levelUp) << i;
  }
  // The cards are still filled from the first setup, so -1 on card 1 shows that a new setup
  // empties what it does not use.
  std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
  Sortie(0, 2, 1);
  SetupResultParticipants();
  EXPECT_EQ(gResultParticipants[1].person, -1);
}

TEST_F(ResultAccountsTest, BestIsPointsThenLevelThenExp) {
  struct Case {
    const char* what;
    int32_t points[3], level[3], exp[3];
    int32_t best;
  } cases[] = {
      {"most points", {5, 9, 7}, {9, 0, 9}, {0, 0, 0}, 1},
      {"equal points: higher level", {9, 9, 1}, {2, 3, 9}, {0, 0, 0}, 1},
      {"equal level: more EXP", {9, 9, 9}, {3, 3, 1}, {10, 50, 90}, 1},
      {"all equal: the first", {4, 4, 4}, {1, 1, 1}, {5, 5, 5}, 0},
      {"no points: none", {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, -1},
  };
  // Persons 0 to 2 land on cards 0 to 2, so the expected number is the same whether read as a card
  // or as a person.
  for (const Case& c : cases) {
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    for (int p = 0; p < 3; ++p) {
      Sortie(p, 2, c.points[p]);
      gPersons[p].level = c.level[p];
      gPersons[p].exp = c.exp[p];
    }
    SetupResultParticipants();
    EXPECT_EQ(FindBestParticipant(), c.best) << c.what;
  }
}

TEST_F(ResultAccountsTest, ItemPagesCountPairsUpToTheFirstEmpty) {
  EXPECT_EQ(ResultItemLastPage(), 0);
  for (int i = 0; i < 7; ++i) gSubFrameSave.gainedItems[i] = {10 + i, 1};
  gSubFrameSave.gainedItems[9] = {30, 1};  // behind the gap: not counted
  // The last page counts from 0: seven pairs need a second page, six fit on one. If entry 9
  // counted, seven pairs would remain after entry 6 is emptied and the last page would stay 1.
  EXPECT_EQ(ResultItemLastPage(), 1);
  gSubFrameSave.gainedItems[6] = {0, 0};
  EXPECT_EQ(ResultItemLastPage(), 0);
}

// The money counts up by a fiftieth of the amount won, at least 1, and never past it.
TEST_F(ResultAccountsTest, MoneyCountsUpByAFiftiethToTheAmountWon) {
  struct Case {
    int32_t shown, total, next;
  } cases[] = {
      {0, 500, 10}, {490, 500, 500}, {495, 500, 500}, {500, 500, 500}, {0, 30, 1},
      {29, 30, 30}, {0, 0, 0}, {0, 99999999, 1999999}, {99000000, 99999999, 99999999},
  };
  // 30 / 50 is 0 and is raised to 1, while 495 + 10 is held at 500.
  for (const Case& c : cases) EXPECT_EQ(NextResultMoney(c.shown, c.total), c.next) << c.shown << " of " << c.total;
  // The frame limit ends the loop even if the money stops rising.
  int32_t shown = 0, frames = 0;
  while (shown < 1234 && frames < 1000) shown = NextResultMoney(shown, 1234), ++frames;
  EXPECT_EQ(shown, 1234);
  EXPECT_EQ(frames, 52) << "24 a frame up to 1224, then the rest";
}

// A card counts while the counter is below its points or its defeated enemies; empty cards never.
TEST_F(ResultAccountsTest, CardsCountUntilPointsAndDefeatedAreReached) {
  // Card 0 stops at its 3 points; card 1 has no points and stops at its 5 defeated. Card 2 is
  // empty, and -1 and kResultCards lie outside the cards.
  Sortie(0, 2, 3);
  Sortie(1, 2, 0);
  gSubFrameSave.results[1].defeated = 5;
  SetupResultParticipants();
  struct Case {
    int32_t card, counter, counting;
  } cases[] = {
      {0, 0, 1}, {0, 2, 1}, {0, 3, 0}, {1, 3, 1}, {1, 4, 1}, {1, 5, 0}, {2, 0, 0}, {-1, 0, 0}, {kResultCards, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResultCardStillCounting(c.card, c.counter), c.counting) << "card " << c.card << " at " << c.counter;
}

TEST_F(ResultAccountsTest, WithoutTheScreenTheResultsReachThePersonsAtOnce) {
  int32_t* F = gScriptScene.F;
  Sortie(0, 2, 30);
  Sortie(1, 2, 80);
  F[kFBonusFlag + 1] = 1;
  F[kFTrust + 1] = 25;  // 80 + 25 pays one level of 100
  gSubFrameSave.results[1].defeated = 3;
  F[kFMoney] = 100;
  F[kFBattleMoney] = 450;
  EXPECT_EQ(ResultAccountsOnly(), 1);
  EXPECT_EQ(gPersons[0].exp, 40) << "30 + 10 for the partner";
  EXPECT_EQ(gPersons[1].level, 1);
  EXPECT_EQ(gPersons[1].exp, 5);
  EXPECT_EQ(gPersons[1].defeated[0], 3);
  // The battle money is moved, not copied: 100 + 450 = 550, and its source drops to 0.
  EXPECT_EQ(F[kFMoney], 550);
  EXPECT_EQ(F[kFBattleMoney], 0);
  EXPECT_EQ(F[kFBonusFlag + 1], 0) << "the bonus flags are cleared without F[177]";
}

}  // namespace
