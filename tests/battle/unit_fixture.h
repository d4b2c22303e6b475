// Units made from a small "TYPE.CSV" on a small map, for the unit, status and effect tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "battle/effect_instance.h"
#include "battle/unit.h"
#include "battle/unit_type_table.h"
#include "map_fixture.h"
#include "platform/paths.h"
#include "sim_data_fixture.h"
#include "support/test_support.h"

// Type rows: 0 a fighter with every column set, 1 an immune class, 2 a treasure chest shown as a
// prop, 3 a fighter whose names and sounds are longer than the unit's fields.
enum : int32_t { kFighterRow = 0, kImmuneRow = 1, kChestRow = 2, kLongNamesRow = 3 };

struct UnitFixture : MapFixture {
  qktest::TempDir dir;
  std::string oldGameDir = gGameDir;

  void SetUp() override {
    MapFixture::SetUp();
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir.path()).c_str());
    std::map<int, std::string> fighter = {
        {0, "0"},     {1, "兵士"},     {2, "へいし"},   {3, "ファイター"}, {4, "火"},     {5, "120"},
        {6, "8"},     {7, "30"},       {8, "15"},       {9, "22"},         {10, "11"},    {11, "4"},
        {12, "-7"},   {13, "13"},      {14, "3"},       {15, "隣接敵一"},  {16, "1"},     {17, "歌"},
        {18, "雷"},   {19, "4"},       {20, "5"},       {21, "6"},         {22, "77"},    {23, "6032"},
        {24, "78"},   {25, "SE_ATK"},  {26, "SE_HIT"},  {27, "SE_LOOP"},   {28, "26"},    {29, "0"},
        {30, "0"},    {31, "29"},      {32, "0"},       {33, "667"},       {34, "668"},   {35, "669"},
        {36, "670"}};
    std::string csv;
    auto line = [&](const std::map<int, std::string>& cells) {
      std::vector<std::string> r(37);
      for (const auto& [col, text] : cells) r[col] = text;
      csv += CsvLine(r);
    };
    line(fighter);
    line({{0, "1"}, {3, "節制の神の代行者"}});
    line({{0, "2"}, {1, "宝箱"}, {3, "宝箱"}, {32, "40"}});
    line({{0, "3"},
          {1, "一二三四五六七八九十一二三四五六七八九十"},  // 40 bytes
          {25, "SE_ATTACK_LONG"},
          {27, "SE_LOOP_LONGER"}});
    ASSERT_TRUE(qktest::WriteHostFile(dir.file("DATA/SIMULATION/TYPE.CSV"), csv));
    ASSERT_TRUE(TypeDataLoad());
    ASSERT_EQ(gUnitTypes.count, 4);
    gEffects.Free();
  }
  void TearDown() override {
    gEffects.Free();
    std::snprintf(gGameDir, sizeof gGameDir, "%s", oldGameDir.c_str());
    MapFixture::TearDown();
  }

  // A unit of the type row placed at (x, z) in the next slot.
  Unit* MakeUnit(int32_t row, int32_t x, int32_t z, int32_t side = 2, std::vector<uint8_t> ai = {0, 0, 0}) {
    const int32_t slot = gUnits.count;
    EXPECT_TRUE(gUnits.Ensure(slot));
    Unit* unit = &gUnits.data[slot];
    EXPECT_TRUE(UnitInit(unit, &gMapObject, slot, x, z, 0, side, row, ai.data()));
    gUnits.count = slot + 1;
    return unit;
  }
};
