// The screen surfaces on a headless device, with the system images in a temporary game folder and
// the SYSTEM archive, and the frame read back as a player would see it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "base/pak_archive.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_texture.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/system_screens.h"
#include "support/test_support.h"
#include "support/dib_pixels.h"

namespace screentest {

// A TGA file image of w x h at 24 bits, every pixel `raw` (0xRRGGBB).
inline std::string Tga(int32_t w, int32_t h, uint32_t raw) { return qktest::Picture(w, h, raw, 1); }

using qktest::Pixel;

class SystemScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game_.path()).c_str());
    MessageBoxRecorderBegin(0);
    ASSERT_TRUE(DxCreate(0));
  }
  void TearDown() override {
    ReleaseSystemScreens();
    DxRelease();
    CloseArchive(&gSystemArchive);
    MessageBoxRecorderEnd();
    gGameDir[0] = 0;
  }
  // A loose system image in the game folder.
  void Loose(const std::string& name, const std::string& image) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/" + name + ".tga"), image));
  }
  // The SYSTEM archive with these entries, opened.
  void Archive(const std::vector<PakSourceEntry>& entries) {
    std::string path = HostToGamePath(game_.file("SYSTEM.pak"));
    CloseArchive(&gSystemArchive);
    ASSERT_EQ(WriteArchive(path.c_str(), entries), 1);
    ASSERT_EQ(OpenArchive(&gSystemArchive, path.c_str()), 1);
  }
  // The work screen and its companions, with a small message frame.
  void CreateScreens() {
    Loose("MessageFrame", Tga(16, 16, 0x102030));
    ASSERT_EQ(CreateSystemScreens(), 1);
  }
  // The frame last presented, upright, 24 bits.
  DibSurface& Frame() {
    frame_.ReleaseDibSurface();
    EXPECT_TRUE(CaptureBackBuffer(&frame_));
    return frame_;
  }
  qktest::TempDir game_;
  DibSurface frame_;
};

}  // namespace screentest
