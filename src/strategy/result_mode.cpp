#include "strategy/result_mode.h"

#include "strategy/battle_arithmetic.h"
#include "strategy/person_growth.h"
#include "strategy/result_accounts.h"

void ResultStartAccounts() {
  StoreUnitResults();
  AddSortieBonus();
}

int ResultAccountsOnly() {
  ResultStartAccounts();
  SetBattleExp();
  return 1;
}
