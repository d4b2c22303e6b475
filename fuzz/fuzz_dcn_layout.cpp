// ".dcn" layouts from arbitrary bytes: loading (items, images named by the file, text surfaces),
// drawing with the click map, hit testing under a few mouse positions and text into every item.
// fuzz-links: qk_strategy
#include <cstring>
#include <string>

#include "base/input.h"
#include "fuzz_support.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "strategy/dcn_layout.h"

namespace {

std::string SeedLayout() {
  DcnHeader h;
  h.count = 3;
  h.clickMap = 1;
  std::strcpy(h.partImage[0], "part.tga");
  std::string out(kDcnHeaderBytes + 3 * kDcnItemBytes, '\0');
  WriteDcnHeader(&h, (uint8_t*)out.data());
  const int32_t types[3] = {kDcnHoverButton, kDcnGaugeH, kDcnTextBox};
  for (int i = 0; i < 3; ++i) {
    DcnItem it = DcnDefaultItem();
    it.inUse = 1;
    it.type = types[i];
    it.clickMapped = i == 0;
    it.id = i;
    it.x = 20 * i;
    it.w = it.h = 16;
    WriteDcnItem(&it, (uint8_t*)out.data() + kDcnHeaderBytes + i * kDcnItemBytes);
  }
  return out;
}

}  // namespace

QK_FUZZ_SEEDS(dir) { FuzzWriteSeed(dir, "three_items", SeedLayout()); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TargaSurface* screen = [] {
    MessageBoxRecorderBegin(0);
    MessageBoxRecorderSetEcho(false);
    // A small part image beside the layout, for the files that name it.
    TargaSurface part;
    CreateTargaSurface(&part, 0, 0, 32, 64, 32);
    std::memset(part.pixels, 0x80, 32 * 64 * 4);
    FuzzWriteScratch("part.tga", part.block, part.blockSize - kTargaSpareBytes);
    auto* s = new TargaSurface;
    CreateTargaSurface(s, 0, 0, kDcnScreenW, kDcnScreenH, 32);
    return s;
  }();
  const FuzzBoxesForgottenAtReturn boxes;
  // The layout's images are named beside it, in the game's own form of its folder.
  static const std::string folder = HostToGamePath(FuzzScratchDir());
  FuzzWriteScratch("fuzz.dcn", data, size);
  const std::string path = folder + "\\fuzz.dcn";
  DcnLayout layout;
  if (!DcnLoad(&layout, path.c_str())) return 0;
  SetClipRect(0, 0, kDcnScreenW, kDcnScreenH);
  DcnRender(&layout, screen);
  const int32_t spots[4][2] = {{0, 0}, {10, 10}, {799, 599}, {-5, 900}};
  for (const auto& s : spots) {
    std::memset(&gMouse, 0, sizeof gMouse);
    gMouse.x = s[0];
    gMouse.y = s[1];
    gMouse.leftPressed = gMouse.leftDown = 1;
    DcnHitTest(&layout, 0, 0);
  }
  for (uint32_t i = 0; i < layout.header.count && i < 64; ++i) {
    const DcnItem& it = layout.items[i];
    if (it.type == kDcnTextBox) DcnDrawText(0, 0, &layout, it.group, it.id, 6, 12, 255, 255, 255, 255, "A");
  }
  DcnClearText(&layout, -1, -1);
  return 0;
}
