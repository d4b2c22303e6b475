/*
 * Tests the packing and unpacking of containers that start with a keyed four-byte word holding the
 * method in its top four bits and the size in the other 28. Round trips show that encoder and
 * decoder agree with each other, while streams built by hand from Header, PackBits and Join pin
 * the format without the encoder. Damaged containers must fail and hand back no block. The format
 * keys are shared state read by Header as well as by the codec, so the test that replaces them
 * restores them at its end.
 */
#include "graphics/gdi/cps_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/format_keys.h"
#include "dib_test_util.h"
#include "graphics/gdi/dib_surface.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a copy of exactly the container's size (so the sanitizer sees any read past it).
bool Decode(const Bytes& container, Bytes* out) {
  // At least one byte is asked for, since malloc(0) may return null.
  void* exact = malloc(container.size() ? container.size() : 1);
  memcpy(exact, container.data(), container.size());
  void* block = nullptr;
  // A value the decoder must overwrite: after a failure the size has to read 0, not what the
  // caller had there.
  uint32_t size = 12345;
  int ok = CpsDecode(exact, (uint32_t)container.size(), &block, &size);
  free(exact);
  if (!ok) {
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);
    return false;
  }
  // On success the block belongs to the caller, so it is copied out and then freed.
  out->assign((uint8_t*)block, (uint8_t*)block + size);
  free(block);
  return true;
}

Bytes Encode(const Bytes& data, uint32_t method) {
  void* block = nullptr;
  uint32_t size = 0;
  // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function returning
  // void.
  EXPECT_EQ(CpsEncode(data.data(), (uint32_t)data.size(), method, &block, &size), 1);
  Bytes out((uint8_t*)block, (uint8_t*)block + size);
  free(block);
  return out;
}

// A container header: size and method, keyed.
Bytes Header(uint32_t method, uint32_t size) {
  // Method 1 with size 16 gives 0x10000010 before the key is applied; the bytes are then stored
  // lowest first.
  uint32_t word = ((method << 28) | size) ^ GetFormatKeys().cpsKey;
  return {(uint8_t)word, (uint8_t)(word >> 8), (uint8_t)(word >> 16), (uint8_t)(word >> 24)};
}

// Packs a bit string ("1011 0...", spaces ignored) from the least significant bit of each byte up.
Bytes PackBits(const std::string& bits) {
  Bytes out;
  int n = 0;
  for (char c : bits) {
    if (c == ' ') continue;
    // A new byte starts at every eighth bit, and unused bits at the end stay 0. "1111 0 10101011"
    // has 13 bits and packs to 0xAF, 0x1A.
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= (uint8_t)(1 << (n % 8));
    ++n;
  }
  return out;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The data comes from a fixed seed, so a failure repeats exactly. "runs" gives stretches of 37
// equal bytes, and a kind other than "random" or "runs" gives the text.
Bytes Fixture(const char* kind, size_t n) {
  Bytes b(n);
  uint32_t v = 0x12345678;
  for (size_t i = 0; i < n; ++i) {
    v = v * 1103515245u + 12345u;
    // Takes bits 16 to 23, as the low bits of such a generator repeat after a short period.
    if (!strcmp(kind, "random")) b[i] = (uint8_t)(v >> 16);
    else if (!strcmp(kind, "runs")) b[i] = (uint8_t)((i / 37) * 11);
    else b[i] = (uint8_t)"QKQKQK image data "[i % 18];  // repeats: back references
  }
  return b;
}

// The lengths 127, 128 and 129 lie around the 128 bytes that method 3 stores unpacked at the
// front.
TEST(CpsImage, RoundTripsEveryMethod) {
  DibSurface picture;
  dibtest::MakeWith(picture, 40, 30, 24, [](int32_t x, int32_t y) { return (x / 8) * 0x203040u + (y / 6) * 0x10u; });
  void* tga = nullptr;
  uint32_t tgaSize = 0;
  ASSERT_EQ(picture.SaveDibSurface(&tga, &tgaSize, 1), 1);
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"127 random", Fixture("random", 127)},
      {"128 random", Fixture("random", 128)},
      {"129 text", Fixture("text", 129)},
      {"1001 runs (odd)", Fixture("runs", 1001)},
      {"5000 random", Fixture("random", 5000)},
      {"3000 text", Fixture("text", 3000)},
      {"tga image", Bytes((uint8_t*)tga, (uint8_t*)tga + tgaSize)},
  };
  // The case table already holds its own copy of the image.
  free(tga);
  for (const Case& c : cases)
    for (uint32_t method = 0; method < 4; ++method) {
      Bytes container = Encode(c.data, method), back;
      ASSERT_TRUE(Decode(container, &back)) << c.what << " method " << method;
      EXPECT_EQ(back, c.data) << c.what << " method " << method;
      // Runs must shrink below a third (333 of 1001 bytes) with methods 1 and 3; method 2 is held
      // to no size.
      if (method && strstr(c.what, "runs") && method != 2) {
        EXPECT_LT(container.size(), c.data.size() / 3) << c.what << " method " << method;
      }
      if (method == 3 && !strcmp(c.what, "3000 text")) { EXPECT_LT(container.size(), c.data.size() / 4); }
    }
}

