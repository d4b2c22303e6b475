#include "scenario/save_file.h"

#include <cstdio>
#include <cstring>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "base/format_keys.h"
#include "base/game_folders.h"
#include "platform/paths.h"
#include "scenario/game_mode.h"
#include "scenario/record_modes.h"
#include "scenario/save_snapshot.h"
#include "scenario/scenario_mode.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"

SaveRecord gSaveRecord = {};
SaveSlotHeader gSaveSlotHeaders[kSaveSlotCount] = {};

namespace {

constexpr uint32_t kHeaderWords = 7 + 3 + kPartyFlagCount;  // the words in front of the thumbnail
static_assert(kHeaderWords * 4 + kThumbnailBytes == kSaveSlotHeaderBytes, "slot header layout");

// Adds `amount` to every byte, eight bytes a step: the low seven bits of each byte are added apart,
// so no carry crosses into the next byte, and each top bit then takes the sum's.
void ShiftBytes(uint8_t* buffer, uint32_t size, uint8_t amount) {
  const uint64_t add = 0x0101010101010101ull * amount, low = 0x7F7F7F7F7F7F7F7Full;
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, buffer + i, 8);
    word = ((word & low) + (add & low)) ^ ((word ^ add) & ~low);
    std::memcpy(buffer + i, &word, 8);
  }
  for (; i < size; ++i) buffer[i] = (uint8_t)(buffer[i] + amount);
}

// Every save this game writes is exactly one record long; a file of any other size is not one.
bool IsSaveFileSize(const char* path) { return PathFileSize(path) == (int64_t)kSaveRecordBytes; }

// The record staged from the file before anything of the game is touched.
uint8_t gRecordBytes[kSaveRecordBytes];
SaveRecord gStagedRecord;

}  // namespace

void WriteSaveSlotHeader(const SaveSlotHeader& header, uint8_t* out) {
  const uint32_t words[kHeaderWords] = {
      header.valid, header.year, header.month, header.day, header.weekDay, header.hour, header.minute,
      header.placeWords[0], header.placeWords[1], header.placeWords[2]};
  for (uint32_t i = 0; i < 10; ++i) StoreU32LE(out + 4 * i, words[i]);
  for (int i = 0; i < kPartyFlagCount; ++i) StoreU32LE(out + 40 + 4 * i, header.partyFlags[i]);
  std::memcpy(out + kHeaderWords * 4, header.thumbnail, kThumbnailBytes);
}

void ReadSaveSlotHeader(const uint8_t* in, SaveSlotHeader& header) {
  uint32_t* words[10] = {&header.valid, &header.year, &header.month, &header.day, &header.weekDay,
                         &header.hour, &header.minute, &header.placeWords[0], &header.placeWords[1],
                         &header.placeWords[2]};
  for (uint32_t i = 0; i < 10; ++i) *words[i] = LoadU32LE(in + 4 * i);
  for (int i = 0; i < kPartyFlagCount; ++i) header.partyFlags[i] = LoadU32LE(in + 40 + 4 * i);
  std::memcpy(header.thumbnail, in + kHeaderWords * 4, kThumbnailBytes);
}

void WriteSaveRecord(const SaveRecord& record, uint8_t* out) {
  WriteSaveSlotHeader(record.header, out);
  std::memcpy(out + kSaveSlotHeaderBytes, record.state, kSaveStateBytes);
}

void ReadSaveRecord(const uint8_t* in, SaveRecord& record) {
  ReadSaveSlotHeader(in, record.header);
  std::memcpy(record.state, in + kSaveSlotHeaderBytes, kSaveStateBytes);
}

int SlotHeaderIntact(const SaveSlotHeader& h) {
  const struct {
    uint32_t value, low, high;
  } fields[] = {{h.valid, 1, 1}, {h.year, 1, 9999}, {h.month, 1, 12}, {h.day, 1, 31},
                {h.weekDay, 0, 6}, {h.hour, 0, 23}, {h.minute, 0, 59}};
  for (const auto& f : fields)
    if (f.value < f.low || f.value > f.high) return 0;
  for (uint32_t flag : h.partyFlags)
    if (flag > 1) return 0;
  return 1;
}

void SaveFilePath(char* path, int slot) {
  // A save folder too long for a game path gives an empty path, which no file answers to.
  if (std::snprintf(path, kGamePathSize, "%s\\Save_%02d.ssd", gSaveDir, slot) >= kGamePathSize) path[0] = 0;
}

int ReadSaveFile(const char* path, uint8_t* buffer, uint32_t size) {
  if (!FileRead(path, buffer, size)) return 0;
  ShiftBytes(buffer, size, (uint8_t)(0x100 - GetFormatKeys().saveShift));
  return 1;
}

int WriteSaveFile(const char* path, uint8_t* buffer, uint32_t size) {
  uint8_t shift = GetFormatKeys().saveShift;
  ShiftBytes(buffer, size, shift);
  int ok = FileWrite(path, buffer, size);
  ShiftBytes(buffer, size, (uint8_t)(0x100 - shift));
  return ok;
}

int SaveLoadSlot(int operation, int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return 0;
  char path[kGamePathSize];
  SaveFilePath(path, slot);
  if (operation == kSlotSave) {
    FillSaveThumbnail();
    WriteSaveRecord(gSaveRecord, gRecordBytes);
    if (!WriteSaveFile(path, gRecordBytes, kSaveRecordBytes))
      return ErrorMessage("ERROR", "セーブに失敗しました。\nＨＤＤの残り容量などをご確認ください。");
    return 1;
  }
  if (operation != kSlotLoad) return 0;
  // A failed load leaves the game as it was: the file is read and checked whole first.
  if (!IsSaveFileSize(path) || !ReadSaveFile(path, gRecordBytes, kSaveRecordBytes)) return 0;
  ReadSaveRecord(gRecordBytes, gStagedRecord);
  const char* scene = (const char*)gStagedRecord.state;  // the script name heads the state
  if (gStagedRecord.header.valid < 1) {
    if (!std::memchr(scene, 0, 32)) return 0;
  } else if (!ScriptStateCheck(gStagedRecord.state)) {
    return 0;
  }
  gSaveRecord = gStagedRecord;
  if (gSaveRecord.header.valid < 1) {
    if (!StartScene((const char*)gSaveRecord.state, 1)) return 0;
    ScenarioMode(1);
    return 1;
  }
  // A state the restore refuses (its script is gone or no longer holds its position) is a failed
  // load like a damaged file.
  return ScriptRestoreState(gScriptScene, gSaveRecord.state);
}

int ReadSlotHeader(int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return 0;
  gSaveSlotHeaders[slot].valid = 0;
  char path[kGamePathSize];
  SaveFilePath(path, slot);
  if (!PathExists(path)) return 1;
  if (!IsSaveFileSize(path) || !ReadSaveFile(path, gRecordBytes, kSaveSlotHeaderBytes)) return 0;
  ReadSaveSlotHeader(gRecordBytes, gSaveSlotHeaders[slot]);
  return 1;
}

void ReadSlotHeaders() {
  for (int slot = 0; slot < kSaveSlotCount; ++slot) ReadSlotHeader(slot);
  CountUsedSlots();
}
