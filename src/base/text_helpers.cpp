/*
 * Writes numbers into caller-supplied text buffers and searches text backwards. The three
 * functions share no state and do not check the buffer's size, so the caller must provide room for
 * the characters and the terminator.
 */
#include "base/text_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int AppendNumber(int value, int width, char* text) {
  if (width <= 0) return 1;
  char number[16];
  int length = std::snprintf(number, sizeof number, "%d", value);
  char* out = text + std::strlen(text);
  if (length >= width) {
    // Keeps the low digits: 1234 in width 3 appends "234".
    std::memcpy(out, number + length - width, (size_t)width);
  } else {
    std::memset(out, '0', (size_t)(width - length));
    std::memcpy(out + width - length, number, (size_t)length);
  }
  out[width] = 0;
  return 1;
}

const char* FindLastChar(int ch, const char* text) {
  size_t length = std::strlen(text);
  if (length == 0) return nullptr;
  // Starts at the terminator, not the last character, so that ch 0 can match.
  for (size_t i = length + 1; i-- > 0;)
    if (text[i] == (char)ch) return text + i;
  return nullptr;
}

void FloatToText(double value, int digits, char* text) {
  text[0] = 0;
  if (digits <= 0) return;
  if (!std::isfinite(value)) value = 0.0;
  int precision = digits > 17 ? 17 : digits;
  // "%e" gives the rounded significant digits and the exponent in one go.
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, std::fabs(value));
  std::string mantissa;
  const char* p = scientific;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
  // 1234.5 with six digits prints as 1.23450e+03: the mantissa becomes 123450 and point 4, which
  // gives "1234.50", cut below to "1234.5".
  int point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;  // digits before the decimal point
  if (value == 0.0) point = 0;

  std::string out;
  if (std::signbit(value) && value != 0.0) out.push_back('-');
  if (point > 0) {
    std::string whole = mantissa.substr(0, (size_t)point);
    whole.resize((size_t)point, '0');
    out += whole;
    out.push_back('.');
    if ((size_t)point < mantissa.size()) out += mantissa.substr((size_t)point);
  } else {
    out += "0.";
    out.append((size_t)-point, '0');
    out += mantissa;
  }
  // The sign and the point count towards digits here.
  if (out.size() > (size_t)digits) out.resize((size_t)digits);
  std::memcpy(text, out.c_str(), out.size() + 1);
}
