// Little-endian fields of the stored formats, read and written byte by byte.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 34 12
// gives 0x1234.
inline uint16_t LoadU16LE(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline uint32_t LoadU32LE(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
inline void StoreU16LE(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
inline void StoreU32LE(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}
// The cast turns the top bit into the sign: FF FF loads as 65535 and becomes -1.
inline int16_t LoadI16LE(const uint8_t* p) { return (int16_t)LoadU16LE(p); }
inline int32_t LoadI32LE(const uint8_t* p) { return (int32_t)LoadU32LE(p); }
inline float LoadF32LE(const uint8_t* p) {
  const uint32_t bits = LoadU32LE(p);
  float f;
  // Copies the bit pattern; a plain cast would convert the integer's value instead.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline void StoreF32LE(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  StoreU32LE(p, bits);
}
// A field appended to a file image being written.
inline void AppendU32LE(std::vector<uint8_t>* out, uint32_t v) {
  uint8_t b[4];
  StoreU32LE(b, v);
  out->insert(out->end(), b, b + 4);
}
inline void AppendF32LE(std::vector<uint8_t>* out, float f) {
  uint8_t b[4];
  StoreF32LE(b, f);
  out->insert(out->end(), b, b + 4);
}
