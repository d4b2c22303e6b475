// The rows of the level mode screen: what each row shows and where, counted up one row at a time.
#pragma once
#include <cstdint>

constexpr int kLvModeRowCount = 9;

struct LvModeRow {
  int32_t leftX, leftY, left;
  int32_t hasRight;
  int32_t rightX, rightY, right;
  int32_t rightRaised;  // the partner's bonus raises the right value: drawn in cyan
};

// Row 1..9 for person p (p 0..15): 1 the skill points gained, 2 the battle trust, 3..9 HP, AP, SP,
// DEX, strength, defence and magic with equipment against the values with the bonus.
// 0 for a row or person out of range.
int GetLvModeRow(int32_t person, int row, LvModeRow* out);
// The partner's and person 0's skill points of this stay.
void GrantLvModeSkillPoints(int32_t person);
