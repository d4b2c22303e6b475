// The save files "<save>\Save_%02d.ssd", slots 0 to 24, each one SaveRecord of 91,224 bytes with
// every byte shifted by GetFormatKeys().saveShift, and the 25 slot headers read at start-up.
//
// Stored SaveSlotHeader (22,596 bytes, u32 little-endian):
//   0 valid, 4 year, 8 month, 12 day, 16 day of week (0 Sunday), 20 hour, 24 minute,
//   28 place words [3], 40 party flags [14], 96 thumbnail (100 x 75, 24-bit BGR, rows bottom-up).
// Behind it the SaveState (68,628 bytes): the script part (56,112, see script_state_save.h) and the
// strategy part's block (12,516).
#pragma once
#include <cstdint>

constexpr int kSaveSlotCount = 25;
constexpr int kPartyFlagCount = 14;      // flag i: F[111 + i] is nonzero
constexpr uint32_t kThumbnailBytes = 100 * 75 * 3;
constexpr uint32_t kSaveSlotHeaderBytes = 22596;
constexpr uint32_t kScriptStateBytes = 56112;
constexpr uint32_t kStrategyStateBytes = 12516;
constexpr uint32_t kSaveStateBytes = kScriptStateBytes + kStrategyStateBytes;  // 68,628
constexpr uint32_t kSaveRecordBytes = kSaveSlotHeaderBytes + kSaveStateBytes;  // 91,224

struct SaveSlotHeader {
  uint32_t valid;       // 1 when the slot holds a game
  uint32_t year, month, day, weekDay, hour, minute;
  uint32_t placeWords[3];
  uint32_t partyFlags[kPartyFlagCount];
  uint8_t thumbnail[kThumbnailBytes];  // 24-bit BGR, rows bottom-up, 300 bytes a row
};

struct SaveRecord {
  SaveSlotHeader header;
  uint8_t state[kSaveStateBytes];  // in its stored form: ScriptSaveState fills it
};

extern SaveRecord gSaveRecord;                        // the record being built or loaded
extern SaveSlotHeader gSaveSlotHeaders[kSaveSlotCount];  // what the save and load screens show

// The stored forms, field by field.
void WriteSaveSlotHeader(const SaveSlotHeader& header, uint8_t* out);  // kSaveSlotHeaderBytes
void ReadSaveSlotHeader(const uint8_t* in, SaveSlotHeader& header);
void WriteSaveRecord(const SaveRecord& record, uint8_t* out);          // kSaveRecordBytes
void ReadSaveRecord(const uint8_t* in, SaveRecord& record);

// 1 when a header holds what a save writes: valid 1, a date and time that can be (year 1..9999,
// month 1..12, day 1..31, day of week 0..6, hour 0..23, minute 0..59) and party flags of 0 or 1.
// The slot lists draw any other as a damaged slot.
int SlotHeaderIntact(const SaveSlotHeader& header);

// "<save>\Save_%02d.ssd" for a slot 0..24 into path (260 bytes).
void SaveFilePath(char* path, int slot);

// Exactly size bytes from the start of the file, shifted back. 1/0.
int ReadSaveFile(const char* path, uint8_t* buffer, uint32_t size);
// Shifts the bytes, writes them as the whole new file (a failed write keeps the old file), and
// shifts them back so the caller's buffer is unchanged whatever the result. 1/0.
int WriteSaveFile(const char* path, uint8_t* buffer, uint32_t size);

enum SaveSlotOperation { kSlotLoad = 0, kSlotSave = 1 };
// Load: reads the slot into gSaveRecord (a missing, short or damaged file gives 0 and changes
// nothing); an empty record starts the scene named at the head of its state and enters the scene
// player, else the scene is restored from it (a state the restore refuses gives 0). Save: fills the thumbnail and writes gSaveRecord, as
// TakeSaveSnapshot prepared it; a failure is reported by box. 1/0.
int SaveLoadSlot(int operation, int slot);

// Slot header of one slot from the first kSaveSlotHeaderBytes of its file: a missing file leaves it
// empty (1); a short or damaged one leaves it empty too (0). A slot of 25 or more gives 0.
int ReadSlotHeader(int slot);
// All 25 slot headers, then the used-slot count of the record screens.
void ReadSlotHeaders();
