// ".amf" files made in code for the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace amftest {

// Builds an animation file's bytes in memory: a 76-byte header, then for each Anim a 56-byte head
// followed directly by its 12-byte frame records. One animation of two frames takes 76 + 56 + 24 =
// 156 bytes.
struct Frame {
  int32_t start, image;
};

struct Anim {
  std::string name = "walk";
  int32_t loopStart = -1;
  int32_t events[4] = {-1, -1, -1, -1};
  int32_t x = 0, y = 0, length = 10;
  std::vector<Frame> frames;
};

// Overwrites four bytes in place, low byte first, without growing the string, so at + 4 must not
// pass its size.
inline void Put32(std::string& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
}

inline std::string AmfBytes(const std::string& sheet, const std::string& texture, int32_t imagesPerFrame,
                            const std::vector<Anim>& anims) {
  std::string f(76, '\0');
  // A name of 32 or more characters fills its field and leaves no terminating zero.
  std::memcpy(&f[0], sheet.data(), std::min<size_t>(sheet.size(), 32));
  std::memcpy(&f[32], texture.data(), std::min<size_t>(texture.size(), 32));
  Put32(f, 64, 512);
  Put32(f, 68, (uint32_t)imagesPerFrame);
  Put32(f, 72, (uint32_t)anims.size());
  for (const Anim& a : anims) {
    std::string head(56, '\0');
    // Bytes 16 to 19 stay zero, so even a 16-character name ends in one.
    std::memcpy(&head[0], a.name.data(), std::min<size_t>(a.name.size(), 16));
    Put32(head, 20, (uint32_t)a.frames.size());
    Put32(head, 24, (uint32_t)a.loopStart);
    for (int i = 0; i < 4; ++i) Put32(head, 28 + 4 * i, (uint32_t)a.events[i]);
    Put32(head, 44, (uint32_t)a.x);
    Put32(head, 48, (uint32_t)a.y);
    Put32(head, 52, (uint32_t)a.length);
    f += head;
    for (const Frame& fr : a.frames) {
      std::string rec(12, '\0');
      Put32(rec, 0, (uint32_t)fr.start);
      Put32(rec, 4, (uint32_t)fr.image);
      Put32(rec, 8, 0x3F800000u);  // 1.0f
      f += rec;
    }
  }
  return f;
}

}  // namespace amftest
