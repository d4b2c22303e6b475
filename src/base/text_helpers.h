// Text helpers for the screens' number fields and byte-wise searches.
#pragma once

// Appends value in decimal, right-aligned in width characters and padded with '0'; a longer number
// keeps only its last width characters. Returns 1.
int AppendNumber(int value, int width, char* text);
// The last byte of text equal to ch (byte by byte, not aware of double-byte characters); null for an
// empty text; ch 0 finds the terminator.
const char* FindLastChar(int ch, const char* text);
// The first digits significant digits of value, rounded, as "-", integer part, ".", fraction, or
// "0." and leading zeros for values below 1; the whole text is cut after digits characters.
void FloatToText(double value, int digits, char* text);
