// The ".amf" reader on arbitrary files, and what playback does next with what it gives: every
// animation looked up over a spread of ticks and directions, and drawn into a small texture from a
// sheet of a few images.
// fuzz-links: qk_d3d
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "graphics/d3d/amf_animation.h"
#include "graphics/gdi/lpc_sheet.h"
#include "platform/message_box.h"

namespace {

// Stores v least significant byte first, over bytes already in f: the string must reach at + 4
// beforehand, since nothing here grows it.
void Put32(std::string& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
}

// Three 2x2 images at indexes 0, 1 and 3.
const std::string& Sheet() {
  static const std::string sheet = [] {
    const uint8_t codes[] = {255, 1, 255, 2, 0, 0, 0, 1, 128, 3, 0, 0};
    std::string f(kLpcHeaderSize, '\0');
    // Every slot is marked empty first, because a slot left at zero would read as the offset of
    // the first record.
    for (uint32_t i = 0; i < kLpcMaxImages; ++i) Put32(f, kLpcOffsetTable + 4 * i, kLpcNoImage);
    std::string data;
    for (uint32_t index : {0u, 1u, 3u}) {
      // The offset is taken before the record is appended and counts from the end of the header.
      // Each record is 12 + 12 bytes, so indexes 0, 1 and 3 get 0, 24 and 48, and index 2 stays
      // empty.
      Put32(f, kLpcOffsetTable + 4 * index, (uint32_t)data.size());
      std::string record(12, '\0');
      Put32(record, 0, 2), Put32(record, 4, 2);
      data += record + std::string(reinterpret_cast<const char*>(codes), sizeof codes);
    }
    Put32(f, 4, 4), Put32(f, 8, (uint32_t)data.size()), Put32(f, 12, 32);
    return f + data;
  }();
  return sheet;
}

std::string Amf(int32_t loopStart, int32_t length, int32_t x, int32_t y) {
  std::string f(76, '\0');
  f.replace(0, 5, "SHEET");
  Put32(f, 68, 2), Put32(f, 72, 1);
  std::string head(56, '\0');
  head.replace(0, 4, "walk");
  Put32(head, 20, 3), Put32(head, 24, (uint32_t)loopStart), Put32(head, 28, 2);
  // Fills the words at 32, 36 and 40, stopping just short of the x stored at 44.
  for (int i = 1; i < 4; ++i) Put32(head, 28 + 4 * i, 0xFFFFFFFF);
  Put32(head, 44, (uint32_t)x), Put32(head, 48, (uint32_t)y), Put32(head, 52, (uint32_t)length);
  f += head;
  const int32_t frames[3][2] = {{0, 0}, {-1, 5}, {4, 1}};
  for (const auto& fr : frames) {
    std::string rec(12, '\0');
    Put32(rec, 0, (uint32_t)fr[0]), Put32(rec, 4, (uint32_t)fr[1]), Put32(rec, 8, 0x3F800000u);
    f += rec;
  }
  return f;
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "plain.amf", Amf(-1, 8, 1, 1));
  FuzzWriteSeed(dir, "loop.amf", Amf(3, 8, -1, 3));
  FuzzWriteSeed(dir, "loop0.amf", Amf(0, 6, 7, 7));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (MessageBoxRecorderBegin(0), MessageBoxRecorderSetEcho(false), true);
  (void)quiet;
  // Made once and kept for all inputs. Without a device it stays null, and the loop below still
  // does the lookups but skips the drawing.
  static Texture3D* texture = [] {
    Texture3D* t = nullptr;
    if (Device3D* device = FuzzDevice3D()) Device3DCreateTexture(device, 8, 8, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &t);
    return t;
  }();
  const FuzzBoxesForgottenAtReturn boxes;
  std::string path = FuzzWriteScratch("set.amf", data, size);
  for (char& c : path)
    if (c == '/') c = '\\';
  AmfSet set;
  if (!ReadAmf(&set, path.c_str())) return 0;
  const uint8_t* sheet = reinterpret_cast<const uint8_t*>(Sheet().data());
  // The extremes test tick arithmetic for overflow, while 7, 8 and 9 straddle the length of 8 in
  // two of the seeds.
  const int32_t ticks[] = {INT32_MIN, -1, 0, 1, 3, 7, 8, 9, 1000, INT32_MAX};
  // Runs from one below the first animation to one past the last, so a set of one is asked for -1,
  // 0 and 1. The cap of 64 bounds the time a large count can take.
  for (int32_t anim = -1; anim <= set.animCount && anim < 64; ++anim)
    for (int32_t tick : ticks)
      for (int32_t direction : {-1, 0, 1, 5}) {
        int32_t event = 0, image = 0;
        GetAmfFrame(&set, anim, tick, direction, &event, &image);
        if (texture) DrawAmfFrame(tick & 1, sheet, texture, &set, anim, tick, direction, &event);
      }
  return 0;
}
