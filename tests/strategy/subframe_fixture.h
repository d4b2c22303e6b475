// A game folder holding what the strategy screens' common frame loads (CityMatrix.dat and the
// marker image), a headless 3D device, cleared script words and recorded boxes.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_frame.h"
#include "base/game_folders.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/ls_context.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_scene.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_func.h"
#include "support/test_support.h"
#include "table_fixture.h"

namespace strategytest {

// A 2x2 32-bit TGA file.
inline std::string MarkerTga() {
  // The 18-byte header is followed by four pixels of 4 bytes each, all zero. Type 2 is
  // uncompressed true colour, bytes 12 and 14 are the low bytes of width and height, and 32 bits
  // per pixel include the 8 alpha bits in byte 17.
  std::string tga(18 + 2 * 2 * 4, '\0');
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 2;
  tga[16] = 32;
  tga[17] = 8;
  return tga;
}

// Tests derived from this start with a working data root and device and hand the global state back
// in TearDown.
class SubFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    std::memset(gScriptScene.V, 0, sizeof gScriptScene.V);
    // The screen table is global, so a test may replace entries in it and TearDown puts the old
    // ones back.
    std::memcpy(savedTable_, gSubFrameTable, sizeof savedTable_);
    std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", HostToGamePath(game_.path()).c_str());
    TableRows matrix(kTableCityMatrix, 50);
    WriteGameFile("SubFrame/Data/CityMatrix.dat", matrix.Bytes());
    WriteGameFile("SubFrame/Frame/Marker.tga", MarkerTga());
    MessageBoxRecorderBegin(0);
    ASSERT_TRUE(DxCreate(0));
  }
  void TearDown() override {
    // The frame is released while the device still exists; DxRelease follows further down.
    ReleaseToFunc();
    gSubFrameRunning = 0;
    gSkipScreenDraw = 0;
    std::memcpy(gSubFrameTable, savedTable_, sizeof savedTable_);
    // No draw callback of a finished screen may stay behind for the next test.
    for (DrawCallback& slot : gDrawCallbacks.slots) slot = EmptyFunction;
    LsInitLibrary(nullptr, nullptr, nullptr, nullptr, 1, "", "");
    DxRelease();
    MessageBoxRecorderEnd();
    ClearTables();
    gDataRootPath[0] = 0;
  }
  void WriteGameFile(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file(name), bytes));
  }
  // SubFrameFunc(screen, a1, a2).
  static int Call(int32_t screen, int32_t a1 = 0, int32_t a2 = 0) {
    // The remaining seven arguments are zero.
    const int32_t args[10] = {screen, a1, a2};
    return SubFrameFunc(args);
  }
  static size_t Boxes() { return MessageBoxRecorded().size(); }

  qktest::TempDir game_;
  SubFrameScreenFunc savedTable_[kSubFrameSlotCount];
};

}  // namespace strategytest
