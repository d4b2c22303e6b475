/*
 * Small stateless helpers: all but the two that exchange values in the caller's arrays return a
 * result computed from their arguments alone, and the edge cases are settled before the arithmetic
 * that could overflow or divide by zero.
 */
#include "base/number_helpers.h"

#include <cstdint>

int DigitCount(int n) {
  // Negated as unsigned, so INT_MIN becomes 2147483648 and counts 10 digits without overflowing.
  uint32_t v = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  int digits = 1;
  while (v >= 10) {
    v /= 10;
    digits++;
  }
  return digits;
}

int HitRect(int x, int y, int left, int top, int width, int height) {
  return (uint32_t)(x - left) < (uint32_t)width && (uint32_t)(y - top) < (uint32_t)height;
}

int PointInRect(int x, int y, int left, int top, int width, int height) {
  return left <= x && x <= left + width && top <= y && y <= top + height;
}

void SwapValues(int32_t* a, int32_t* b) {
  int32_t t = *a;
  *a = *b;
  *b = t;
}

void SortValues(int ascending, int32_t* values, int32_t* parallel, int count, int32_t endMarker) {
  if (count < 2) return;
  for (int pass = 0; pass < count; ++pass) {
    for (int i = 0; i + 1 < count; ++i) {
      int32_t a = values[i], b = values[i + 1];
      bool swap;
      if (a == endMarker)
        swap = b != endMarker;
      else if (b == endMarker)
        swap = false;
      else
        swap = ascending ? a > b : a < b;
      // Equal neighbours are never exchanged, which is what keeps their order.
      if (!swap) continue;
      SwapValues(&values[i], &values[i + 1]);
      if (parallel) SwapValues(&parallel[i], &parallel[i + 1]);
    }
  }
}

int bit_chk(int bit, int byte) {
  if (bit < 0 || bit > 7) return 0;
  return byte & (1 << bit);
}

int ApplyPercent(int percent, int value) {
  if (percent < 1) return 0;
  if (value == 0 || percent >= 100) return value;
  int64_t product = (int64_t)percent * value;
  // 33 % of 50 is 16.5 and gives 16; 33 % of 101 is 33.33 and gives 34.
  if (value <= 100) return (int)(product / 100);
  return (int)((product + 99) / 100);
}

int GetPercent(int value, int maximum) {
  if (value >= maximum) return 100;
  if (maximum == 0) return 0;  // only a negative value gets here; avoid the division by zero
  return (int)(value / (maximum * 0.01));
}

int32_t WholePart(double value) {
  // Only NaN differs from itself; it would pass both range tests below and reach an undefined
  // conversion.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return (int32_t)value;
}
