/*
 * Keeps the sortie as one state per person in the script variables and derives a compact member
 * list from them. Joining and leaving change only the states, so CreateSortieList has to run again
 * before gSortieList shows the change.
 */
#include "strategy/sortie_list.h"

#include "base/error_message.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"

int32_t gSortieList[kSortieSlots] = {-1, -1, -1, -1, -1, -1};

static int32_t SortieState(int32_t person) {
  return gScriptScene.F[kFSortie + person];
}

static int InSortie(int32_t state) {
  return state == kSortieIn || state == kSortieFixed;
}

int CreateSortieList() {
  for (int32_t& slot : gSortieList) slot = -1;
  int n = 0;
  for (int32_t p = 0; p < kSortiePersons; ++p) {
    if (!InSortie(SortieState(p))) continue;
    // Tested before the write, so a seventh member ends the build and never lands past the last
    // slot.
    if (n == kSortieSlots) {
      ErrorMessage("CreateSortieList", "出撃設定数が６人以上");
      return 0;
    }
    gSortieList[n++] = p;
  }
  return 1;
}

int SortieMemberCount() {
  int n = 0;
  for (int32_t p = 0; p < kSortiePersons; ++p) n += InSortie(SortieState(p));
  return n;
}

int SortieJoin(int32_t person) {
  if (person < 0 || person >= kSortiePersons) return 0;
  // Fixed members use up slots too.
  if (SortieMemberCount() >= kSortieSlots) return 0;
  if (SortieState(person) != kSortieAvailable) return 0;
  gScriptScene.F[kFSortie + person] = kSortieIn;
  return 1;
}

int SortieLeave(int32_t person) {
  if (person < 0 || person >= kSortiePersons) return 0;
  if (SortieState(person) != kSortieIn) return 0;
  gScriptScene.F[kFSortie + person] = kSortieAvailable;
  return 1;
}
