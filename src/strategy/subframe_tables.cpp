/*
 * Looks up rows and words of the loaded data tables by table id, with the bounds checked on the
 * way. TableWord goes through TableRow, so a bad id, an unloaded table or a row past the count
 * ends in the fallback.
 */
#include "strategy/subframe_tables.h"

#include <strings.h>

int32_t gAttributeMatrix[kElementCount][kElementCount];
DataTable gDataTable[kTableCount];

// The TableId value is the index here, so the rows must keep the enum's order.
const TableInfo kTableInfo[kTableCount] = {
    {"WeaponBase.dat", 304},   {"WeaponMatrix.dat", 64}, {"WeaponInfo.dat", 256},
    {"PersonBase.dat", 328},   {"PsSkill.dat", 128},     {"SpSkillData.dat", 456},
    {"Pose.dat", 240},         {"AttributeMatrix.dat", 36}, {"ExpData.dat", 256},
    {"LvPtData.dat", 84},      {"StLimit.dat", 32},      {"BVInfo.dat", 384},
    {"CityMatrix.dat", 80},    {"CityInfo.dat", 384},    {"PlaceInfo.dat", 1152},
    {"RoomInfo.dat", 396},     {"HotelMes.dat", 768},    {"ShopStock.dat", 32},
};

int FindTable(const char* name) {
  for (int i = 0; i < kTableCount; ++i) {
    if (strcasecmp(kTableInfo[i].name, name) == 0) return i;
  }
  return -1;
}

const int32_t* TableRow(int table, uint32_t row) {
  if (table < 0 || table >= kTableCount) return nullptr;
  const DataTable& t = gDataTable[table];
  if (!t.block || row >= t.count) return nullptr;
  // Widened to 64 bits so that the byte offset cannot wrap.
  return reinterpret_cast<const int32_t*>(t.block + (uint64_t)row * kTableInfo[table].recordBytes);
}

uint32_t TableCount(int table) { return table >= 0 && table < kTableCount ? gDataTable[table].count : 0; }

int32_t TableWord(int table, uint32_t row, uint32_t word, int32_t fallback) {
  const int32_t* r = TableRow(table, row);
  // A 32-byte record has words 0 to 7; word 8 gives the fallback.
  if (!r || word >= kTableInfo[table].recordBytes / 4) return fallback;
  return r[word];
}
