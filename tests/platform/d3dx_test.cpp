// The helpers beside the 3D device: matrices and projection, and textures from image files in
// memory (sizes, row order, colour key, image information).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/d3dx.h"
#include "platform/d3dx_internal.h"

namespace {

constexpr float kPi = 3.14159265f;

// A 24-bit BMP, rows bottom-up as the format stores them (or top-down, with its height negative);
// pixel(x, y) with y = 0 the top row.
std::string Bmp24(int w, int h, uint32_t (*pixel)(int, int), bool topDown = false) {
  const int stride = (w * 3 + 3) & ~3;
  std::string f(54 + stride * h, '\0');
  auto put32 = [&](int at, uint32_t v) { memcpy(&f[at], &v, 4); };
  f[0] = 'B', f[1] = 'M';
  put32(2, f.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, topDown ? (uint32_t)-h : (uint32_t)h);
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t c = pixel(x, y);
      char* p = &f[54 + (topDown ? y : h - 1 - y) * stride + x * 3];
      p[0] = c & 255, p[1] = (c >> 8) & 255, p[2] = (c >> 16) & 255;
    }
  return f;
}

// A 32-bit TGA with its top-left origin flag set, rows top-down.
std::string Tga32TopDown(int w, int h, const std::vector<uint32_t>& argb) {
  std::string f(18 + w * h * 4, '\0');
  f[2] = 2;
  f[12] = w & 255, f[13] = w >> 8, f[14] = h & 255, f[15] = h >> 8;
  f[16] = 32;
  f[17] = 8 | 0x20;
  memcpy(&f[18], argb.data(), w * h * 4);
  return f;
}

class D3dxTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = Graphics3DCreate();
    PresentParams3D p = {};
    p.windowed = 1;
    ASSERT_TRUE(Graphics3DCreateDevice(g_, 0, DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING, &p, &d_));
  }
  void TearDown() override {
    Device3DRelease(d_);
    Graphics3DRelease(g_);
  }
  // Level 0 of a texture as ARGB words.
  std::vector<uint32_t> Texels(Texture3D* t, uint32_t* w) {
    SurfaceDesc3D desc;
    Texture3DGetLevelDesc(t, 0, &desc);
    LockedRect3D lr;
    EXPECT_TRUE(Texture3DLockRect(t, 0, &lr, nullptr, LOCK_READONLY));
    std::vector<uint32_t> out(desc.width * desc.height);
    for (uint32_t y = 0; y < desc.height; y++)
      memcpy(&out[y * desc.width], static_cast<uint8_t*>(lr.bits) + y * lr.pitch, desc.width * 4);
    Texture3DUnlockRect(t, 0);
    *w = desc.width;
    return out;
  }
  Graphics3D* g_ = nullptr;
  Device3D* d_ = nullptr;
};

