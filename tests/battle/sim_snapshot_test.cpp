// The battle snapshot: its length and the places of its sections and header words, the restart
// point a growing block keeps, the unit record's stored order, and the whole check that refuses a
// damaged image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/game_rand.h"
#include "battle/sim_events.h"
#include "battle/sim_snapshot.h"
#include "battle/sim_state.h"
#include "battle/trap_grid.h"
#include "battle/unit_record.h"
#include "map_fixture.h"
#include "scenario/script_scene.h"

namespace {

// The fixture empties the snapshot, turn order and event queue before and after a test because
// they are globals. With no block left from an earlier test, the first build of a test allocates
// exactly what its battle needs, which the size checks rely on.
struct SnapshotTest : MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    SimSnapshotFree();
    gTurnOrder.Free();
    gSimEvents.Free();
    // Clearing the whole buffer first leaves no bytes of a longer earlier name behind the
    // terminator.
    std::memset(gScriptScene.scriptName, 0, sizeof gScriptScene.scriptName);
    std::strcpy(gScriptScene.scriptName, "T_SNAP");
  }
  void TearDown() override {
    SimSnapshotFree();
    gTurnOrder.Free();
    gSimEvents.Free();
    gTrapGrid.Free();
    MapFixture::TearDown();
  }
  // A w x h map, `units` slots (slot 0 free, the others standing on the diagonal), `turns` entries.
  void Battle(uint32_t w, uint32_t h, int32_t units, int32_t turns) {
    MakeMap(w, h);
    ASSERT_TRUE(TrapGridCreate());
    gUnits.count = 1;
    for (int32_t slot = 1; slot < units; ++slot) AddUnit(2, slot % (int32_t)w, slot % (int32_t)h)->hp = 100 + slot;
    ASSERT_TRUE(gTurnOrder.Reserve(turns + 1, 10));
    // Entries cycle through slots 1 to units - 1 and leave out the free slot 0; 20 units and 15
    // turns give 1 to 15. At least two units are needed, since one would make the divisor 0.
    for (int32_t i = 0; i < turns; ++i) gTurnOrder.data[i] = 1 + i % (units - 1);
    gTurnOrder.count = turns;
    gTurnPosition = gCurrentUnit = 0;
    gSimEvents.count = 0;
  }
  static uint32_t WordAt(uint32_t offset) { return LoadU32LE(gSimSnapshot + offset); }
};

TEST_F(SnapshotTest, FortyByFortyWithTwentyUnitsAndFifteenTurnsLaysItsSectionsInOrder) {
  Battle(40, 40, 20, 15);
  gSimTreeSet = 3, gSimBuildingSet = 4, gSimWaterNumber = 2, gSimWaterLevel = 1.5f, gSimSkyNumber = 6;
  gSimAmbient = 0xFF102030u, gGameRandSeed = 12345, gRoundLimit = 9, gRound = 2, gCurrentUnit = 7;
  gTurnPosition = 5, gSimMapNumber = 1;
  gSimLight.type = 3;
  gSimLight.phi = 0.25f;
  gMapObject.cells.rows[2][5].heights[0] = 4.0f;
  gTrapGrid.rows[3][1].kind = 2;
  gScriptScene.V[10] = -8;
  ASSERT_TRUE(SimSnapshotBuild());

  // 188 fixed bytes, 1600 cells of 40, 20 units of 2688, 15 turn words of 4 and 1600 traps of 28
  // make 162808; the remaining 68628 bytes start with the script state.
  ASSERT_EQ(gSimSnapshotSize, 231436u);
  // Word 8 is the bit pattern of the water level 1.5f, stored unconverted. Words 6 and 17 are the
  // unit and turn counts, which the lengths of those sections follow.
  const uint32_t header[21] = {0x80000005u, 40, 40, 0, 3, 4, 20, 2, 0x3FC00000u, 0, 0, 6, 0xFF102030u, 12345, 9, 2, 7,
                               15, 5, 1, 0};
  for (uint32_t w = 0; w < 21; ++w) EXPECT_EQ(WordAt(4 * w), header[w]) << "header word " << w;
  EXPECT_EQ(WordAt(84), 3u) << "the light's type opens its 26 words";
  EXPECT_EQ(LoadF32LE(gSimSnapshot + 184), 0.25f) << "and phi closes them";

  // The fixed part is 21 header words and 26 light words, 47 * 4 = 188 bytes. Each later offset
  // adds the length of the section before it, so another map size or unit count moves what
  // follows.
  const uint32_t cells = 188, units = cells + 64000, turns = units + 53760, traps = turns + 60, state = traps + 44800;
  EXPECT_EQ(LoadF32LE(gSimSnapshot + cells + (2 * 40 + 5) * 40), 4.0f) << "cell (5, 2), row after row";
  EXPECT_EQ(WordAt(units + 7 * 2688), 7u) << "unit 7's slot word";
  EXPECT_EQ(WordAt(units + 7 * 2688 + 31 * 4), 107u) << "its HP, word 31";
  EXPECT_EQ(WordAt(units + 7 * 2688 + 129 * 4), 7u) << "its cell x, word 129";
  EXPECT_EQ(WordAt(turns + 4 * 14), 15u) << "the last turn-order entry";
  EXPECT_EQ(WordAt(traps + (3 * 40 + 1) * 28 + 4), 2u) << "the kind of the trap at (1, 3)";
  EXPECT_STREQ(reinterpret_cast<const char*>(gSimSnapshot + state), "T_SNAP") << "the script state's name";
  EXPECT_EQ((int32_t)WordAt(state + 2080 + 10 * 4), -8) << "V[10] in the script state";
}

