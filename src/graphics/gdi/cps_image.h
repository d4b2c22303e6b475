// ".cps" containers: a compressed, lightly scrambled wrapper around an image file image.
//
// Layout (little-endian): a u32 header XORed with the format's CPS key, unscrambled bits 0-27 the
// output size and bits 28-31 the method, then the method's payload:
//   0 stored      the output bytes
//   1 runs        bit stream: 4-bit n (count n + 1), 1-bit flag; 1: count 8-bit literals,
//                 0: one 8-bit byte written count times
//   2 word table  bytes 4-35 sixteen u16 words, byte 36 the last output byte (odd sizes), byte 37
//                 unused, bit stream from 38: per word a flag; 1: a 16-bit word, 0: the number of 0
//                 bits before a 1 (at most 15, the 15th ends it) indexes the table
//   3 back refs   the first 128 output bytes as they are (a smaller output is stored whole), then a
//                 bit stream: flag 1: 7-bit distance d, 4-bit length l, copy l + 2 bytes from
//                 d + 1 back; flag 0: an 8-bit literal
// Bit streams run from the least significant bit of each byte upward; a field of n bits comes most
// significant bit first. Containers of 776 bytes or more also have their payload scrambled (see
// format_keys.h).
#pragma once
#include <cstdint>

// Decodes a container of dataSize bytes into a new malloc'ed block (*out must be null on entry; the
// caller frees the block). The container is unscrambled in place, so a buffer decodes once. A
// damaged container (unknown method, a size its payload cannot hold, a stream that ends early or
// reaches before the output's start) fails with *out null and *outSize 0.
int CpsDecode(void* data, uint32_t dataSize, void** out, uint32_t* outSize);

// Wraps `size` bytes (below 2^28) into a container of the given method 0..3, as a new malloc'ed block.
int CpsEncode(const void* image, uint32_t size, uint32_t method, void** out, uint32_t* outSize);

// The payload scrambling of a whole container, and its inverse; containers under 776 bytes are left
// as they are.
void CpsScramblePayload(uint8_t* data, uint32_t dataSize);
void CpsUnscramblePayload(uint8_t* data, uint32_t dataSize);
