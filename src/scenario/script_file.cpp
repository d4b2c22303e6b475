/*
 * Adds or subtracts one shared shift per byte, so decoding restores the text only under the shift
 * that encoded it.
 */
#include "scenario/script_file.h"

#include "base/format_keys.h"

void ScriptEncodeBytes(uint8_t* data, size_t size) {
  uint8_t shift = GetFormatKeys().scriptShift;
  for (size_t i = 0; i < size; ++i) data[i] = (uint8_t)(data[i] + shift);
}

void ScriptDecodeBytes(uint8_t* data, size_t size) {
  uint8_t shift = GetFormatKeys().scriptShift;
  for (size_t i = 0; i < size; ++i) data[i] = (uint8_t)(data[i] - shift);
}
