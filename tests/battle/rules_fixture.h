// The battle's rules on a small map: the simulation fixture with a device and the damage-number
// picture (every hit shows a number), neutral elements, and skills made in code.
#pragma once
#include <initializer_list>
#include <utility>

#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/range_overlay.h"
#include "battle/skill_table.h"
#include "battle/trap_grid.h"
#include "graphics/d3d/dx_device.h"
#include "sim_fixture.h"
#include "strategy/subframe_tables.h"
#include "support/dib_pixels.h"

struct RulesFixture : SimFixture {
  void SetUp() override {
    SimFixture::SetUp();
    ASSERT_TRUE(DxCreate(0));
    WriteLooseFile("SYSTEM/DAMAGE.tga", qktest::Picture(8, 8, 0xFFFFFF, 1));
    for (auto& row : gAttributeMatrix)
      for (int32_t& v : row) v = 100;
    gSkillTable.Free();
    ASSERT_TRUE(gSkillTable.Reserve(10, 10));
    gSkillTable.count = 0;
    gSkillTable.Append(SkillData{});  // skill 0: none
    gDamagePopups.Free();
    gTrapGrid.Free();
    gTurnBusy = gActionRunning = 0;
    gAiState = 0;
    gCommandState = 1;
  }
  void TearDown() override {
    gSkillTable.Free();
    gDamagePopups.Free();
    gTrapGrid.Free();
    TextureObjectRelease(&gDamageTexture);
    OverlayClear();
    DxRelease();
    SimFixture::TearDown();
  }
  void WriteLooseFile(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(qktest::WriteHostFile(dir.file("DATA/SIMULATION/" + name), bytes));
  }
  // A skill record: {word, value} pairs, and level-1 block words {index, value} (levels 2 and 3
  // copy level 1). Returns its number.
  static int32_t AddSkill(std::initializer_list<std::pair<int, int32_t>> words,
                          std::initializer_list<std::pair<int, int32_t>> block) {
    SkillData s = {};
    s.word[kSkillNumber] = gSkillTable.count;
    for (auto [w, v] : words) s.word[w] = v;
    for (int level = 0; level < kSkillLevelCount; level++)
      for (auto [w, v] : block) s.word[kSkillLevels + level * kSkillLevelWords + w] = v;
    EXPECT_TRUE(gSkillTable.Append(s));
    return s.word[kSkillNumber];
  }
  // A plain computer-side fighter of the fixture's row at (x, z).
  Unit* Fighter(int32_t side, int32_t x, int32_t z) {
    Unit* u = MakeUnit(kFighterRow, x, z, side);
    u->level = 4;
    return u;
  }
  static std::vector<int32_t> PopupValues() {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < gDamagePopups.count; i++)
      values.push_back(gDamagePopups.data[i].recovery ? -gDamagePopups.data[i].value : gDamagePopups.data[i].value);
    return values;
  }
  static void AgePopups() {
    for (int32_t i = 0; i < gDamagePopups.count; i++) gDamagePopups.data[i].alive = 0;
  }
};