TEST_F(SnapshotTest, AGrowingBlockKeepsTheOldCurrentSnapshotAsItsRestartPoint) {
  Battle(4, 4, 3, 2);
  ASSERT_TRUE(SimSnapshotBuild());
  const uint32_t small = gSimSnapshotSize;
  std::vector<uint8_t> first(gSimSnapshot, gSimSnapshot + small);
  gRound = 1;
  ASSERT_TRUE(SimSnapshotBuild());
  SimSnapshotKeepRestartPoint();  // a move: the restart point is now the round-1 image
  // This is a copy because the next build needs a larger block and lays it out anew.
  std::vector<uint8_t> kept(gSimSnapshot, gSimSnapshot + small);

  AddUnit(2, 3, 3);
  gRound = 2;
  ASSERT_TRUE(SimSnapshotBuild());
  ASSERT_EQ(gSimSnapshotSize, small + 2688);
  // The restart image lies directly behind the current one, so its place moves when the size grows
  // by one unit record. Only the old length is compared.
  EXPECT_EQ(0, std::memcmp(gSimSnapshot + gSimSnapshotSize, kept.data(), small))
      << "the previous current snapshot, not the previous restart point";
  // The round-0 and round-1 images must differ, or the comparison above could not tell which of
  // them was kept.
  EXPECT_NE(0, std::memcmp(kept.data(), first.data(), small));

  // A smaller battle reuses the block: its size word stays.
  gUnits.count = 2;
  // The size is that of the block, not of the battle in it; a reader has to go by the counts in
  // the header, here word 6.
  ASSERT_TRUE(SimSnapshotBuild());
  EXPECT_EQ(gSimSnapshotSize, small + 2688);
  EXPECT_EQ(WordAt(24), 2u);
}

TEST_F(SnapshotTest, TheUnitRecordIsStoredInItsWordOrder) {
  Unit u;
  int32_t* words = reinterpret_cast<int32_t*>(&u);
  // Each word gets a value of its own with a changing top byte, so a swapped word or a wrong byte
  // order shows; word 100 becomes 0x02000064.
  for (int i = 0; i < 672; ++i) words[i] = 0x01000000 * (i % 7) + i;
  uint8_t stored[kUnitRecordBytes];
  UnitRecordWrite(stored, u);
  for (int i = 0; i < 672; ++i) ASSERT_EQ(LoadI32LE(stored + 4 * i), words[i]) << "word " << i;
  Unit back;
  UnitRecordRead(stored, &back);
  EXPECT_EQ(0, std::memcmp(&back, &u, sizeof u));
}

// Each damage is refused by the check, which changes nothing.
TEST_F(SnapshotTest, DamagedImagesAreRefusedWhole) {
  Battle(6, 5, 4, 3);
  gCurrentUnit = 2;
  ASSERT_TRUE(SimSnapshotBuild());
  const std::vector<uint8_t> good(gSimSnapshot, gSimSnapshot + gSimSnapshotSize);
  SimSnapshotHeader header;
  // The undamaged image has to pass first, so that a refusal below can only come from the one
  // change made to it.
  ASSERT_TRUE(SimSnapshotCheck(good.data(), (uint32_t)good.size(), &header));
  EXPECT_EQ(header.unitCount, 4u);

  const uint32_t units = 188 + 30 * 40, turns = units + 4 * 2688, state = turns + 12 + 30 * 28;
  // Several values sit just past a limit, such as current unit 4 among slots 0 to 3. A width of
  // 0x80000000 times 5 rows times 40 bytes is 0 in 32 bits, so a length computed that way would
  // look small enough.
  struct Damage {
    const char* what;
    uint32_t offset;
    uint32_t value;
  } damages[] = {
      {"more units than the file holds", 24, 400},
      {"no slot 0", 24, 0},
      {"a width that wraps the length", 4, 0x80000000u},
      {"no cells", 8, 0},
      {"current unit past the units", 64, 4},
      {"turn position past the order", 72, 4},
      {"a turn-order slot past the units", turns + 4, 9},
      {"a unit in another slot's place", units + 2 * 2688, 3},
      {"a unit off the map", units + 3 * 2688 + 129 * 4, 6},
      {"a route past its cells", units + 1 * 2688 + 651 * 4, 256},
      {"a script name without its end", state + 28, 0x41414141u},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    StoreU32LE(bad.data() + d.offset, d.value);
    // One overwritten word is not enough here, because the name "T_SNAP" already ends at byte 6;
    // all 32 bytes are filled so that no terminator is left.
    if (d.offset == state + 28) std::memset(bad.data() + state, 'A', 32);
    EXPECT_FALSE(SimSnapshotCheck(bad.data(), (uint32_t)bad.size(), &header)) << d.what;
  }
  // The cuts are an empty image, one byte less than the fixed part and one byte less than the
  // whole.
  for (uint32_t cut : {0u, 187u, (uint32_t)good.size() - 1})
    EXPECT_FALSE(SimSnapshotCheck(good.data(), cut, &header)) << "cut to " << cut << " bytes";
}

}  // namespace