TEST(D3dxMath, ProjectionAndViewMapTheFrustumToTheViewport) {
  Matrix4 view, proj;
  const Vec3 eye = {0, 0, -5}, at = {0, 0, 0}, up = {0, 1, 0};
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixPerspectiveFovLH(&proj, kPi / 2, 4.0f / 3.0f, 1.0f, 101.0f);
  const Viewport3D vp = {0, 0, 800, 600, 0.0f, 1.0f};
  struct Case {
    Vec3 in;
    Vec3 out;
  } cases[] = {
      {{0, 0, -4}, {400, 300, 0}},             // on the near plane, centred
      {{0, 0, 96}, {400, 300, 1}},             // on the far plane
      {{0, 5, 5}, {400, 150, 0.9f * 101 / 100}},  // 45 degrees up at distance 10: half way to the top
      {{10 * 4.0f / 3.0f, 0, 5}, {800, 300, 0.9f * 101 / 100}},  // the right edge
  };
  for (const Case& c : cases) {
    Vec3 p;
    Vec3Project(&p, &c.in, &vp, &proj, &view, nullptr);
    EXPECT_NEAR(p.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(p.y, c.out.y, 1e-3);
    EXPECT_NEAR(p.z, c.out.z, 1e-5);
  }
  Matrix4 ortho;
  MatrixOrthoLH(&ortho, 20, 10, 0, 50);
  Vec3 p, corner = {10, 5, 50};
  Vec3TransformCoord(&p, &corner, &ortho);
  EXPECT_NEAR(p.x, 1, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  EXPECT_NEAR(p.z, 1, 1e-6);
}

TEST(D3dxMath, YawPitchRollTurnsRollThenPitchThenYawAndInverseUndoes) {
  // A camera 50 behind its target, pitched up by pi/5 and turned by pi/4.
  Matrix4 turn;
  MatrixRotationYawPitchRoll(&turn, kPi / 4, kPi / 5, 0);
  Vec3 offset, back = {0, 0, -50};
  Vec3TransformCoord(&offset, &back, &turn);
  EXPECT_NEAR(offset.y, 29.389f, 1e-3);
  EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 40.451f, 1e-3);
  EXPECT_LT(offset.x, 0);
  EXPECT_LT(offset.z, 0);

  Matrix4 m, inv, product, t, r;
  MatrixTranslation(&t, 3, -2, 7);
  MatrixRotationX(&r, 0.7f);
  MatrixMultiply(&m, &r, &t);
  MatrixScaling(&r, 2, 3, 4);
  MatrixMultiply(&m, &r, &m);
  float det = 0;
  ASSERT_NE(MatrixInverse(&inv, &det, &m), nullptr);
  EXPECT_NEAR(det, 24.0f, 1e-4);
  MatrixMultiply(&product, &m, &inv);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5);
  Matrix4 flat;
  MatrixScaling(&flat, 1, 0, 1);
  EXPECT_EQ(MatrixInverse(&inv, &det, &flat), nullptr);
}

TEST_F(D3dxTextureTest, FileImageRoundsUpToPowersOfTwoAndLandsTopLeftUnfiltered) {
  const std::string bmp = Bmp24(100, 40, [](int x, int y) -> uint32_t { return (x << 16) | (y << 8) | 0x11; });
  ImageInfo3D info;
  ASSERT_TRUE(GetImageInfoFromFileInMemory(bmp.data(), bmp.size(), &info));
  EXPECT_EQ(info.width, 100u);
  EXPECT_EQ(info.height, 40u);
  EXPECT_EQ(info.format, (uint32_t)FORMAT_R8G8B8);
  EXPECT_EQ(info.imageFileFormat, (uint32_t)IFF_BMP);
  Texture3D* t = nullptr;
  ASSERT_TRUE(CreateTexture3DFromFileInMemoryEx(d_, bmp.data(), bmp.size(), kDefault3D, kDefault3D, 1, 0,
                                                FORMAT_A8R8G8B8, POOL_MANAGED, FILTER_NONE, kDefault3D, 0, &info, &t));
  SurfaceDesc3D desc;
  Texture3DGetLevelDesc(t, 0, &desc);
  EXPECT_EQ(desc.width, 128u);
  EXPECT_EQ(desc.height, 64u);
  uint32_t w = 0;
  const std::vector<uint32_t> texels = Texels(t, &w);
  EXPECT_EQ(texels[0], 0xFF000011u);                     // the file's top row first
  EXPECT_EQ(texels[39 * w + 99], 0xFF632711u);           // its last pixel
  EXPECT_EQ(texels[39 * w + 100], 0u);                   // beyond the image: transparent black
  EXPECT_EQ(texels[40 * w], 0u);
  Texture3DRelease(t);

  // Any other filter stretches the image over the whole texture.
  ASSERT_TRUE(CreateTexture3DFromFileInMemoryEx(d_, bmp.data(), bmp.size(), kDefault3D, kDefault3D, 1, 0,
                                                FORMAT_A8R8G8B8, POOL_MANAGED, FILTER_TRIANGLE, kDefault3D, 0, nullptr,
                                                &t));
  EXPECT_EQ(Texels(t, &w)[63 * w + 127] >> 24, 0xFFu);
  Texture3DRelease(t);
  EXPECT_FALSE(CreateTexture3DFromFileInMemory(d_, "not an image at all", 19, &t));
}

