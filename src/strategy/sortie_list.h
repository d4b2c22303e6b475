// The sortie: the persons who go into the next battle, kept as sortie states in F[110 + p], and
// the ordered list of them that the battle set-up and the result screen read.
#pragma once
#include <cstdint>

constexpr int kSortieSlots = 6;
constexpr int kSortiePersons = 15;  // persons 0..14 take part in the organisation

enum SortieState : int32_t {
  kSortieAbsent = 0,
  kSortieAvailable = 1,
  kSortieIn = 2,
  kSortieFixed = 3,  // in the sortie and cannot be taken out
  // 4 and 5: listed but not selectable
};

// Person numbers in the order of their number, -1 = empty.
extern int32_t gSortieList[kSortieSlots];

// Fills gSortieList from the sortie states. 0 (with a box) when more than six are in the sortie;
// the list then keeps the first six.
int CreateSortieList();
// Persons 0..14 in state 2 or 3.
int SortieMemberCount();
// A person in state 1 joins when fewer than six are in; 1 when the person joined.
int SortieJoin(int32_t person);
// A person in state 2 goes back to the list; a fixed member stays. 1 when the person left.
int SortieLeave(int32_t person);
