/*
 * Prepares the figures of the result screen from the battle results, the persons and the script's
 * F values. AddSortieBonus changes the results, so it has to run before SetupResultParticipants
 * judges level-ups by them. FindBestParticipant then works on the cards which that call filled in.
 */
#include "strategy/result_accounts.h"

#include "scenario/script_scene.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_save_block.h"

ResultParticipant gResultParticipants[kResultCards];

void AddSortieBonus() {
  int32_t* F = gScriptScene.F;
  for (int p = 1; p < kPersonCount; ++p) {
    if (F[kFSortie + p] != 2 || F[kFBonusFlag + p] == 0) continue;
    // This adds to the stored results, so a second call for the same battle would give the bonus
    // twice.
    gSubFrameSave.results[p].exp += F[kFTrust + p];
    gSubFrameSave.results[0].exp += 10;
  }
}

void SetupResultParticipants() {
  int taken = 0;
  for (int p = 0; p < kPersonCount && taken < kResultCards; ++p) {
    const int32_t sortie = gScriptScene.F[kFSortie + p];
    if (sortie != 2 && sortie != 3) continue;
    ResultParticipant& card = gResultParticipants[taken++];
    card = {p, 0, 0, 0};
    const BattleResult& result = gSubFrameSave.results[p];
    if (result.exp + gPersons[p].exp >= GetNextExp(p)) card.state = 1, card.levelUp = 1;
    // Falling replaces the level-up state, but levelUp stays 1, so the card of a fallen person can
    // still carry the level-up marks.
    if (result.hp <= 0) card.state = 2;
  }
  for (; taken < kResultCards; ++taken) gResultParticipants[taken] = {-1, 0, 0, 0};
}

int32_t FindBestParticipant() {
  int kept[kResultCards];
  for (int i = 0; i < kResultCards; ++i) kept[i] = gResultParticipants[i].person >= 0;
  // Each key narrows the kept cards to those with its highest value, until one remains.
  auto narrow = [&kept](auto key) {
    int remaining = 0;
    for (int i = 0; i < kResultCards; ++i) remaining += kept[i];
    if (remaining <= 1) return;
    int32_t best = 0;
    // The first kept card sets best whatever its value, so negative values compare correctly too.
    int first = 1;
    for (int i = 0; i < kResultCards; ++i)
      if (kept[i] && (first || key(gResultParticipants[i].person) > best))
        best = key(gResultParticipants[i].person), first = 0;
    for (int i = 0; i < kResultCards; ++i)
      if (kept[i] && key(gResultParticipants[i].person) != best) kept[i] = 0;
  };
  // With points 50, 80, 80 and levels 9, 12, 10, the first key drops card 0 and the second drops
  // card 2, leaving card 1. A full tie goes to the lowest card.
  narrow([](int32_t p) { return gSubFrameSave.results[p].exp; });
  narrow([](int32_t p) { return gPersons[p].level; });
  narrow([](int32_t p) { return gPersons[p].exp; });
  for (int i = 0; i < kResultCards; ++i)
    if (kept[i] && gSubFrameSave.results[gResultParticipants[i].person].exp > 0) return i;
  return -1;
}

int32_t ResultItemLastPage() {
  int32_t count = 0;
  while (count < kGainedItemCount && gSubFrameSave.gainedItems[count].item != 0) ++count;
  // Six items give 5 / 6 = page 0, seven give 6 / 6 = page 1.
  return count > 0 ? (count - 1) / kResultCards : 0;
}
