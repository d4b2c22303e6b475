// Textures from TGA files: the image is padded to a power-of-two square, and ".lpg" names read the
// ".tga" file of the same name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "d3d_fixture.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/targa_test_util.h"
#include "support/test_support.h"

namespace {

// A 3 x 2 32-bit TGA whose top-left pixel is red and every other pixel blue.
std::string Tga() {
  std::string f(18 + 3 * 2 * 4, '\0');
  f[2] = 2, f[12] = 3, f[14] = 2, f[16] = 32, f[17] = 8;
  for (int i = 0; i < 6; ++i) {
    const bool topLeft = i == 3;  // file row 1 is the top screen row
    f[18 + 4 * i] = char(topLeft ? 0 : 255), f[18 + 4 * i + 2] = char(topLeft ? 255 : 0), f[18 + 4 * i + 3] = char(255);
  }
  return f;
}

TEST_F(D3dTest, TgaAndLpgNamesLoadTheTgaPaddedToASquare) {
  qktest::TempDir dir;
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("pic.tga"), Tga()));
  char path[512];
  snprintf(path, sizeof path, "%s", targatest::GamePath(dir.file("pic.lpg")).c_str());
  Texture3D* texture = nullptr;
  ASSERT_TRUE(LsCreateTextureFromFile(&texture, path));
  EXPECT_EQ(std::string(path), targatest::GamePath(dir.file("pic.tga")));
  ASSERT_TRUE(LockTextureLevel0(texture));
  EXPECT_EQ(gLsLockedLevel.width, 4u);
  EXPECT_EQ(gLsLockedLevel.height, 4u);
  auto texel = [](int x, int y) {
    const uint8_t* p = gLsLockedLevel.bits + y * gLsLockedLevel.pitch + 4 * x;
    return (uint32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24);
  };
  // The square is read as a 4 x 4 file: its first rows are the file's pixels, bottom-up.
  EXPECT_EQ(texel(0, 3), 0xFF0000FFu);
  EXPECT_EQ(texel(3, 3), 0xFFFF0000u);
  UnlockTextureLevel0();
  Texture3DRelease(texture);
}

}  // namespace
