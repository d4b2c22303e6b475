// qk-unit: writes a battle unit's flip-book set (".amf") and its picture sheet (".lpc") from a short
// text description of the figure. Every animation of the battle (standing, idle, walking, attack,
// skill, item, damaged, falling, lying) gets two frames of eight facings; the figure is a body with a
// head, an arm showing the facing and a mark that tells the animations apart.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-unit";
constexpr int kAnims = 9, kFrames = 2, kFacings = 8;
constexpr int kWidth = 60, kHeight = 130;    // the figure's picture
constexpr int kPlaceX = 226, kPlaceY = 190;  // its place in the battle's 512 x 512 sprite texture
constexpr int kRunTicks = 16;                // ticks of one animation run
constexpr uint32_t kLpcHeader = 2580, kLpcOffsets = 1044, kLpcMaxImages = 384;

int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-unit DESCRIPTION OUT.amf OUT.lpc\n"
               "The description is a text file of lines ('#' starts a comment):\n"
               "  body RRGGBB     the figure's colour\n"
               "  head RRGGBB     its head\n"
               "  low             a low figure (animals, chests): half the height\n"
               "The sheet is named after OUT.lpc without its extension.\n");
  return to == stderr ? 2 : 0;
}

struct Figure {
  uint32_t body = 0x808080, head = 0xE0C0A0;
  bool low = false;
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  StoreU32LE(b, v);
  out.insert(out.end(), b, b + 4);
}

// Palette index of a pixel of image (anim, frame, facing); 0 transparent.
int PixelAt(const Figure& f, int anim, int frame, int facing, int x, int y) {
  const int top = f.low ? kHeight / 2 : 0;
  const bool lying = anim == 8 || (anim == 7 && frame == 1);
  if (lying) {  // a body on the ground
    if (y >= kHeight - 24 && x >= 2 && x < kWidth - 2) return x < 16 ? 2 : 1;
    return 0;
  }
  const int bob = (anim == 2 || anim == 1) && frame == 1 ? 3 : 0;
  const int headTop = top + 4 + bob, headBottom = headTop + (kHeight - top) / 5;
  const int cx = kWidth / 2;
  if (y >= headTop && y < headBottom && std::abs(x - cx) < 10) return 2;
  if (y >= headBottom && y < kHeight && std::abs(x - cx) < 18) {
    // The arm shows the facing: its column moves around the body with the direction.
    const int armX = cx + (facing < 4 ? facing : 8 - facing) * 5 - 10;
    if (y > headBottom + 6 && y < headBottom + 30 && std::abs(x - armX) < 4) return 3;
    // The animation's mark: a band whose row tells the animations apart.
    if (std::abs(y - (headBottom + 40 + anim * 6)) < 2) return 4 + (frame & 1);
    return 1;
  }
  return 0;
}

std::vector<uint8_t> Image(const Figure& f, int anim, int frame, int facing) {
  std::vector<uint8_t> out;
  Put32(out, kWidth);
  Put32(out, kHeight);
  Put32(out, 0);
  for (int y = 0; y < kHeight; ++y) {
    int skip = 0;
    for (int x = 0; x < kWidth; ++x) {
      const int i = PixelAt(f, anim, frame, facing, x, y);
      if (i == 0) {
        ++skip;
        continue;
      }
      for (; skip > 0; skip -= 255) out.insert(out.end(), {0, (uint8_t)(skip > 255 ? 255 : skip)});
      skip = 0;
      out.insert(out.end(), {0xFF, (uint8_t)i});
    }
    out.insert(out.end(), {0, 0});
  }
  return out;
}

std::vector<uint8_t> Sheet(const Figure& f) {
  const uint32_t palette[6] = {0, f.body, f.head, 0x303030, 0xFFFFFF, 0xFFD000};
  std::vector<uint8_t> data;
  std::vector<uint32_t> offsets(kLpcMaxImages, 0xFFFFFFFFu);
  int n = 0;
  for (int a = 0; a < kAnims; ++a)
    for (int fr = 0; fr < kFrames; ++fr)
      for (int d = 0; d < kFacings; ++d, ++n) {
        offsets[n] = (uint32_t)data.size();
        const std::vector<uint8_t> image = Image(f, a, fr, d);
        data.insert(data.end(), image.begin(), image.end());
      }
  std::vector<uint8_t> out;
  Put32(out, 0);
  Put32(out, (uint32_t)n);
  Put32(out, (uint32_t)data.size());
  Put32(out, 32);
  Put32(out, 0);
  for (int i = 0; i < 256; ++i) Put32(out, i < 6 ? (palette[i] | 0xFF000000u) : 0);
  for (uint32_t o : offsets) Put32(out, o);
  if (out.size() != kLpcHeader) std::abort();
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void PutName(std::vector<uint8_t>& out, const std::string& name, size_t size) {
  std::string s = name.substr(0, size - 1);
  s.resize(size, '\0');
  out.insert(out.end(), s.begin(), s.end());
}

std::vector<uint8_t> Amf(const std::string& sheetName) {
  static const char* const kNames[kAnims] = {"stand", "idle", "walk", "attack", "skill",
                                              "item",  "damage", "fall", "down"};
  std::vector<uint8_t> out;
  PutName(out, sheetName, 32);
  PutName(out, sheetName, 32);
  Put32(out, 512);
  Put32(out, kFacings);
  Put32(out, kAnims);
  for (int a = 0; a < kAnims; ++a) {
    PutName(out, kNames[a], 16);
    Put32(out, 0);
    Put32(out, kFrames);
    // Standing, idling and walking loop; the others play once. An attack, skill or item raises its
    // event half-way.
    Put32(out, a <= 2 || a == 8 ? 0 : 0xFFFFFFFFu);
    for (int e = 0; e < 4; ++e) Put32(out, e == 0 && a >= 3 && a <= 5 ? kRunTicks / 2 : 0xFFFFFFFFu);
    Put32(out, kPlaceX);
    Put32(out, kPlaceY);
    Put32(out, kRunTicks);
    for (int fr = 0; fr < kFrames; ++fr) {
      Put32(out, (uint32_t)(fr * kRunTicks / kFrames));
      Put32(out, (uint32_t)(a * kFrames + fr));
      Put32(out, 0x3F800000u);  // scale 1.0
    }
  }
  return out;
}

int Make(const std::string& in, const std::string& amf, const std::string& lpc) {
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  Figure f;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream s(line);
    std::string word, value;
    if (!(s >> word)) continue;
    if (word == "low") {
      f.low = true;
    } else if ((word == "body" || word == "head") && (s >> value)) {
      (word == "body" ? f.body : f.head) = (uint32_t)std::strtoul(value.c_str(), nullptr, 16);
    } else {
      return ToolFail(kTool, in + ":" + std::to_string(number) + ": unknown line '" + line + "'");
    }
  }
  std::string stem = lpc.substr(lpc.find_last_of("/\\") + 1);
  stem = stem.substr(0, stem.find_last_of('.'));
  const std::vector<uint8_t> sheet = Sheet(f), set = Amf(stem);
  if (!WriteToolFile(lpc, std::string(sheet.begin(), sheet.end())) ||
      !WriteToolFile(amf, std::string(set.begin(), set.end())))
    return ToolFail(kTool, "cannot write " + amf + " or " + lpc);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc != 4) return Usage(stderr);
  return Make(argv[1], argv[2], argv[3]);
}
