// Image files in memory: description, decoding into ARGB words, colour keys and resampling.
#include <climits>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/d3dx_internal.h"

namespace {

// Whether every Huffman table of a JPEG lists at most 256 codes. The decoder writes one entry per
// code into a table of 257 before it checks them, so a forged count would write past it; such a
// file is refused unread. The walk meets each marker the decoder can reach: segments by their
// lengths, and after a scan's header the coded data up to its next marker other than a restart.
bool JpegTablesFit(const uint8_t* p, uint32_t size) {
  auto at = [&](size_t i) -> uint32_t { return i < size ? p[i] : 0u; };  // the decoder reads 0 past the end
  size_t i = 2;
  while (i + 1 < size) {
    if (p[i] != 0xFF || p[i + 1] == 0xFF) {
      ++i;  // padding and fill bytes
      continue;
    }
    const uint32_t marker = p[i + 1];
    i += 2;
    if (marker == 0xD9) break;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    const size_t length = at(i) << 8 | at(i + 1);
    if (length < 2) break;
    if (marker == 0xC4) {
      size_t t = i + 2;
      for (long left = static_cast<long>(length) - 2; left > 0;) {
        if ((at(t) >> 4) > 1 || (at(t) & 15) > 3) break;
        uint32_t codes = 0;
        for (int k = 1; k <= 16; ++k) codes += at(t + k);
        if (codes > 256) return false;
        t += 17 + codes;
        left -= 17 + static_cast<long>(codes);
      }
    }
    i += length;
    if (marker == 0xDA)
      while (i + 1 < size && !(p[i] == 0xFF && p[i + 1] != 0 && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7))) ++i;
  }
  return true;
}

// The file's own format, from its header; 0 when the header is not one we know.
int DescribeHeader(const uint8_t* p, uint32_t size, ImageInfo3D* info) {
  *info = {};
  info->depth = info->mipLevels = 1;
  info->resourceType = RTYPE_TEXTURE;
  if (size >= 30 && p[0] == 'B' && p[1] == 'M') {
    BmpHeader bmp;
    if (!BmpReadHeader(p, size, &bmp)) return 0;
    info->imageFileFormat = IFF_BMP;
    switch (bmp.bpp) {
      case 32: info->format = FORMAT_X8R8G8B8; break;
      case 24: info->format = FORMAT_R8G8B8; break;
      case 16: info->format = FORMAT_X1R5G5B5; break;
      default: info->format = FORMAT_P8; break;
    }
    return 1;
  }
  if (size >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') {
    info->imageFileFormat = IFF_PNG;
    return 1;  // the format follows from the decoder's channel count
  }
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8) {
    if (!JpegTablesFit(p, size)) return 0;
    info->imageFileFormat = IFF_JPG;
    info->format = FORMAT_X8R8G8B8;
    return 1;
  }
  if (size >= 18) {
    info->imageFileFormat = IFF_TGA;
    const uint32_t type = p[2] & ~8u, bits = p[16];
    if (type == 1)
      info->format = FORMAT_P8;
    else if (type == 3)
      info->format = FORMAT_L8;
    else if (type == 2 && bits == 32)
      info->format = FORMAT_A8R8G8B8;
    else if (type == 2 && bits == 24)
      info->format = FORMAT_R8G8B8;
    else if (type == 2 && (bits == 15 || bits == 16))
      info->format = (p[17] & 15) ? FORMAT_A1R5G5B5 : FORMAT_X1R5G5B5;
    else
      return 0;
    return 1;
  }
  return 0;
}

uint32_t Lerp(uint32_t a, uint32_t b, float t) {
  uint32_t r = 0;
  for (int s = 0; s < 32; s += 8) {
    const float va = (a >> s) & 255, vb = (b >> s) & 255;
    r |= static_cast<uint32_t>(va + (vb - va) * t + 0.5f) << s;
  }
  return r;
}

// The file as the decoder is to be given it, and its image information. A paletted BMP goes as the
// plain file BmpMakePlain makes of it, left in `plain`: the decoder reads neither runs nor the OS/2
// palette right, and takes the colours a short palette lacks from memory it never filled. One that
// cannot be made is refused; every other file goes as it is.
int PrepareFile(const void** data, uint32_t* size, std::vector<uint8_t>* plain, ImageInfo3D* out) {
  if (!*data || !*size || *size > 0x7FFFFFFF) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(*data);
  BmpHeader bmp;
  if (BmpReadHeader(p, *size, &bmp) && bmp.bpp < 16) {
    if (!BmpMakePlain(p, *size, plain)) return 0;
    p = plain->data();
    *data = p;
    *size = static_cast<uint32_t>(plain->size());
  }
  ImageInfo3D info;
  int w = 0, h = 0, comp = 0;
  if (!DescribeHeader(p, *size, &info) || !stbi_info_from_memory(p, static_cast<int>(*size), &w, &h, &comp))
    return 0;
  if (info.imageFileFormat == IFF_PNG) info.format = comp == 4 || comp == 2 ? FORMAT_A8R8G8B8 : FORMAT_R8G8B8;
  // A BMP stored top-down gives its height negative; its rows are put upright when decoded.
  if (info.imageFileFormat == IFF_BMP && h < 0) {
    if (h == INT_MIN) return 0;
    h = -h;
  }
  info.width = static_cast<uint32_t>(w);
  info.height = static_cast<uint32_t>(h);
  *out = info;
  return 1;
}

}  // namespace

