// The strategy data tables: fixed-size records in "<data root>\SubFrame\Data\", read whole (loose
// file, else the folder's pack) with no header; the record count is the file size divided by the
// record size. Each table is one heap block with its count.
//
// Records are 32-bit little-endian words (texts are Shift-JIS bytes, NUL-terminated) and are read
// in place on this little-endian host: a row is a plain array of int32_t.
#pragma once
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the tables are read in place");

enum TableId : int {
  kTableWeaponBase,
  kTableWeaponMatrix,
  kTableWeaponInfo,
  kTablePersonBase,
  kTablePsSkill,
  kTableSpSkillData,
  kTablePose,
  kTableAttributeMatrix,
  kTableExpData,
  kTableLvPtData,
  kTableStLimit,
  kTableBVInfo,
  kTableLoadedCount,  // the tables above are loaded by InitSubFrameData, in this order
  // Read by the screens that use them.
  kTableCityMatrix = kTableLoadedCount,
  kTableCityInfo,
  kTablePlaceInfo,
  kTableRoomInfo,
  kTableHotelMes,
  kTableShopStock,
  kTableCount,
};

struct TableInfo {
  const char* name;      // file name in "SubFrame\Data"
  uint32_t recordBytes;  // a multiple of 4
};
extern const TableInfo kTableInfo[kTableCount];

struct DataTable {
  uint8_t* block = nullptr;  // owned heap block (FreeBuffer)
  uint32_t count = 0;
};
extern DataTable gDataTable[kTableCount];

// The table whose file name matches (case-insensitive); -1 when none.
int FindTable(const char* name);
// Row `row` of a table as words; null when the row is not there.
const int32_t* TableRow(int table, uint32_t row);
uint32_t TableCount(int table);
// Word `word` of a row; `fallback` when the row is not there.
int32_t TableWord(int table, uint32_t row, uint32_t word, int32_t fallback);

// "PersonBase.dat" (82 words): texts at bytes 0, 40 and 80 (name, second name, picture name).
enum PersonBaseWord : uint32_t {
  kPbSecondName = 10,
  kPbPictureName = 20,
  kPbFace = 30,
  kPbElement = 32,
  kPbPoints = 34,  // points for defeating this row as an enemy
  kPbMoney = 35,
  kPbLevel = 36,
  kPbHp = 37,
  kPbAp = 38,
  kPbSp = 39,
  kPbStats = 46,   // 8 stats
  kPbSkills = 54,  // 4 pairs {skill id, level}
  kPbItems = 62,   // 11 items for hard points 0..10
  kPbWords = 82,
};

// "WeaponBase.dat" (76 words): the name from byte 0.
enum WeaponBaseWord : uint32_t {
  kWbKind = 10,
  kWbOutfitCategory = 23,
  kWbIcon = 29,
  kWbTwoHanded = 30,
  kWbHp = 32,
  kWbAp = 33,
  kWbSp = 34,
  kWbDex = 35,
  kWbStrength = 36,
  kWbDefence = 37,
  kWbMagic = 38,
  kWbStat6 = 47,
  kWbWords = 76,
};

// "ExpData.dat": record L (one per level) holds 16 entries {need, gain 1, gain 2, gain 3}, entry p
// for person p. Gain 1 adds stat points, gain 2 HP base, gain 3 SP base.
constexpr uint32_t kExpEntryWords = 4;
// "LvPtData.dat" (21 words, row = person).
enum LvPtWord : uint32_t {
  kLvPtEnabled = 0,
  kLvPtSkillPoints = 2,
  kLvPtHotelPoints = 3,
  kLvPtHpPercent = 4,
  kLvPtApBonus = 5,
  kLvPtSpPercent = 6,
};
// "StLimit.dat" (row = person): pair k {limit, step} for DEX, strength, defence, magic.
// "PsSkill.dat": pair p {skill id, required level} for person p.
// "Pose.dat" (row = person): 6 names of 40 bytes.
constexpr uint32_t kPoseCount = 6;
constexpr uint32_t kPoseNameBytes = 40;

// The element matrix the battle damage reads, copied from "AttributeMatrix.dat".
constexpr int kElementCount = 9;
extern int32_t gAttributeMatrix[kElementCount][kElementCount];
