// LPC sprite sheets: loading and image lookup.
#include "graphics/gdi/lpc_sheet.h"

#include <cstdlib>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/heap_block.h"
#include "graphics/gdi/targa_surface.h"

namespace {
constexpr uint32_t kRecordWords = 12;  // width, height and an unused word

uint32_t DataSize(const uint8_t* sheet) { return LoadU32LE(sheet + 8); }
}  // namespace

int LoadLpc(uint8_t** buffer, const char* path) {
  FreeBuffer(*buffer);
  // The size first: a missing file gets the one box below, and the data size, which comes from the
  // file, must fit what the file holds, or a few bytes could ask for gigabytes.
  const int64_t fileSize = FileSizeGet(path);
  uint8_t header[kLpcHeaderSize];
  if (fileSize < kLpcHeaderSize || !FileReadAt(path, header, 0, sizeof header))
    return ErrorMessage("LoadLpc", "LPCファイル読み込み失敗 %s", path);
  const uint32_t dataSize = DataSize(header);
  if (dataSize > (uint64_t)fileSize - kLpcHeaderSize) return ErrorMessage("LoadLpc", "LPCファイル読み込み失敗 %s", path);
  uint8_t* block = static_cast<uint8_t*>(std::malloc((size_t)kLpcHeaderSize + dataSize));
  if (!block) return ErrorMessage("LoadLpc", "LPCファイル読み込み失敗 %s", path);
  if (!FileReadAt(path, block, 0, kLpcHeaderSize + dataSize)) {
    std::free(block);
    return 0;
  }
  *buffer = block;
  return 1;
}

int GetLpcImage(const uint8_t* sheet, int32_t index, LpcImage* image) {
  if (!sheet || index < 0 || (uint32_t)index >= kLpcMaxImages) return 0;
  const uint32_t offset = LoadU32LE(sheet + kLpcOffsetTable + 4 * (uint32_t)index), dataSize = DataSize(sheet);
  if (offset == kLpcNoImage || offset > dataSize || dataSize - offset < kRecordWords) return 0;
  const uint8_t* record = sheet + kLpcHeaderSize + offset;
  const uint32_t w = LoadU32LE(record), h = LoadU32LE(record + 4);
  if (w > (uint32_t)kTargaMaxSide || h > (uint32_t)kTargaMaxSide) return 0;
  *image = {(int32_t)w, (int32_t)h, record + kRecordWords, sheet + kLpcHeaderSize + dataSize};
  return 1;
}

int GetLpcImageSize(const uint8_t* sheet, int32_t index, int32_t* w, int32_t* h) {
  LpcImage image;
  if (!GetLpcImage(sheet, index, &image)) return 0;
  *w = image.width;
  *h = image.height;
  return 1;
}

uint32_t LpcImageCount(const uint8_t* sheet) { return LoadU32LE(sheet + 4); }
uint32_t LpcBitsPerPixel(const uint8_t* sheet) { return LoadU32LE(sheet + 12); }
uint32_t LpcPaletteColor(const uint8_t* sheet, uint8_t i) { return LoadU32LE(sheet + kLpcPaletteOffset + 4u * i); }
