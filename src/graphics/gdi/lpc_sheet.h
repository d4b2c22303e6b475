// LPC sprite sheets: up to 384 paletted, run-length coded images in one file, read whole into one
// heap block (free it with FreeBuffer from base/heap_block.h).
//
// Block layout (u32 little-endian): 4 image count, 8 data size (bytes behind the 2580-byte header),
// 12 bits per pixel of the images (32 for drawing), 20 the palette of 256 colours (blue, green, red,
// alpha bytes), 1044 384 image offsets counted from byte 2580 (0xFFFFFFFF: no image), 2580 the
// image records. A record is u32 width, u32 height, u32 (unused), then 2-byte codes row by row from
// the top: (a, i) with a != 0 one pixel of palette colour i with alpha a, (0, n) n transparent
// pixels, (0, 0) the end of a row.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t kLpcHeaderSize = 2580;
constexpr uint32_t kLpcPaletteOffset = 20;
constexpr uint32_t kLpcOffsetTable = 1044;
constexpr uint32_t kLpcMaxImages = 384;
constexpr uint32_t kLpcNoImage = 0xFFFFFFFF;

// One image of a loaded sheet, its code stream bounded by the end of the sheet.
struct LpcImage {
  int32_t width, height;
  const uint8_t* codes;     // first code behind the record's three words
  const uint8_t* codesEnd;  // end of the sheet's data
};

// Frees the old block in *buffer, then reads the sheet on the game's file road. A sheet whose data
// size does not fit the file is refused. On failure *buffer is null.
int LoadLpc(uint8_t** buffer, const char* path);

// The image at index: 0 with no sheet, an index outside the table, no image there, or a record that
// does not fit the sheet.
int GetLpcImage(const uint8_t* sheet, int32_t index, LpcImage* image);
// Width and height of the image at index, under the same conditions.
int GetLpcImageSize(const uint8_t* sheet, int32_t index, int32_t* w, int32_t* h);

uint32_t LpcImageCount(const uint8_t* sheet);
uint32_t LpcBitsPerPixel(const uint8_t* sheet);
// Palette colour i as a little-endian word (blue in bits 0-7, alpha in 24-31).
uint32_t LpcPaletteColor(const uint8_t* sheet, uint8_t i);

// One image for a new sheet: width x height pixels row by row from the top, each (alpha << 8 |
// palette index); alpha 0 is a transparent pixel.
struct LpcSheetImage {
  uint32_t width, height;
  std::vector<uint16_t> pixels;
};

// A sheet file of 32-bit images: the palette (256 words, blue in bits 0-7, alpha in 24-31) and the
// images at indexes 0, 1, ... (at most kLpcMaxImages; the rest are cut). Runs of transparent pixels
// become skip codes, and a row's transparent end is left to its end code.
void EncodeLpcSheet(const uint32_t palette[256], const std::vector<LpcSheetImage>& images, std::vector<uint8_t>* out);
