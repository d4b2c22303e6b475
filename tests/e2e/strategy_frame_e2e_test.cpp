// The strategy screens' common frame and layouts on the demo game, walked by recorded input: a
// screen left for the title opens whole in the next game, a town without its layout gives way with
// its box, so does a shop without its card, and a patched loose layout is read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/pac_pack.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/paths.h"
#include "qk_process.h"
#include "strategy/dcn_layout.h"

namespace {

// The story the title's new game starts, stood in for: straight into the town of the first city.
const char* const kTownStory = "#(0)\n{\n\tcalc(F[100] = 1);\n\t$FUNCTION[0][64][64];\n"
                               "\tcalc(W[1] = V[0]);\n\t$LCLICKWAIT;\n}\n";
constexpr uint32_t kWeaponShopButton = 0x304878;  // at (262, 202) of the demo's town

// The town is left through its system menu for the title, and the new game that follows opens the
// same screen number again: it is built afresh, places and all, and answers its clicks.
TEST(StrategyFrameE2e, ATownLeftForTheTitleOpensWholeInTheNextGame) {
  e2e::GameInstall install;
  install.AddScript("QK_START", kTownStory);
  e2e::QkOptions options;
  options.env = e2e::DiskSound(install);
  options.input =
      "200 move 160 142\n"
      "202 click 160 142\n"  // new game
      "250 capture first.bmp\n"
      "260 click 400 20 right\n"  // the town's system menu
      "290 move 406 205\n"
      "292 click 406 205\n"  // back to the title
      "320 move 300 356\n"
      "322 click 300 356\n"  // yes
      "440 state\n"
      "450 move 160 142\n"
      "452 click 160 142\n"  // new game again
      "520 move 400 20\n"
      "522 capture second.bmp\n"
      "530 move 315 218\n"
      "532 click 315 218\n"  // the weapon shop
      "560 state\n"
      "562 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(440) && r.StateAt(560));
  EXPECT_EQ(r.frames[439].mode, 1) << "at the title";
  EXPECT_EQ(r.StateAt(560)->W[1], 7);
  EXPECT_EQ(r.frames[559].command, "LCLICKWAIT");
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "") << "no box: the town had its places and its matrix";
  for (const char* name : {"first.bmp", "second.bmp"}) {
    DibSurface shot;
    ASSERT_TRUE(e2e::LoadBmp(install.file(name), shot)) << name;
    EXPECT_EQ(qktest::Pixel(shot, 262, 202), kWeaponShopButton) << name;
  }
}

// The entries of a pack of the install, read with the game's pack reader.
std::vector<PackSourceEntry> PackEntries(const std::string& pack) {
  std::vector<PackSourceEntry> entries;
  if (!OpenPackFile(pack.c_str())) return entries;
  for (uint32_t i = 0; i < gPackInfo->header.entryCount; ++i) {
    const PackFileEntry& e = gPackInfo->entries[i];
    std::string data(e.size, '\0');
    if (ReadPackEntry(data.data(), 0, e.size, e.name)) entries.push_back({e.name, data});
  }
  ClosePackFile();
  return entries;
}

// Takes the named layout out of the install's frame pack; false when the pack did not hold it.
bool RemoveFromFramePack(const e2e::GameInstall& install, const std::string& name) {
  const std::string pack = HostToGamePath(install.gameDir() + "/SubFrame/Frame.pac");
  std::vector<PackSourceEntry> entries = PackEntries(pack);
  const size_t before = entries.size();
  std::erase_if(entries, [&](const PackSourceEntry& e) { return e.name == name; });
  return entries.size() + 1 == before && WritePackFile(pack.c_str(), entries);
}

const char* const kTownScript = "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(V[0] = 5);\n\t$FUNCTION[0][64][64];\n"
                                "\tcalc(W[1] = V[0]);\n\t$LCLICKWAIT;\n}\n";