TEST(CpsImage, HandMadeStreamsDecodeAsTheFormatSays) {
  struct Case {
    const char* what;
    Bytes container;
    Bytes want;
  };
  // The values 1 to 128 are all different, so a back reference to a wrong distance shows in the
  // output.
  Bytes head(128);
  for (int i = 0; i < 128; ++i) head[i] = (uint8_t)(i + 1);
  // Sixteen words, low byte first.
  Bytes table(32, 0);
  table[0] = 0xCD, table[1] = 0xAB;   // word 0: 0xABCD
  table[30] = 0x11, table[31] = 0x22;  // word 15: 0x2211
  Bytes wordPayload = Join(Join(table, {0xEE, 0x00}),
                           PackBits("01 1 0001001000110100 0 000000000000000"));  // table 0, 0x1234, table 15
  // Count fields hold one less than the count: 1111 is a run of 16, and 0001 followed by a 1 bit
  // is two literals. A run of 5 in a size of 3 is cut to 3. In back references the distance field
  // is one less and the length field two less: 0000001 and 0011 go back 2 and copy 5, giving 127,
  // 128, 127, 128, 127, so the copy must go byte by byte over its own output.
  std::vector<Case> cases = {
      {"stored, small: no scrambling", Join(Header(0, 6), {1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5, 6}},
      {"run of 16", Join(Header(1, 16), PackBits("1111 0 10101011")), Bytes(16, 0xAB)},
      {"literals then a run", Join(Header(1, 5), PackBits("0001 1 00000001 00000010 0010 0 11111111")),
       {1, 2, 0xFF, 0xFF, 0xFF}},
      {"run cut at the end", Join(Header(1, 3), PackBits("0100 0 00000111")), {7, 7, 7}},
      {"words, odd size keeps byte 36", Join(Header(2, 7), wordPayload), {0xCD, 0xAB, 0x34, 0x12, 0x11, 0x22, 0xEE}},
      {"words, even size overwrites it", Join(Header(2, 6), wordPayload), {0xCD, 0xAB, 0x34, 0x12, 0x11, 0x22}},
      {"back reference 0,0 repeats the last byte twice", Join(Join(Header(3, 131), head), PackBits("1 0000000 0000 0 01100011")),
       Join(head, {128, 128, 0x63})},
      {"back reference overlapping", Join(Join(Header(3, 133), head), PackBits("1 0000001 0011")),
       Join(head, {127, 128, 127, 128, 127})},
      {"back references: small output stored whole", Join(Header(3, 3), {9, 8, 7}), {9, 8, 7}},
  };
  for (const Case& c : cases) {
    Bytes back;
    ASSERT_TRUE(Decode(c.container, &back)) << c.what;
    EXPECT_EQ(back, c.want) << c.what;
  }
}

TEST(CpsImage, LargeContainersAreScrambledAtThePlacesTheKeysGive) {
  // Starts from the defaults and replaces just the positions, leaving the header key as it was.
  FormatKeys keys = DefaultFormatKeys();
  keys.cpsXorPos = 0;
  keys.cpsSwap[0] = 0x0000;
  keys.cpsSwap[1] = 0xFFFF;
  keys.cpsSwap[2] = 0x8000;
  keys.cpsSwap[3] = 0x4000;
  SetFormatKeysForTest(&keys);
  Bytes data = Fixture("random", 796);  // an 800-byte stored container
  Bytes plain = Join(Header(0, 796), data);
  // The payload positions of an 800-byte container: XOR byte 799, swaps 8<->799 and 404<->206.
  Bytes want = plain;
  std::swap(want[206], want[404]);
  std::swap(want[8], want[799]);
  // The XOR comes after the swaps because byte 799 has just changed: it now holds what was at 8.
  want[4] ^= want[799];
  EXPECT_EQ(Encode(data, 0), want);
  Bytes back;
  ASSERT_TRUE(Decode(want, &back));
  EXPECT_EQ(back, data);

  // Below 776 bytes nothing is scrambled.
  Bytes small = Fixture("random", 771);
  // 771 bytes and the header make 775, one below the limit.
  EXPECT_EQ(Encode(small, 0), Join(Header(0, 771), small));
  // Null ends the replacement, so later tests work with the usual keys.
  SetFormatKeysForTest(nullptr);
}

TEST(CpsImage, DamagedContainersAreRefused) {
  // Thirteen bits that give 16 bytes. A size of 17 therefore runs out of stream, and the first
  // byte alone ends three bits into the value.
  Bytes stream = PackBits("1111 0 10101011");
  struct Case {
    const char* what;
    Bytes container;
  } cases[] = {
      {"too short for a header", {1, 2, 3}},
      // An unknown method is a failure, not a success with no block the caller would go on with.
      {"method 4", Join(Header(4, 4), {1, 2, 3, 4})},
      {"method 15", Join(Header(15, 1), {1})},
      {"stored size beyond the data", Join(Header(0, 11), Bytes(10, 1))},
      {"run stream ends early", Join(Header(1, 17), stream)},
      {"run stream ends inside a field", Join(Header(1, 16), {stream[0]})},
      {"size no stream can hold", Join(Header(1, 0x0FFFFFFF), stream)},
      {"word table cut", Join(Header(2, 4), Bytes(30, 0))},
      {"word stream ends early", Join(Header(2, 40), Bytes(36, 0))},
      {"back reference head cut", Join(Header(3, 200), Bytes(100, 0))},
      {"back reference stream ends early", Join(Join(Header(3, 140), Bytes(128, 0)), PackBits("1 0000000 0011"))},
  };
  for (const Case& c : cases) {
    Bytes back;
    EXPECT_FALSE(Decode(c.container, &back)) << c.what;
  }

  Bytes ok = Join(Header(0, 2), {1, 2});
  void* out = nullptr;
  uint32_t size = 7;
  // Null input with a size and real input with size 0 must both fail, the latter also resetting
  // the size from 7.
  EXPECT_EQ(CpsDecode(nullptr, 6, &out, &size), 0);
  EXPECT_EQ(CpsDecode(ok.data(), 0, &out, &size), 0);
  EXPECT_EQ(size, 0u);
  out = malloc(8);  // a block still held: freed, and the call fails
  EXPECT_EQ(CpsDecode(ok.data(), (uint32_t)ok.size(), &out, &size), 0);
  EXPECT_EQ(out, nullptr);

  void* block = nullptr;
  uint32_t blockSize = 0;
  // Method 4 is one past the last, and 0x10000000 does not fit in 28 bits. The data has six bytes,
  // so that size must be refused before anything is read.
  EXPECT_EQ(CpsEncode(ok.data(), 2, 4, &block, &blockSize), 0);
  EXPECT_EQ(CpsEncode(ok.data(), 0x10000000, 0, &block, &blockSize), 0);
}

}  // namespace
