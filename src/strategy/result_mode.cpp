/*
 * Runs the bookkeeping after a battle and computes the single steps of the result screen's
 * count-ups.
 */
#include "strategy/result_mode.h"

#include "strategy/battle_arithmetic.h"
#include "strategy/person_growth.h"
#include "strategy/result_accounts.h"
#include "strategy/subframe_save_block.h"

void ResultStartAccounts() {
  StoreUnitResults();
  AddSortieBonus();
}

int ResultAccountsOnly() {
  ResultStartAccounts();
  SetBattleExp();
  return 1;
}

int ResultCardStillCounting(int32_t card, int32_t counter) {
  if (card < 0 || card >= kResultCards) return 0;
  const int32_t p = gResultParticipants[card].person;
  if (p < 0 || p >= kPersonCount) return 0;
  const BattleResult& result = gSubFrameSave.results[p];
  return counter < result.exp || counter < result.defeated;
}

int32_t NextResultMoney(int32_t shown, int32_t total) {
  if (shown >= total) return total;
  // A total of 1030 gives steps of 20: the display reaches 1020, and the remaining 10 are added in
  // one go.
  int32_t step = total / 50;
  if (step < 1) step = 1;
  return total - shown <= step ? total : shown + step;
}