TEST_F(D3dxTextureTest, ATopDownBmpLoadsUpright) {
  const std::string bmp = Bmp24(3, 5, [](int x, int y) -> uint32_t { return (uint32_t)(y << 16 | x); }, true);
  ImageInfo3D info;
  ASSERT_TRUE(GetImageInfoFromFileInMemory(bmp.data(), bmp.size(), &info));
  EXPECT_EQ(info.width, 3u);
  EXPECT_EQ(info.height, 5u);
  Texture3D* t = nullptr;
  ASSERT_TRUE(CreateTexture3DFromFileInMemoryEx(d_, bmp.data(), bmp.size(), kDefault3D, kDefault3D, 1, 0,
                                                FORMAT_A8R8G8B8, POOL_MANAGED, FILTER_NONE, kDefault3D, 0, nullptr, &t));
  uint32_t w = 0;
  const std::vector<uint32_t> texels = Texels(t, &w);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(texels[y * w + 2], 0xFF000002u | (uint32_t)y << 16) << y;
  Texture3DRelease(t);
}

TEST_F(D3dxTextureTest, ColourKeyClearsMatchingPixelsAndTgaKeepsAlphaAndOrigin) {
  const std::string bmp = Bmp24(4, 4, [](int x, int y) -> uint32_t { return x == y ? 0xFFFFFF : 0x102030; });
  Texture3D* t = nullptr;
  ASSERT_TRUE(CreateTexture3DFromFileInMemoryEx(d_, bmp.data(), bmp.size(), kDefault3D, kDefault3D, 1, 0,
                                                FORMAT_UNKNOWN, POOL_MANAGED, FILTER_NONE, kDefault3D, 0xFFFFFFFF,
                                                nullptr, &t));
  SurfaceDesc3D desc;
  Texture3DGetLevelDesc(t, 0, &desc);
  EXPECT_EQ(desc.format, (uint32_t)FORMAT_A8R8G8B8);  // a key asks for alpha
  uint32_t w = 0;
  std::vector<uint32_t> texels = Texels(t, &w);
  EXPECT_EQ(texels[0], 0u);
  EXPECT_EQ(texels[1], 0xFF102030u);
  EXPECT_EQ(texels[3 * w + 3], 0u);
  Texture3DRelease(t);

  const std::string tga = Tga32TopDown(2, 2, {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF});
  ImageInfo3D info;
  ASSERT_TRUE(CreateTexture3DFromFileInMemoryEx(d_, tga.data(), tga.size(), kDefault3D, kDefault3D, 1, 0,
                                                FORMAT_UNKNOWN, POOL_MANAGED, FILTER_NONE, kDefault3D, 0, &info, &t));
  EXPECT_EQ(info.format, (uint32_t)FORMAT_A8R8G8B8);
  EXPECT_EQ(info.imageFileFormat, (uint32_t)IFF_TGA);
  texels = Texels(t, &w);
  EXPECT_EQ(texels[0], 0x80FF0000u);
  EXPECT_EQ(texels[1], 0xFF00FF00u);
  EXPECT_EQ(texels[w], 0x000000FFu);
  Texture3DRelease(t);
}

}  // namespace

// A header in a few bytes can claim any size; nothing larger than a texture can be is decoded, so a
// forged file never makes the loader ask for gigabytes.
TEST(D3dxImage, ImagesEmptyOrLargerThanAnyTextureAreRefusedBeforeDecoding) {
  struct Case {
    int width, height;
    bool decoded;
  } cases[] = {{4, 2, true}, {4096, 1, true}, {4097, 1, false}, {15877, 15872, false}};
  for (const Case& c : cases) {
    std::string tga(18 + 4 * 3, '\x5a');
    std::memset(&tga[0], 0, 18);
    tga[2] = 2;  // uncompressed true colour, pixels cut short on purpose
    tga[12] = char(c.width & 255), tga[13] = char(c.width >> 8);
    tga[14] = char(c.height & 255), tga[15] = char(c.height >> 8);
    tga[16] = 24;
    ImageInfo3D info;
    ArgbImage image;
    EXPECT_EQ(DecodeImageFile(tga.data(), static_cast<uint32_t>(tga.size()), &info, &image), c.decoded ? 1 : 0)
        << c.width << "x" << c.height;
  }
  // A BMP may say it has no rows at all.
  const std::string empty = Bmp24(1283, 0, [](int, int) { return 0u; });
  ImageInfo3D info;
  ArgbImage image;
  EXPECT_EQ(DecodeImageFile(empty.data(), static_cast<uint32_t>(empty.size()), &info, &image), 0);
}

