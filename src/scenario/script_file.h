// The stored form of a scenario script (".cs"): the Shift-JIS text with every byte shifted up by the
// installation's script shift (GetFormatKeys().scriptShift), modulo 256. The game and the script
// tool both go through these two.
#pragma once
#include <cstddef>
#include <cstdint>

// Plain text to the stored form, in place.
void ScriptEncodeBytes(uint8_t* data, size_t size);
// The stored form back to plain text, in place.
void ScriptDecodeBytes(uint8_t* data, size_t size);
