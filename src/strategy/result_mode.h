// The result screen after a battle (screen slot 22).
#pragma once
#include <cstdint>

// The bookkeeping every result screen starts with: the battle units' final state into their
// persons' results, then the partners' bonus.
void ResultStartAccounts();
// ResultFunc with show = 0: the bookkeeping, then the results moved into the persons at once
// (SetBattleExp). Returns 1, finished.
int ResultAccountsOnly();