int GetImageInfoFromFileInMemory(const void* data, uint32_t size, ImageInfo3D* out) {
  std::vector<uint8_t> plain;
  return out && PrepareFile(&data, &size, &plain, out);
}

int DecodeImageFile(const void* data, uint32_t size, ImageInfo3D* info, ArgbImage* out) {
  ImageInfo3D local;
  if (!info) info = &local;
  std::vector<uint8_t> plain;
  if (!PrepareFile(&data, &size, &plain, info)) return 0;
  // No texture can be larger than 4096 a side; refusing before decoding also keeps a forged
  // header in a few bytes (a run-length image, say) from asking for gigabytes.
  if (!info->width || !info->height || info->width > 4096 || info->height > 4096) return 0;
  int w = 0, h = 0, comp = 0;
  stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &comp, 4);
  if (!rgba) return 0;
  const bool opaque = info->format != FORMAT_A8R8G8B8 && info->format != FORMAT_A1R5G5B5 &&
                      info->imageFileFormat != IFF_PNG;
  out->width = static_cast<uint32_t>(w);
  out->height = static_cast<uint32_t>(h);
  out->pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out->pixels.size(); i++) {
    const stbi_uc* s = rgba + 4 * i;
    const uint32_t a = opaque ? 255u : s[3];
    out->pixels[i] = a << 24 | static_cast<uint32_t>(s[0]) << 16 | static_cast<uint32_t>(s[1]) << 8 | s[2];
  }
  stbi_image_free(rgba);
  return 1;
}

void ApplyColorKey(ArgbImage* image, uint32_t key) {
  if (!key) return;
  for (uint32_t& p : image->pixels)
    if (p == key) p = 0;
}

void ResampleArgb(const uint32_t* src, uint32_t w, uint32_t h, uint32_t pitch, uint32_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t filter) {
  filter &= 0xFF;  // the dither and mirror flags above change nothing here
  if (filter == FILTER_NONE || (w == dw && h == dh)) {
    for (uint32_t y = 0; y < dh; y++)
      for (uint32_t x = 0; x < dw; x++) dst[y * dw + x] = (x < w && y < h) ? src[y * pitch + x] : 0;
    return;
  }
  for (uint32_t y = 0; y < dh; y++) {
    for (uint32_t x = 0; x < dw; x++) {
      uint32_t& out = dst[y * dw + x];
      if (filter == FILTER_POINT) {
        out = src[(y * h / dh) * pitch + x * w / dw];
        continue;
      }
      if (dw <= w && dh <= h) {  // shrinking: the average of the covered block
        const uint32_t x0 = x * w / dw, x1 = (x + 1) * w / dw, y0 = y * h / dh, y1 = (y + 1) * h / dh;
        uint64_t sum[4] = {0, 0, 0, 0};
        for (uint32_t sy = y0; sy < y1; sy++)
          for (uint32_t sx = x0; sx < x1; sx++)
            for (int c = 0; c < 4; c++) sum[c] += (src[sy * pitch + sx] >> (8 * c)) & 255;
        const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
        out = 0;
        for (int c = 0; c < 4; c++) out |= static_cast<uint32_t>((sum[c] + n / 2) / n) << (8 * c);
        continue;
      }
      // growing: bilinear between the four nearest pixel centres
      float fx = (x + 0.5f) * w / dw - 0.5f, fy = (y + 0.5f) * h / dh - 0.5f;
      fx = fx < 0 ? 0 : fx;
      fy = fy < 0 ? 0 : fy;
      const uint32_t x0 = static_cast<uint32_t>(fx) < w - 1 ? static_cast<uint32_t>(fx) : w - 1;
      const uint32_t y0 = static_cast<uint32_t>(fy) < h - 1 ? static_cast<uint32_t>(fy) : h - 1;
      const uint32_t x1 = x0 + 1 < w ? x0 + 1 : x0, y1 = y0 + 1 < h ? y0 + 1 : y0;
      const float tx = fx - x0 > 1 ? 1 : fx - x0, ty = fy - y0 > 1 ? 1 : fy - y0;
      out = Lerp(Lerp(src[y0 * pitch + x0], src[y0 * pitch + x1], tx), Lerp(src[y1 * pitch + x0], src[y1 * pitch + x1], tx),
                 ty);
    }
  }
}
