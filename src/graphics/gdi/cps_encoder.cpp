// The CPS writer used by the tools: the four methods' encoders.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/format_keys.h"
#include "graphics/gdi/cps_image.h"

namespace {

// The longest distance a 7-bit field can give is 128, so with this many raw bytes ahead of the
// stream every back reference lands inside the output. The decoder's constant must have the same
// value.
constexpr uint32_t kRawHead = 128;

// Appends bits from the least significant bit of each byte upward; fields most significant bit first.
struct BitWriter {
  std::vector<uint8_t>& out;
  // 8 stands for "no byte open": the first bit starts a fresh byte after whatever the vector
  // already holds, and a stream that ends on a byte boundary gets no empty byte behind it. Bits go
  // into the vector's last byte, so nothing else may append while the writer is in use.
  uint32_t bit = 8;

  explicit BitWriter(std::vector<uint8_t>& o) : out(o) {}
  void Bit(uint32_t b) {
    if (bit == 8) {
      out.push_back(0);
      bit = 0;
    }
    out.back() |= (uint8_t)((b & 1) << bit);
    ++bit;
  }
  // The shift runs from n - 1 down to 0, and Bit masks off the higher bits. Field(5, 4) writes 0,
  // 1, 0, 1.
  void Field(uint32_t v, int n) {
    while (n--) Bit(v >> n);
  }
};

// Counts p[0] itself, so the result is at least 1; left must be at least 1 for that byte to exist.
uint32_t RunLength(const uint8_t* p, uint32_t left, uint32_t max) {
  uint32_t n = 1;
  while (n < left && n < max && p[n] == p[0]) ++n;
  return n;
}

void EncodeRuns(const uint8_t* in, uint32_t size, std::vector<uint8_t>& out) {
  BitWriter w(out);
  uint32_t i = 0;
  while (i < size) {
    uint32_t run = RunLength(in + i, size - i, 16);
    // A pair at the start of a group costs 13 bits as a run against 21 as two literals. Inside a
    // literal group the scan below breaks off just for runs of three: a pair there costs 16 bits,
    // while leaving the group and opening another afterwards costs 18.
    if (run >= 2) {
      w.Field(run - 1, 4);
      w.Bit(0);
      w.Field(in[i], 8);
      i += run;
      continue;
    }
    // Literals up to the next run worth its own group.
    uint32_t n = 1;
    while (n < 16 && i + n < size && RunLength(in + i + n, size - i - n, 3) < 3) ++n;
    w.Field(n - 1, 4);
    w.Bit(1);
    for (uint32_t k = 0; k < n; ++k) w.Field(in[i + k], 8);
    i += n;
  }
}

// Works in two passes, counting the words first and then writing them. A last odd byte takes no
// part in either pass and travels in the table's byte 32 alone.
void EncodeWords(const uint8_t* in, uint32_t size, std::vector<uint8_t>& out) {
  std::vector<uint32_t> counts(65536, 0);
  for (uint32_t i = 0; i + 1 < size; i += 2) ++counts[LoadU16LE(in + i)];
  // The sixteen most frequent words, the most frequent at the cheapest index.
  std::vector<uint32_t> words(65536);
  for (uint32_t v = 0; v < 65536; ++v) words[v] = v;
  // Equal counts are ordered by value, so the same input gives the same table each time.
  std::partial_sort(words.begin(), words.begin() + 16, words.end(), [&](uint32_t a, uint32_t b) {
    return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
  });
  std::vector<int> index(65536, -1);
  out.resize(out.size() + 34, 0);
  // Points into the vector, so it holds just until the bit writer below appends and may move the
  // storage.
  uint8_t* table = out.data() + out.size() - 34;
  for (int k = 0; k < 16; ++k) {
    StoreU16LE(table + 2 * k, (uint16_t)words[k]);
    // With fewer than sixteen different words, unused values fill the table; they are stored but
    // get no index.
    if (counts[words[k]]) index[words[k]] = k;
  }
  table[32] = size ? in[size - 1] : 0;
  BitWriter w(out);
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    uint32_t v = LoadU16LE(in + i);
    int k = index[v];
    // An escaped word costs 17 bits, while even the dearest table index costs 16, so a word in the
    // table is never escaped.
    if (k < 0) {
      w.Bit(1);
      w.Field(v, 16);
      continue;
    }
    w.Bit(0);
    for (int z = 0; z < k; ++z) w.Bit(0);
    // Index 2 is written as flag 0, then 0, 0, 1. Index 15 has no closing 1, because the decoder
    // stops after fifteen zeros and would take it for the next word's flag.
    if (k < 15) w.Bit(1);
  }
}

void EncodeBackRefs(const uint8_t* in, uint32_t size, std::vector<uint8_t>& out) {
  uint32_t head = size < kRawHead ? size : kRawHead;
  out.insert(out.end(), in, in + head);
  if (size <= kRawHead) return;
  BitWriter w(out);
  uint32_t i = kRawHead;
  while (i < size) {
    uint32_t bestLength = 0, bestDistance = 0;
    // The 4-bit length field covers 2 to 17. With one byte left the search is skipped and that
    // byte becomes a literal.
    uint32_t maxLength = std::min<uint32_t>(17, size - i);
    // A match may run past i into the bytes it produces, since the decoder copies byte by byte: a
    // long run of one value is found at distance 1.
    for (uint32_t d = 1; d <= 128 && maxLength >= 2; ++d) {
      uint32_t n = 0;
      while (n < maxLength && in[i - d + n] == in[i + n]) ++n;
      if (n > bestLength) {
        bestLength = n;
        bestDistance = d;
        if (n == maxLength) break;
      }
    }
    // A reference takes 12 bits and a literal 9, so two matching bytes already pay off.
    if (bestLength >= 2) {
      w.Bit(1);
      w.Field(bestDistance - 1, 7);
      w.Field(bestLength - 2, 4);
      i += bestLength;
    } else {
      w.Bit(0);
      w.Field(in[i], 8);
      ++i;
    }
  }
}

}  // namespace

int CpsEncode(const void* image, uint32_t size, uint32_t method, void** out, uint32_t* outSize) {
  if (!out || !outSize) return 0;
  *out = nullptr;
  *outSize = 0;
  // The size has 28 bits in the header, below the method. A null image is accepted when the size
  // is 0.
  if ((!image && size) || size > 0x0FFFFFFF || method > 3) return 0;
  const uint8_t* in = (const uint8_t*)image;
  std::vector<uint8_t> c(4, 0);
  // Method 1 with size 0x1234 gives 0x10001234 before the XOR. CpsDecode reads the method both
  // before and after undoing the XOR and rejects a difference, so the key's top four bits must be
  // 0.
  StoreU32LE(c.data(), ((method << 28) | size) ^ GetFormatKeys().cpsKey);
  switch (method) {
    case 0: c.insert(c.end(), in, in + size); break;
    case 1: EncodeRuns(in, size, c); break;
    case 2: EncodeWords(in, size, c); break;
    default: EncodeBackRefs(in, size, c); break;
  }
  // The caller releases the result with free, so the vector's own storage cannot be handed out.
  uint8_t* block = (uint8_t*)malloc(c.size());
  if (!block) return 0;
  memcpy(block, c.data(), c.size());
  // Has to come last: the scrambled positions are derived from the size of the finished container.
  CpsScramblePayload(block, (uint32_t)c.size());
  *out = block;
  *outSize = (uint32_t)c.size();
  return 1;
}
