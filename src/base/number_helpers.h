// Numeric helpers shared by the strategy screens and the battle: digits, rectangles, bits,
// percentages and a small stable sort.
#pragma once
#include <cstdint>

// Decimal digits of n without its sign; 0 has one.
int DigitCount(int n);
// Half-open rectangle test, compared unsigned: points left of or above the rectangle miss.
int HitRect(int x, int y, int left, int top, int width, int height);
// Closed rectangle test, signed, edges included.
int PointInRect(int x, int y, int left, int top, int width, int height);
void SwapValues(int32_t* a, int32_t* b);
// Bubble sort of count values, entries equal to endMarker behind all others, equal values kept in
// order. Every exchange is repeated in parallel when it is not null.
void SortValues(int ascending, int32_t* values, int32_t* parallel, int count, int32_t endMarker);
// byte AND (1 << bit) for bit 0..7, else 0.
int bit_chk(int bit, int byte);
// percent of value: 0 below 1 %, value at 100 % or more or when value is 0; otherwise rounded down
// for values up to 100 and up above 100.
int ApplyPercent(int percent, int value);
// value as a whole percentage of maximum, 100 once value reaches maximum.
int GetPercent(int value, int maximum);
// The whole part of a value read from data, its fraction dropped towards zero; values beyond the
// 32-bit range give its ends, and a value that is no number gives 0.
int32_t WholePart(double value);