// The town's layout taken out of the frame pack: the town gives way at once with its box, the
// script goes on with V[0] as it was.
TEST(StrategyFrameE2e, ATownWithoutItsLayoutGivesWayWithItsBox) {
  e2e::GameInstall install;
  ASSERT_TRUE(RemoveFromFramePack(install, "City01.dcn")) << "the demo's frames hold the town";
  install.AddScript("T_TOWN", kTownScript);
  e2e::QkOptions options;
  options.startScript = "T_TOWN";
  options.env = e2e::DiskSound(install);
  options.input = "60 state\n62 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(60));
  EXPECT_EQ(r.frames[59].command, "LCLICKWAIT");
  EXPECT_EQ(r.StateAt(60)->W[1], 5);
  // Two boxes: the file road's for the missing layout, then the town's own.
  const std::string boxes = e2e::BoxTexts(r.stderrText);
  EXPECT_EQ(e2e::CountOf(boxes, "\n"), 2u) << boxes;
  const std::string last = "\\SubFrame\\Frame\\City01.dcn\nCityFunc: InitCityFunc Failed\n";
  EXPECT_EQ(e2e::CountOf(boxes, install.gameDir() + last), 1u) << boxes;
}

// The weapon shop's card layout taken out of the frame pack: a click on a weapon of the list
// raises the file road's box, then the shop's own, and the shop gives way to the script.
TEST(StrategyFrameE2e, AShopWithoutItsCardLayoutEndsWithItsBoxAtTheFirstCard) {
  e2e::GameInstall install;
  ASSERT_TRUE(RemoveFromFramePack(install, "WpBuySell.dcn")) << "the demo's frames hold the card";
  install.AddScript("T_SHOP", "#(0)\n{\n\tcalc(F[100] = 1);\n\t$FUNCTION[25];\n\t$FUNCTION[7][64][64];\n"
                              "\tcalc(W[1] = 1);\n\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_SHOP";
  options.env = e2e::DiskSound(install);
  options.input =
      "50 move 200 226\n"
      "52 click 200 226\n"  // the list's first weapon
      "80 state\n"
      "82 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(80));
  EXPECT_EQ(r.StateAt(80)->W[1], 1) << "the script went on after the shop";
  EXPECT_EQ(r.frames[79].command, "LCLICKWAIT");
  const std::string boxes = e2e::BoxTexts(r.stderrText);
  EXPECT_EQ(e2e::CountOf(boxes, "\n"), 2u) << boxes;
  const std::string last = "\\SubFrame\\Frame\\WpBuySell.dcn\nWpShopFunc: LoadShopLayout Failed\n";
  EXPECT_EQ(e2e::CountOf(boxes, install.gameDir() + last), 1u) << boxes;
}

// A patch lays a loose town layout over the packed one, with one item more: a second weapon-shop
// button 150 pixels below the first. The layout is read whole and the new button answers.
TEST(StrategyFrameE2e, APatchedLooseLayoutWithMoreItemsIsReadWhole) {
  e2e::GameInstall install;
  std::string layout;
  for (const PackSourceEntry& e : PackEntries(HostToGamePath(install.gameDir() + "/SubFrame/Frame.pac")))
    if (e.name == "City01.dcn") layout = e.data;
  ASSERT_GE(layout.size(), kDcnHeaderBytes);
  uint8_t* bytes = (uint8_t*)layout.data();
  const uint32_t count = LoadU32LE(bytes + 4);
  ASSERT_EQ(layout.size(), kDcnHeaderBytes + count * kDcnItemBytes);
  std::string extra;
  for (uint32_t i = 0; i < count; ++i) {
    DcnItem item;
    ReadDcnItem(bytes + kDcnHeaderBytes + i * kDcnItemBytes, &item);
    if (item.type != kDcnHoverButton || item.id != 7) continue;
    item.y += 150;
    extra.assign(kDcnItemBytes, '\0');
    WriteDcnItem(&item, (uint8_t*)extra.data());
  }
  ASSERT_FALSE(extra.empty()) << "the weapon shop's button";
  StoreU32LE(bytes + 4, count + 1);
  install.AddFile("SubFrame\\Frame\\City01.dcn", layout + extra);
  install.AddScript("T_TOWN", kTownScript);
  e2e::QkOptions options;
  options.startScript = "T_TOWN";
  options.env = e2e::DiskSound(install);
  options.input =
      "44 move 315 368\n"
      "48 capture patched.bmp\n"
      "50 click 315 368\n"  // the second weapon-shop button
      "80 state\n"
      "82 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(80));
  EXPECT_EQ(r.StateAt(80)->W[1], 7);
  EXPECT_EQ(r.frames[79].command, "LCLICKWAIT");
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "") << "the layout is not refused";
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("patched.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 262, 202), kWeaponShopButton);  // the first, as it was
  EXPECT_EQ(qktest::Pixel(shot, 262, 352), 0x5078B8u);         // the second, hovered
}

}  // namespace
