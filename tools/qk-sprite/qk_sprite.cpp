// qk-sprite: writes a layer mesh's flip-book sprite, its set (".amf") and picture sheet (".lpc"),
// from a short text description of its images (discs of palette colours) and animations.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/d3d/amf_animation.h"
#include "graphics/gdi/lpc_sheet.h"
#include "tool_description.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-sprite";

// Returns the exit status for main: 0 after --help, 2 for a wrong command line.
int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-sprite DESCRIPTION OUT.amf OUT.lpc\n"
               "The description is a text file of lines ('#' starts a comment):\n"
               "  texture NAME           the texture (\".tga\", no extension) the images are drawn into\n"
               "  place X Y              where they go in it\n"
               "  colour I RRGGBB        palette colour I (opaque)\n"
               "  image W H              a new image, transparent\n"
               "  disc CX CY R I         a disc of palette colour I in the last image\n"
               "  anim NAME LENGTH LOOP  a new animation: runs of LENGTH ticks, resuming at tick LOOP\n"
               "                         (-1: it plays once)\n"
               "  frame START IMAGE      a frame of the last animation, shown from tick START\n"
               "The sheet is named after OUT.lpc without its extension.\n");
  return to == stderr ? 2 : 0;
}

// An animation as described, with its frames in the order of their lines. They are gathered here
// first because AmfAnimInit wants to know their number.
struct AnimSource {
  std::string name;
  int length = 0, loop = -1;
  std::vector<AmfFrame> frames;
};

// Everything the description has given so far. Order matters in it: "disc" works on the last image
// and "frame" on the last animation, so the line that makes one has to come before.
struct Sprite {
  std::string texture;
  int x = 0, y = 0;
  // Entries start as 0 and get their opaque top byte only from a "colour" line.
  uint32_t palette[256] = {};
  std::vector<LpcSheetImage> images;
  std::vector<AnimSource> anims;
};

// Fills the pixels whose distance from the centre is at most r: r = 0 sets one pixel, r = 1 a plus
// of five. The loops run over the image and not over the disc, so a disc that reaches past the
// edge is simply cut off there.
void Disc(LpcSheetImage* image, int cx, int cy, int r, int colour) {
  for (uint32_t y = 0; y < image->height; ++y)
    for (uint32_t x = 0; x < image->width; ++x) {
      // The casts to int matter: the coordinates are unsigned, and left of or above the centre the
      // difference is negative.
      const int dx = (int)x - cx, dy = (int)y - cy;
      // The high byte makes the pixel opaque and the low byte is the palette index, so colour 5 is
      // stored as 0xFF05. Pixels no disc touches stay 0, which is transparent.
      if (dx * dx + dy * dy <= r * r) image->pixels[(size_t)y * image->width + x] = (uint16_t)(0xFF00 | colour);
    }
}

// One description line into the sprite; false for a line it does not know or that lacks values.
bool ReadLine(std::istringstream& s, const std::string& word, Sprite* sprite) {
  // The stream turns false when a value is missing or cannot be read, and the cast hands that on
  // as the result.
  if (word == "texture") return (bool)(s >> sprite->texture);
  if (word == "place") return (bool)(s >> sprite->x >> sprite->y);
  if (word == "colour") {
    int i = 0;
    std::string rgb;
    if (!(s >> i >> rgb) || i < 0 || i > 255) return false;
    // The six digits fill the lower three bytes under a full top byte: "FF8000" becomes
    // 0xFFFF8000.
    sprite->palette[i] = 0xFF000000u | (uint32_t)std::stoul(rgb, nullptr, 16);
    return true;
  }
  if (word == "image") {
    uint32_t w = 0, h = 0;
    // The size is checked before the pixels are allocated, which caps an image at 1024 x 1024
    // values.
    if (!(s >> w >> h) || w == 0 || h == 0 || w > 1024 || h > 1024) return false;
    sprite->images.push_back({w, h, std::vector<uint16_t>((size_t)w * h, 0)});
    return true;
  }
  if (word == "disc") {
    int cx, cy, r, i;
    // Needs an image to draw into. Index 0 can be given a colour but is refused for a disc.
    if (!(s >> cx >> cy >> r >> i) || sprite->images.empty() || i < 1 || i > 255) return false;
    Disc(&sprite->images.back(), cx, cy, r, i);
    return true;
  }
  if (word == "anim") {
    AnimSource a;
    if (!(s >> a.name >> a.length >> a.loop) || a.length < 1) return false;
    sprite->anims.push_back(a);
    return true;
  }
  if (word == "frame") {
    // The line sets only the first two values, start and image; the third stays 1.0.
    AmfFrame f = {0, 0, 1.0f};
    if (!(s >> f.start >> f.image) || sprite->anims.empty()) return false;
    sprite->anims.back().frames.push_back(f);
    return true;
  }
  return false;
}

// Builds the set from the description and encodes it. An empty result means that the animations
// could not be set up.
std::vector<uint8_t> Amf(const Sprite& sprite, const std::string& sheetName) {
  AmfSet set;
  // snprintf cuts a name that is too long for its field and still ends it with a zero; the other
  // names below are copied the same way.
  std::snprintf(set.name, sizeof set.name, "%s", sheetName.c_str());
  std::snprintf(set.textureName, sizeof set.textureName, "%s", sprite.texture.c_str());
  if (!AmfSetInitAnims(&set, (int32_t)sprite.anims.size())) return {};
  for (size_t i = 0; i < sprite.anims.size(); ++i) {
    const AnimSource& from = sprite.anims[i];
    AmfAnim& a = set.anims[i];
    // The frame count goes in before the loop below fills a.frames.
    AmfAnimInit(&a, (int32_t)from.frames.size());
    std::snprintf(a.name, sizeof a.name, "%s", from.name.c_str());
    a.loopStart = from.loop;
    // The place belongs to the whole sprite, so every animation gets the same one.
    a.x = sprite.x;
    a.y = sprite.y;
    a.length = from.length;
    for (size_t f = 0; f < from.frames.size(); ++f) a.frames[f] = from.frames[f];
  }
  std::vector<uint8_t> out;
  EncodeAmf(&set, &out);
  return out;
}

// Reads the description, checks that it is complete, and only then encodes the sheet and the set
// and hands both to WriteFlipBook.
int Make(const std::string& in, const std::string& amf, const std::string& lpc) {
  Sprite sprite;
  const int read = ReadToolDescription(kTool, in, [&](const std::string& word, std::istringstream& rest) {
    return ReadLine(rest, word, &sprite);
  });
  // A nonzero result is already an exit status and is passed on unchanged.
  if (read) return read;
  if (sprite.texture.empty() || sprite.images.empty() || sprite.anims.empty())
    return ToolFail(kTool, in + ": a texture, an image and an animation are needed");
  std::vector<uint8_t> sheet;
  EncodeLpcSheet(sprite.palette, sprite.images, &sheet);
  return WriteFlipBook(kTool, amf, Amf(sprite, SheetNameOf(lpc)), lpc, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc != 4) return Usage(stderr);
  return Make(argv[1], argv[2], argv[3]);
}
