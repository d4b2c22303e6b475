// LPC sprite sheets: loading and image lookup.
#include "graphics/gdi/lpc_sheet.h"

#include <cstdlib>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/heap_block.h"
#include "graphics/gdi/targa_surface.h"

namespace {
// Loads run-length coded sprite sheets into one heap block, finds images in it by index, and
// builds such blocks from plain pixels. LoadLpc checks the sheet only as a whole; each image's
// offset and size are checked when GetLpcImage looks it up. The LpcImage it fills points into the
// block and is valid only as long as the block lives. EncodeLpcSheet writes the same layout that
// the lookups read.
constexpr uint32_t kRecordWords = 12;  // width, height and an unused word

uint32_t DataSize(const uint8_t* sheet) { return LoadU32LE(sheet + 8); }
}  // namespace

int LoadLpc(uint8_t** buffer, const char* path) {
  // The old sheet goes first, so it is lost even if the new one cannot be loaded, and images
  // looked up in it must no longer be used.
  FreeBuffer(*buffer);
  // The size first: a missing file gets the one box below, and the data size, which comes from the
  // file, must fit what the file holds, or a few bytes could ask for gigabytes.
  const int64_t fileSize = FileSizeGet(path);
  uint8_t header[kLpcHeaderSize];
  if (fileSize < kLpcHeaderSize || !FileReadAt(path, header, 0, sizeof header))
    return ErrorMessage("LoadLpc", "LPCファイル読み込み失敗 %s", path);
  const uint32_t dataSize = DataSize(header);
  // The file is known to hold a full header, so the subtraction cannot wrap: a file of 3000 bytes
  // allows at most 420 bytes of data.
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
  // The offset is compared first because the unsigned subtraction would wrap if it lay past the
  // data. With 100 bytes of data, a record at 88 just fits and one at 90 is refused.
  if (offset == kLpcNoImage || offset > dataSize || dataSize - offset < kRecordWords) return 0;
  const uint8_t* record = sheet + kLpcHeaderSize + offset;
  const uint32_t w = LoadU32LE(record), h = LoadU32LE(record + 4);
  // The codes themselves are not checked here; a reader has to stop at codesEnd.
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

// These three read the block directly, so they need a loaded sheet, not null.
uint32_t LpcImageCount(const uint8_t* sheet) { return LoadU32LE(sheet + 4); }
uint32_t LpcBitsPerPixel(const uint8_t* sheet) { return LoadU32LE(sheet + 12); }
uint32_t LpcPaletteColor(const uint8_t* sheet, uint8_t i) { return LoadU32LE(sheet + kLpcPaletteOffset + 4u * i); }

void EncodeLpcSheet(const uint32_t palette[256], const std::vector<LpcSheetImage>& images, std::vector<uint8_t>* out) {
  const size_t count = images.size() < kLpcMaxImages ? images.size() : kLpcMaxImages;
  std::vector<uint8_t> data;
  std::vector<uint32_t> offsets(kLpcMaxImages, kLpcNoImage);
  for (size_t n = 0; n < count; ++n) {
    const LpcSheetImage& image = images[n];
    offsets[n] = (uint32_t)data.size();
    AppendU32LE(&data, image.width);
    AppendU32LE(&data, image.height);
    AppendU32LE(&data, 0);
    for (uint32_t y = 0; y < image.height; ++y) {
      uint32_t skip = 0;
      for (uint32_t x = 0; x < image.width; ++x) {
        const size_t at = (size_t)y * image.width + x;
        // Pixels missing from a short array count as transparent.
        const uint16_t p = at < image.pixels.size() ? image.pixels[at] : 0;
        if ((p >> 8) == 0) {
          ++skip;
          continue;
        }
        // Skips are held back until a visible pixel follows. A run of 300 becomes (0, 255), (0,
        // 45), and no skip is ever written as (0, 0), which would end the row.
        for (; skip > 0; skip -= skip > 255 ? 255 : skip) data.insert(data.end(), {0, (uint8_t)(skip > 255 ? 255 : skip)});
        data.insert(data.end(), {(uint8_t)(p >> 8), (uint8_t)p});
      }
      data.insert(data.end(), {0, 0});
    }
  }
  out->clear();
  // Five words, 256 colours and 384 offsets make 20 + 1024 + 1536 = 2580 bytes, so the order and
  // number of these writes fix where the records begin.
  AppendU32LE(out, 0);
  AppendU32LE(out, (uint32_t)count);
  AppendU32LE(out, (uint32_t)data.size());
  AppendU32LE(out, 32);
  AppendU32LE(out, 0);
  for (int i = 0; i < 256; ++i) AppendU32LE(out, palette[i]);
  for (uint32_t o : offsets) AppendU32LE(out, o);
  out->insert(out->end(), data.begin(), data.end());
}