namespace {

// A BMP packed by runs: `bpp` 8 (RLE8) or 4 (RLE4), a palette of four colours, then `codes`.
std::string RunLengthBmp(uint32_t bpp, uint32_t w, uint32_t h, const std::string& codes) {
  const uint32_t palette[4] = {0x000000, 0x112233, 0x445566, 0x778899};
  std::string f(54 + sizeof palette, '\0');
  auto put32 = [&](size_t at, uint32_t v) { memcpy(&f[at], &v, 4); };
  f[0] = 'B', f[1] = 'M';
  put32(2, (uint32_t)(f.size() + codes.size()));
  put32(10, (uint32_t)f.size());
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  f[26] = 1;
  f[28] = (char)bpp;
  put32(30, bpp == 8 ? 1 : 2);
  put32(34, (uint32_t)codes.size());
  put32(46, 4);
  memcpy(&f[54], palette, sizeof palette);
  return f + codes;
}

}  // namespace

// Packed BMPs decode to their picture: runs, verbatim indexes (padded to a word, odd nibble counts
// too), jumps that leave pixels at index 0, and codes past the last line are ignored; codes cut short
// and headers larger than any texture are refused.
TEST(D3dxImage, RunLengthBmpsDecodeToTheirPixels) {
  const uint32_t k0 = 0xFF000000, k1 = 0xFF112233, k2 = 0xFF445566, k3 = 0xFF778899;
  struct Case {
    const char* what;
    std::string file;
    std::vector<uint32_t> pixels;  // top row first; empty when the file is refused
  } cases[] = {
      {"8 bits: run, jump, verbatim",
       RunLengthBmp(8, 4, 3, std::string("\x02\x01\x00\x02\x01\x01\x01\x02\x00\x00\x00\x03\x03\x03\x03\x00\x00\x01", 18)),
       {k3, k3, k3, k0, k0, k0, k0, k2, k1, k1, k0, k0}},
      {"4 bits: alternating run, odd verbatim count",
       RunLengthBmp(4, 5, 2, std::string("\x05\x12\x00\x00\x00\x05\x12\x31\x20\x00\x00\x01", 12)),
       {k1, k2, k3, k1, k2, k1, k2, k1, k2, k1}},
      {"codes past the last line", RunLengthBmp(8, 2, 1, std::string("\x02\x01\x00\x00\x05\x02", 6)), {k1, k1}},
      {"verbatim indexes cut short", RunLengthBmp(8, 4, 1, std::string("\x00\x03\x03\x03", 4)), {}},
      {"jump cut short", RunLengthBmp(8, 4, 1, std::string("\x00\x02\x01", 3)), {}},
      {"larger than any texture", RunLengthBmp(8, 60000, 60000, std::string("\x00\x01", 2)), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageInfo3D info;
    ArgbImage image;
    const int decoded = DecodeImageFile(c.file.data(), (uint32_t)c.file.size(), &info, &image);
    ASSERT_EQ(decoded, c.pixels.empty() ? 0 : 1);
    if (!decoded) continue;
    EXPECT_EQ(info.imageFileFormat, (uint32_t)IFF_BMP);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

// A JPEG's Huffman table may count more codes than a table holds; the decoder would write past its
// table before checking, so such a file is refused, and a sound one beside it still loads.
TEST(D3dxImage, AJpegWhoseTableCountsTooManyCodesIsRefused) {
  std::string jpeg;
  const std::vector<uint8_t> rgb(8 * 8 * 3, 0x80);
  stbi_write_jpg_to_func([](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); },
                         &jpeg, 8, 8, 3, rgb.data(), 90);
  ImageInfo3D info;
  ArgbImage image;
  ASSERT_EQ(DecodeImageFile(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &info, &image), 1);
  EXPECT_EQ(info.imageFileFormat, IFF_JPG);
  EXPECT_EQ(image.width, 8u);

  const size_t dht = jpeg.find("\xFF\xC4");
  ASSERT_NE(dht, std::string::npos);
  std::string forged = jpeg;
  forged[dht + 4 + 16] = char(0xFF);  // the count of 16-bit codes: the table now counts 267
  EXPECT_EQ(GetImageInfoFromFileInMemory(forged.data(), static_cast<uint32_t>(forged.size()), &info), 0);
  EXPECT_EQ(DecodeImageFile(forged.data(), static_cast<uint32_t>(forged.size()), &info, &image), 0);
}

namespace {

// A BMP of 1, 4 or 8 bits a pixel whose palette holds `colours` (0xRRGGBB) and whose pixels are
// `indexes`, `w` a row, top row first. `core` writes the 12-byte header of OS/2 version 1, whose
// palette entries are 3 bytes; else a 40-byte header that counts the colours it holds.
std::string PalettedBmp(uint32_t bpp, uint32_t w, const std::vector<uint32_t>& colours,
                        const std::vector<uint8_t>& indexes, bool core = false) {
  const uint32_t h = (uint32_t)indexes.size() / w, stride = (w * bpp + 31) / 32 * 4;
  const uint32_t infoSize = core ? 12 : 40, entryBytes = core ? 3 : 4;
  const uint32_t offset = 14 + infoSize + entryBytes * (uint32_t)colours.size();
  std::string f(offset + stride * h, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + i] = char(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put(2, (uint32_t)f.size(), 4);
  put(10, offset, 4);
  put(14, infoSize, 4);
  const int side = core ? 2 : 4;  // the width, height, planes and depth fields follow at this size
  put(18, w, side);
  put(18 + side, h, side);
  put(18 + 2 * side, 1, 2);
  put(20 + 2 * side, bpp, 2);
  if (!core) put(46, (uint32_t)colours.size(), 4);
  for (size_t i = 0; i < colours.size(); ++i) put(14 + infoSize + entryBytes * i, colours[i], 3);
  for (uint32_t i = 0; i < indexes.size(); ++i) {
    const uint32_t x = i % w, y = h - 1 - i / w, bit = x * bpp;
    f[offset + y * stride + bit / 8] |= char(indexes[i] << (8 - bpp - bit % 8));
  }
  return f;
}

}  // namespace

// A pixel may index past the palette its file holds, short or (in a 12-byte header) full; it shows
// opaque black, the same on every load, by every road a paletted file takes to the decoder.
TEST(D3dxImage, PaletteIndexesPastThePaletteDecodeToOpaqueBlack) {
  const uint32_t black = 0xFF000000;
  std::vector<uint32_t> full(256);
  for (uint32_t i = 0; i < 256; ++i) full[i] = 0x010101 * i;
  struct Case {
    const char* what;
    std::string file;
    std::vector<uint32_t> pixels;  // top row first
  } cases[] = {
      {"8 bits, index 200 of four colours", PalettedBmp(8, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, {1, 200}),
       {0xFF405060, black}},
      {"4 bits, index 9 of four colours", PalettedBmp(4, 3, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, {3, 9, 15}),
       {0xFFA0B0C0, black, black}},
      {"1 bit, index 1 of one colour", PalettedBmp(1, 2, {0x102030}, {1, 0}), {black, 0xFF102030}},
      {"12-byte header, index 200 of eight colours",
       PalettedBmp(8, 2, {0x102030, 0x405060, 1, 2, 3, 4, 5, 6}, {200, 1}, true), {black, 0xFF405060}},
      {"12-byte header, the last of all 256 colours", PalettedBmp(8, 2, full, {255, 7}, true),
       {0xFFFFFFFF, 0xFF070707}},
      {"run-length 8 bits, index 200 of four colours",
       RunLengthBmp(8, 2, 1, std::string("\x01\xC8\x01\x01\x00\x01", 6)), {black, 0xFF112233}},
      {"run-length 4 bits, index 9 of four colours", RunLengthBmp(4, 2, 1, std::string("\x02\x39\x00\x01", 4)),
       {0xFF778899, black}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageInfo3D info;
    ArgbImage image;
    ASSERT_EQ(DecodeImageFile(c.file.data(), (uint32_t)c.file.size(), &info, &image), 1);
    EXPECT_EQ(info.format, (uint32_t)FORMAT_P8);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}
