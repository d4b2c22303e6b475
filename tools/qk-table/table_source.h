// The text form of a strategy data table: one record a line, read into the table's fixed-size
// records.
//
//   # a comment to the end of the line (outside quotes)
//   x 3  "剣" @10 1 @36 5        <- "x N" first: the line stands for N equal records
//
// Tokens, written from the start of the record on:
//   123, -4        one little-endian word at the cursor, which moves on one word
//   "text"         the text (UTF-8 here, Shift-JIS in the record) and its NUL at the cursor; the
//                  cursor moves on by the words the text took
//   @N             the cursor to word N
//   N*V, N*{ ... } the word V, or the tokens in braces, N times
// Bytes no token writes stay 0. A record that would overflow is an error.
#pragma once
#include <cstdint>
#include <string>

// Encodes the source into records of recordBytes; false with a message naming the line.
bool EncodeTableSource(const std::string& source, uint32_t recordBytes, std::string& out, std::string& error);
