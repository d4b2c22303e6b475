// The party's money, kept in the script word F[153] so that it is saved with the script state.
#pragma once
#include <cstdint>

#include "strategy/dcn_layout.h"

constexpr int32_t kMoneyMax = 99999999;

int32_t GetMoney();
// F[153] = v, at most 99,999,999.
void SetMoney(int32_t v);
// Adds a sum earned to F[153], keeping the cap.
void AddMoney(int64_t amount);
// The money with bitmap font 3 into text item (0, 0) of a screen layout, after clearing that item;
// a value above the cap is written back capped first.
void DrawMoney(DcnLayout* layout);
