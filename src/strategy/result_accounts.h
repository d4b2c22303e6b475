// The result screen's bookkeeping: the partners' bonus, the participant cards and the best one.
#pragma once
#include <cstdint>

constexpr int kResultCards = 6;

struct ResultParticipant {
  int32_t person;  // -1 = none
  int32_t state;   // 0 normal, 1 level up, 2 fell (the card's frame row)
  int32_t levelUp;
  int32_t skill;
};
extern ResultParticipant gResultParticipants[kResultCards];

// Persons 1..15 in the sortie (state 2) with their bonus flag add their trust F[40 + p] to their
// points, and person 0 gains 10 points for each of them.
void AddSortieBonus();
// The first six persons in the sortie (state 2 or 3), with level-up and fell marks from their
// battle results; the remaining cards get person -1.
void SetupResultParticipants();
// Highest points, then highest level, then most EXP; the card index of the first kept card with
// points above 0, or -1.
int32_t FindBestParticipant();
// The last page of the gained items, six to a page: (pairs - 1) / 6, at least 0.
int32_t ResultItemLastPage();
