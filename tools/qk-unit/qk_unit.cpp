// qk-unit: writes a battle unit's flip-book set (".amf") and its picture sheet (".lpc") from a short
// text description of the figure. Every animation of the battle (standing, idle, walking, attack,
// skill, item, damaged, falling, lying) gets two frames of eight facings; the figure is a body with a
// head, an arm showing the facing and a mark that tells the animations apart.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "battle/unit_sprites.h"
#include "graphics/d3d/amf_animation.h"
#include "graphics/gdi/lpc_sheet.h"
#include "tool_description.h"

namespace {

const char kTool[] = "qk-unit";
constexpr int kAnims = 9, kFrames = 2, kFacings = 8;
constexpr int kWidth = 60, kHeight = 130;    // the figure's picture
// Its place in the battle's 512 x 512 sprite texture: centred, its feet on the row of the unit's
// own point, so that it stands on its cell.
constexpr int kPlaceX = 256 - kWidth / 2, kPlaceY = kUnitSpriteFootRow - kHeight;
constexpr int kRunTicks = 16;                // ticks of one animation run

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

LpcSheetImage Image(const Figure& f, int anim, int frame, int facing) {
  LpcSheetImage image{kWidth, kHeight, std::vector<uint16_t>((size_t)kWidth * kHeight, 0)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (const int i = PixelAt(f, anim, frame, facing, x, y)) image.pixels[(size_t)y * kWidth + x] = (uint16_t)(0xFF00 | i);
  return image;
}

std::vector<uint8_t> Sheet(const Figure& f) {
  uint32_t palette[256] = {0, f.body, f.head, 0x303030, 0xFFFFFF, 0xFFD000};
  for (int i = 0; i < 6; ++i) palette[i] |= 0xFF000000u;
  std::vector<LpcSheetImage> images;
  for (int a = 0; a < kAnims; ++a)
    for (int fr = 0; fr < kFrames; ++fr)
      for (int d = 0; d < kFacings; ++d) images.push_back(Image(f, a, fr, d));
  std::vector<uint8_t> out;
  EncodeLpcSheet(palette, images, &out);
  return out;
}

std::vector<uint8_t> Amf(const std::string& sheetName) {
  static const char* const kNames[kAnims] = {"stand", "idle", "walk", "attack", "skill",
                                              "item",  "damage", "fall", "down"};
  AmfSet set;
  std::snprintf(set.name, sizeof set.name, "%s", sheetName.c_str());
  std::snprintf(set.textureName, sizeof set.textureName, "%s", sheetName.c_str());
  set.imagesPerFrame = kFacings;
  if (!AmfSetInitAnims(&set, kAnims)) std::abort();
  for (int a = 0; a < kAnims; ++a) {
    AmfAnim& anim = set.anims[a];
    AmfAnimInit(&anim, kFrames);
    std::snprintf(anim.name, sizeof anim.name, "%s", kNames[a]);
    // Standing, idling and walking loop; the others play once. An attack, skill or item raises its
    // event half-way.
    anim.loopStart = a <= 2 || a == 8 ? 0 : -1;
    if (a >= 3 && a <= 5) anim.eventTicks[0] = kRunTicks / 2;
    anim.x = kPlaceX;
    anim.y = kPlaceY;
    anim.length = kRunTicks;
    for (int fr = 0; fr < kFrames; ++fr) anim.frames[fr] = {fr * kRunTicks / kFrames, a * kFrames + fr, 1.0f};
  }
  std::vector<uint8_t> out;
  EncodeAmf(&set, &out);
  return out;
}

int Make(const std::string& in, const std::string& amf, const std::string& lpc) {
  Figure f;
  const int read = ReadToolDescription(kTool, in, [&](const std::string& word, std::istringstream& rest) {
    std::string value;
    if (word == "low") return f.low = true;
    if ((word != "body" && word != "head") || !(rest >> value)) return false;
    (word == "body" ? f.body : f.head) = (uint32_t)std::strtoul(value.c_str(), nullptr, 16);
    return true;
  });
  if (read) return read;
  return WriteFlipBook(kTool, amf, Amf(SheetNameOf(lpc)), lpc, Sheet(f));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc != 4) return Usage(stderr);
  return Make(argv[1], argv[2], argv[3]);
}
