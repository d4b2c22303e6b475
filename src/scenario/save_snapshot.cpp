/*
 * Saving happens in two steps that share gSaveRecord. TakeSaveSnapshot clears the record, fills
 * its state and header and keeps a copy of the screen. FillSaveThumbnail, which SaveLoadSlot calls
 * just before writing, later adds the picture. It must come second, because a new snapshot wipes
 * the thumbnail along with the rest.
 */
#include "scenario/save_snapshot.h"

#include <time.h>

#include <cstdio>
#include <cstring>

#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "scenario/game_mode.h"
#include "scenario/save_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"
#include "scenario/system_screens.h"

namespace {

constexpr int kPartyFlagFirst = 111;  // F[111 + i]: person i is in the party
constexpr int kThumbnailBlock = 8;    // screen pixels a thumbnail pixel averages, each way
// The 14-byte file header and 40-byte info header of a plain BMP.
constexpr uint32_t kBmpHeaderBytes = 54;

// The work screen as it was at the snapshot, 24 bits: the thumbnail is made from it at save time.
DibSurface gSnapshotScreen;

// An empty work screen leaves the previous copy in place; the surface is created anew only when
// its size or depth differs.
void KeepScreen() {
  if (gWorkScreen.IsEmpty()) return;
  if (gSnapshotScreen.width != gWorkScreen.width || gSnapshotScreen.height != gWorkScreen.height ||
      gSnapshotScreen.bpp != 24)
    gSnapshotScreen.CreateDibSurface(gWorkScreen.width, gWorkScreen.height, 24);
  gSnapshotScreen.CopyDibSurface(&gWorkScreen);
}

// The pixel bytes of a thumbnail file image (a 100 x 75, 24-bit BMP), which is freed. A file too
// short to hold them is not used.
bool TakeThumbnailFile(uint8_t* image, uint32_t size) {
  // The least size is 54 + 22,500 = 22,554 bytes. A 300-byte row is already a multiple of four, so
  // BMP adds no padding and the pixels can be copied in one block.
  bool ok = image && size >= kBmpHeaderBytes + kThumbnailBytes;
  if (ok) std::memcpy(gSaveRecord.header.thumbnail, image + kBmpHeaderBytes, kThumbnailBytes);
  FreeBuffer(image);
  return ok;
}

bool ThumbnailFromArchive(const char* name) {
  char entry[kGamePathSize];
  std::snprintf(entry, sizeof entry, "%s.bmp", name);
  if (!gThumbnailArchive.directory || !FindArchiveEntry(&gThumbnailArchive, entry)) return false;
  uint8_t* image = nullptr;
  uint32_t size = 0;
  if (!ReadArchiveEntry(&gThumbnailArchive, entry, &image, &size)) return false;
  return TakeThumbnailFile(image, size);
}

bool ThumbnailFromFolder(const char* name) {
  char path[kGamePathSize * 2];
  std::snprintf(path, sizeof path, "%s\\Data\\Graphic\\Thumbnail\\%s.bmp", gGameDir, name);
  if (!FileExists(path)) return false;
  uint8_t* image = nullptr;
  uint32_t size = 0;
  if (!FileReadAll(path, &image, &size)) return false;
  return TakeThumbnailFile(image, size);
}

// The CG names of layers 1 and 2 that may have a thumbnail of their own.
int CgNames(const char* names[2]) {
  // The names point into gScriptScene rather than being copied, so they hold only while its layers
  // stay unchanged. Layer 1 comes first when both qualify.
  int n = 0;
  for (int layer = 1; layer <= 2; ++layer)
    if (gScriptScene.layerNames[layer][0] && gScriptScene.layerKinds[layer] != 1)
      names[n++] = gScriptScene.layerNames[layer];
  return n;
}

}  // namespace

void TakeSaveSnapshot() {
  if (!gSystemMenuEnabled) return;
  KeepScreen();
  std::memset(&gSaveRecord, 0, sizeof gSaveRecord);
  ScriptSaveState(gScriptScene, gSaveRecord.state);
  SaveSlotHeader& h = gSaveRecord.header;
  h.valid = 1;
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 100 and 0 become 2000 and 1. SlotHeaderIntact
  // refuses a month of 0.
  h.year = (uint32_t)(local.tm_year + 1900);
  h.month = (uint32_t)(local.tm_mon + 1);
  h.day = (uint32_t)local.tm_mday;
  h.weekDay = (uint32_t)local.tm_wday;
  h.hour = (uint32_t)local.tm_hour;
  h.minute = (uint32_t)local.tm_min;
  for (int i = 0; i < 3; ++i) h.placeWords[i] = gScriptScene.placeWords[i];
  // The comparison folds any nonzero value to 1, since SlotHeaderIntact rejects flags above 1.
  for (int i = 0; i < kPartyFlagCount; ++i) h.partyFlags[i] = gScriptScene.F[kPartyFlagFirst + i] != 0;
}

void ThumbnailFromScreen() {
  if (gSnapshotScreen.IsEmpty() || gSnapshotScreen.width < kThumbnailWidth * kThumbnailBlock ||
      gSnapshotScreen.height < kThumbnailHeight * kThumbnailBlock)
    return;
  if (gThumbnailScreen.width != kThumbnailWidth || gThumbnailScreen.height != kThumbnailHeight ||
      gThumbnailScreen.bpp != 24)
    gThumbnailScreen.CreateDibSurface(kThumbnailWidth, kThumbnailHeight, 24);
  gThumbnailScreen.MarkDibWritten();
  for (int32_t ty = 0; ty < kThumbnailHeight; ++ty) {
    uint8_t* out = gThumbnailScreen.ScreenRow(ty);
    for (int32_t tx = 0; tx < kThumbnailWidth; ++tx) {
      uint32_t sum[3] = {};
      for (int32_t y = 0; y < kThumbnailBlock; ++y) {
        // For tx 3 and ty 2 the block covers rows 16 to 23 and bytes 72 to 95 of each.
        const uint8_t* in = gSnapshotScreen.ScreenRow(ty * kThumbnailBlock + y) + tx * kThumbnailBlock * 3;
        for (int32_t x = 0; x < kThumbnailBlock * 3; x += 3) {
          sum[0] += in[x];
          sum[1] += in[x + 1];
          sum[2] += in[x + 2];
        }
      }
      // A block has 64 pixels, so the shift by 6 divides by 64, rounding down: 32 pixels of 255
      // and 32 of 0 sum to 8,160 and give 127.
      for (int c = 0; c < 3; ++c) out[tx * 3 + c] = (uint8_t)(sum[c] >> 6);
    }
  }
}

void FillSaveThumbnail() {
  const char* names[2];
  int n = CgNames(names);
  // Both names are tried in the archive before either is tried in the folder, so an archived
  // picture for layer 2 wins over a loose one for layer 1.
  for (int i = 0; i < n; ++i)
    if (ThumbnailFromArchive(names[i])) return;
  for (int i = 0; i < n; ++i)
    if (ThumbnailFromFolder(names[i])) return;
  ThumbnailFromScreen();
  if (gThumbnailScreen.IsEmpty()) return;
  // 300 bytes a row, bottom-up: the surface's own row order.
  for (int32_t row = 0; row < kThumbnailHeight; ++row)
    std::memcpy(gSaveRecord.header.thumbnail + row * kThumbnailWidth * 3,
                gThumbnailScreen.bits + row * gThumbnailScreen.stride, kThumbnailWidth * 3);
}
