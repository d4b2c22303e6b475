// Strategy tables made in code: rows of little-endian words, put in place as the loader leaves
// them (a heap block and its count), or written as files under a game folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/game_folders.h"
#include "base/heap_block.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_scene.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace strategytest {

struct TableRows {
  uint32_t recordBytes;
  std::vector<std::vector<uint8_t>> rows;

  explicit TableRows(int table, uint32_t count = 0) : recordBytes(kTableInfo[table].recordBytes) {
    rows.assign(count, std::vector<uint8_t>(recordBytes, 0));
  }
  void Word(uint32_t row, uint32_t word, int32_t v) {
    if (row >= rows.size()) rows.resize(row + 1, std::vector<uint8_t>(recordBytes, 0));
    for (int b = 0; b < 4; ++b) rows[row][word * 4 + b] = (uint8_t)((uint32_t)v >> (8 * b));
  }
  void Text(uint32_t row, uint32_t byteOffset, const std::string& s) {
    if (row >= rows.size()) rows.resize(row + 1, std::vector<uint8_t>(recordBytes, 0));
    std::memcpy(rows[row].data() + byteOffset, s.data(), s.size());
  }
  std::string Bytes() const {
    std::string out;
    for (const auto& r : rows) out.append((const char*)r.data(), r.size());
    return out;
  }
};

// Puts the rows in place of a loaded table.
inline void Install(int table, const TableRows& t) {
  DataTable& d = gDataTable[table];
  FreeBuffer(d.block);
  std::string bytes = t.Bytes();
  d.block = (uint8_t*)std::calloc(bytes.size() + 2, 1);
  std::memcpy(d.block, bytes.data(), bytes.size());
  d.count = (uint32_t)t.rows.size();
}

inline void ClearTables() {
  for (DataTable& d : gDataTable) {
    FreeBuffer(d.block);
    d.block = nullptr;
    d.count = 0;
  }
  std::memset(&gSubFrameSave, 0, sizeof gSubFrameSave);
}

// Weapons: 1 a sword (+5 strength), 2 a two-handed axe, 3 a shield (+3 defence, +10 HP), 4 a
// cursed ring (-50 HP, -9 DEX); rows up to 9.
inline TableRows Weapons() {
  TableRows w(kTableWeaponBase, 10);
  w.Text(1, 0, "剣");
  w.Word(1, kWbKind, 1);
  w.Word(1, kWbStrength, 5);
  w.Text(2, 0, "斧");
  w.Word(2, kWbTwoHanded, 1);
  w.Word(2, kWbStrength, 12);
  w.Word(2, kWbAp, 2);
  w.Word(3, kWbDefence, 3);
  w.Word(3, kWbHp, 10);
  w.Word(4, kWbHp, -50);
  w.Word(4, kWbDex, -9);
  w.Word(4, kWbStat6, 4);
  return w;
}

// Points the game folder at the built demo game (QK_GAME_DIR); when there is none, the reason to
// skip the test.
inline const char* UseDemoGame() {
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) return "QK_GAME_DIR is not set";
  if (!PathExists((HostToGamePath(game) + "\\SubFrame\\Data.pac").c_str())) return "the demo game is not built";
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game).c_str());
  return nullptr;
}

// Tests on the persons: empty tables and block, the weapons above, cleared F words, boxes recorded.
class PersonTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    std::memset(gScriptScene.F, 0, sizeof gScriptScene.F);
    Install(kTableWeaponBase, Weapons());
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    ClearTables();
  }
  Person& p0 = gPersons[0];
};

}  // namespace strategytest
