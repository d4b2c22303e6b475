// The result screen after a battle (screen slot 22).
#pragma once
#include <cstdint>

// The bookkeeping every result screen starts with: the battle units' final state into their
// persons' results, then the partners' bonus.
void ResultStartAccounts();
// ResultFunc with show = 0: the bookkeeping, then the results moved into the persons at once
// (SetBattleExp). Returns 1, finished.
int ResultAccountsOnly();

// Screen 22: with show 0 only the bookkeeping; else the cards, the gained items and the money
// counted up, until OK (or Enter) closes it and the results reach the persons. 0 running, 1 finished.
int ResultFunc(int32_t show);
// The pictures, sounds, help box and draw callback; 1, or 0 after a box.
int InitResult();
void ReleaseResult();

// The count-ups, one frame at a time. A card still counts while the counter is below its points
// or its defeated enemies; the shown money grows by a fiftieth of the battle's money (at least 1)
// up to it.
int ResultCardStillCounting(int32_t card, int32_t counter);
int32_t NextResultMoney(int32_t shown, int32_t total);
