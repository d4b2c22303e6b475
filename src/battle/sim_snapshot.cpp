/*
 * Turns the running battle's globals into one little-endian image and puts them back from such an
 * image. SimSnapshotBuild fills a header from the globals, lets SimSnapshotLayoutOf derive the
 * section offsets from its counts, and writes the sections at those offsets. On the way back
 * SimSnapshotCheck decodes the header and tests the image, and SimSnapshotRestore relies on that
 * test, since it uses counts and slots without testing them again. The writers and readers are
 * mirrored pairs, so a change in one order or offset has to be made in both.
 */
#include "battle/sim_snapshot.h"

#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/game_rand.h"
#include "battle/battle_setup.h"
#include "battle/map_data.h"
#include "battle/map_file.h"
#include "battle/map_props.h"
#include "battle/sim_camera.h"
#include "battle/sim_events.h"
#include "battle/sim_state.h"
#include "battle/trap_grid.h"
#include "battle/unit_record.h"
#include "battle/water_surface.h"
#include "scenario/save_file.h"
#include "scenario/script_scene.h"
#include "scenario/script_state_save.h"

uint8_t* gSimSnapshot = nullptr;
uint32_t gSimSnapshotSize = 0;

namespace {

constexpr char kBattleStart[] = "$SIMULATION[1]";
// The terminating zero is not counted, because the script text is compared in place.
constexpr uint32_t kBattleStartChars = 14;

// Seven words of 4 bytes fill the 28 bytes of kTrapCellBytes. The order of this list is the stored
// format, and TrapRead lists the same fields in the same order.
void TrapWrite(uint8_t* p, const TrapCell& t) {
  const int32_t w[7] = {t.expiry, t.kind, t.owner, t.ownerSide, t.params[0], t.params[1], t.params[2]};
  for (int i = 0; i < 7; ++i) StoreU32LE(p + 4 * i, (uint32_t)w[i]);
}

void TrapRead(const uint8_t* p, TrapCell* t) {
  int32_t* w[7] = {&t->expiry, &t->kind, &t->owner, &t->ownerSide, &t->params[0], &t->params[1], &t->params[2]};
  for (int i = 0; i < 7; ++i) *w[i] = LoadI32LE(p + 4 * i);
}

// Gathers the header from the globals. The unit, turn and event counts taken here also size the
// sections, so the arrays must not change before SimSnapshotBuild has written them.
SimSnapshotHeader HeaderNow() {
  SimSnapshotHeader h{};
  h.mark = kSnapshotMark;
  h.width = gMapObject.width;
  h.height = gMapObject.height;
  h.textureSet = gMapObject.textureSet;
  h.treeSet = gSimTreeSet;
  h.buildingSet = gSimBuildingSet;
  h.unitCount = (uint32_t)gUnits.count;
  h.waterNumber = gSimWaterNumber;
  h.waterLevel = gSimWaterLevel;
  h.waterSpeedU = gSimWaterSpeedU;
  h.waterSpeedV = gSimWaterSpeedV;
  h.skyNumber = gSimSkyNumber;
  h.ambient = gSimAmbient;
  h.randSeed = gGameRandSeed;
  h.roundLimit = gRoundLimit;
  h.round = gRound;
  h.currentUnit = gCurrentUnit;
  h.turnCount = (uint32_t)gTurnOrder.count;
  h.turnPosition = gTurnPosition;
  h.mapNumber = gSimMapNumber;
  h.eventCount = (uint32_t)gSimEvents.count;
  h.light = gSimLight;
  return h;
}

// The signs are tested before the casts, so a negative coordinate is refused rather than compared
// as a huge unsigned number.
bool InMap(int32_t x, int32_t z, const SimSnapshotHeader& h) {
  return x >= 0 && z >= 0 && (uint32_t)x < h.width && (uint32_t)z < h.height;
}

// The resumed script would build the battle again from its first operation: it goes on behind it.
void SkipBattleStart(ScriptScene& scene) {
  const char* p = scene.textPos;
  // The remaining length is tested first, so that the comparison does not run past textEnd.
  if (!p || !scene.textEnd || (uint32_t)(scene.textEnd - p) < kBattleStartChars ||
      std::strncmp(p, kBattleStart, kBattleStartChars) != 0)
    return;
  while (p < scene.textEnd && *p != '\n') ++p;
  // Goes behind the line feed, or stays at textEnd when the last line has none.
  scene.textPos = p < scene.textEnd ? p + 1 : p;
}

}  // namespace

SimSnapshotLayout SimSnapshotLayoutOf(const SimSnapshotHeader& h) {
  // One factor is widened before the multiplication: 65536 by 65536 cells would give 0 in 32 bits.
  const uint64_t cells = (uint64_t)h.width * h.height;
  SimSnapshotLayout l;
  l.cells = kSnapshotHeaderBytes;
  // Each section starts where the one before it ends. With 4 cells the map cells take 4 *
  // kMapCellBytes bytes, and the trap grid further on takes 4 * 28 = 112.
  l.units = l.cells + cells * kMapCellBytes;
  l.turnOrder = l.units + (uint64_t)h.unitCount * kUnitRecordBytes;
  l.traps = l.turnOrder + (uint64_t)h.turnCount * kTurnEntryBytes;
  l.scriptState = l.traps + cells * kTrapCellBytes;
  l.events = l.scriptState + kSaveStateBytes;
  l.length = l.events + (uint64_t)h.eventCount * kSimEventBytes;
  return l;
}

// Eight words lie at 0..31, three floats at 32, 36 and 40, ten words at 44..83, and the light from
// 84 to the header's end at 188. SimSnapshotHeaderRead uses the same offsets.
void SimSnapshotHeaderWrite(uint8_t* p, const SimSnapshotHeader& h) {
  const uint32_t words[8] = {h.mark, h.width, h.height, h.textureSet, h.treeSet, h.buildingSet, h.unitCount, h.waterNumber};
  for (int i = 0; i < 8; ++i) StoreU32LE(p + 4 * i, words[i]);
  StoreF32LE(p + 32, h.waterLevel);
  StoreF32LE(p + 36, h.waterSpeedU);
  StoreF32LE(p + 40, h.waterSpeedV);
  const uint32_t rest[10] = {h.skyNumber, h.ambient, h.randSeed, (uint32_t)h.roundLimit, (uint32_t)h.round,
                             (uint32_t)h.currentUnit, h.turnCount, (uint32_t)h.turnPosition, (uint32_t)h.mapNumber,
                             h.eventCount};
  for (int i = 0; i < 10; ++i) StoreU32LE(p + 44 + 4 * i, rest[i]);
  LightWrite(p + 84, h.light);
}

void SimSnapshotHeaderRead(const uint8_t* p, SimSnapshotHeader* h) {
  uint32_t* words[8] = {&h->mark, &h->width, &h->height, &h->textureSet, &h->treeSet, &h->buildingSet, &h->unitCount,
                        &h->waterNumber};
  for (int i = 0; i < 8; ++i) *words[i] = LoadU32LE(p + 4 * i);
  h->waterLevel = LoadF32LE(p + 32);
  h->waterSpeedU = LoadF32LE(p + 36);
  h->waterSpeedV = LoadF32LE(p + 40);
  // The signed fields are filled through unsigned pointers, which the language allows for the two
  // forms of one integer type. A stored negative number comes back with its bits unchanged.
  uint32_t* rest[10] = {&h->skyNumber, &h->ambient, &h->randSeed, (uint32_t*)&h->roundLimit, (uint32_t*)&h->round,
                        (uint32_t*)&h->currentUnit, &h->turnCount, (uint32_t*)&h->turnPosition,
                        (uint32_t*)&h->mapNumber, &h->eventCount};
  for (int i = 0; i < 10; ++i) *rest[i] = LoadU32LE(p + 44 + 4 * i);
  LightRead(p + 84, &h->light);
}

int SimSnapshotBuild() {
  const SimSnapshotHeader h = HeaderNow();
  const SimSnapshotLayout l = SimSnapshotLayoutOf(h);
  // The block holds two images, so the limit of half the 32-bit range keeps twice the length
  // within 32 bits as well.
  if (l.length > UINT32_MAX / 2) return 0;
  const uint32_t length = (uint32_t)l.length;
  // The block grows but does not shrink. After a shorter image gSimSnapshotSize stays at the
  // larger length, and the bytes behind the image are left over from earlier; readers find the
  // sections through the header, not through the size.
  if (gSimSnapshotSize < length) {
    // Zeroed memory matters here: the second half stays zero at the first build, and after growth
    // the bytes behind the copied old snapshot are zero too.
    uint8_t* block = (uint8_t*)std::calloc(2, length);
    if (!block) return 0;
    // The old current snapshot becomes the restart point of the grown block.
    if (gSimSnapshot) std::memcpy(block + length, gSimSnapshot, gSimSnapshotSize);
    // Freed after the copy, which still needs the old block and its old size. Pointer and size
    // then change together.
    std::free(gSimSnapshot);
    gSimSnapshot = block;
    gSimSnapshotSize = length;
  }
  uint8_t* p = gSimSnapshot;
  SimSnapshotHeaderWrite(p, h);
  const size_t cells = (size_t)h.width * h.height;
  for (size_t i = 0; i < cells; ++i) MapCellWrite(p + l.cells + i * kMapCellBytes, gMapObject.cells.data[i]);
  for (uint32_t i = 0; i < h.unitCount; ++i) UnitRecordWrite(p + l.units + (size_t)i * kUnitRecordBytes, gUnits.data[i]);
  for (uint32_t i = 0; i < h.turnCount; ++i) StoreU32LE(p + l.turnOrder + 4 * (size_t)i, (uint32_t)gTurnOrder.data[i]);
  // Cells and traps share one running index, which names the same cell in both grids only if their
  // sizes agree. Otherwise the trap section is written as zeros, so the layout stays the same.
  const bool trapsFit = gTrapGrid.data && (uint32_t)gTrapGrid.width == h.width && (uint32_t)gTrapGrid.height == h.height;
  for (size_t i = 0; i < cells; ++i) {
    uint8_t* t = p + l.traps + i * kTrapCellBytes;
    if (trapsFit) TrapWrite(t, gTrapGrid.data[i]);
    else std::memset(t, 0, kTrapCellBytes);
  }
  ScriptSaveState(gScriptScene, p + l.scriptState);
  for (uint32_t i = 0; i < h.eventCount; ++i)
    for (int w = 0; w < kSimEventWords; ++w)
      StoreU32LE(p + l.events + (size_t)i * kSimEventBytes + 4 * w, (uint32_t)gSimEvents.data[i].word[w]);
  return 1;
}

// Copies the whole half, including bytes behind a shorter image. Before the first build there is
// no block and nothing happens.
void SimSnapshotKeepRestartPoint() {
  if (gSimSnapshot) std::memcpy(gSimSnapshot + gSimSnapshotSize, gSimSnapshot, gSimSnapshotSize);
}

// With the size back at 0, a later SimSnapshotBuild allocates a new block instead of writing
// through the freed one.
void SimSnapshotFree() {
  std::free(gSimSnapshot);
  gSimSnapshot = nullptr;
  gSimSnapshotSize = 0;
}

// Works on local copies and writes the caller's header just before returning 1, so a refused image
// leaves it as it was.
int SimSnapshotCheck(const uint8_t* image, uint32_t size, SimSnapshotHeader* out) {
  if (!image || size < kSnapshotHeaderBytes) return 0;
  SimSnapshotHeader h;
  SimSnapshotHeaderRead(image, &h);
  const SimSnapshotLayout l = SimSnapshotLayoutOf(h);
  // A longer image is accepted, since a half of the block may have unused bytes behind its last
  // section.
  if (l.length > size || h.width < 1 || h.height < 1) return 0;
  // Counts become signed array counts with one slot more; slot 0 always exists.
  if (h.unitCount < 1 || h.unitCount >= (uint32_t)INT32_MAX || h.turnCount >= (uint32_t)INT32_MAX ||
      h.eventCount >= (uint32_t)INT32_MAX)
    return 0;
  if (h.currentUnit < 0 || (uint32_t)h.currentUnit >= h.unitCount) return 0;
  // Equality is allowed: with 5 entries, position 5 means that all of them have been taken.
  if (h.turnPosition < 0 || (uint32_t)h.turnPosition > h.turnCount) return 0;
  for (uint32_t i = 0; i < h.turnCount; ++i) {
    const int32_t slot = LoadI32LE(image + l.turnOrder + 4 * (size_t)i);
    if (slot < 0 || (uint32_t)slot >= h.unitCount) return 0;
  }
  for (uint32_t i = 0; i < h.unitCount; ++i) {
    Unit u;
    UnitRecordRead(image + l.units + (size_t)i * kUnitRecordBytes, &u);
    // Index 0 marks a record not in use, whose other fields are not tested. A record in use must
    // carry its own slot number.
    if (!u.index) continue;
    if ((uint32_t)u.index != i || !InMap(u.cellX, u.cellZ, h) || u.routeCount < 0 || u.routeCount >= kUnitRouteCells)
      return 0;
  }
  if (!ScriptStateCheck(image + l.scriptState)) return 0;
  *out = h;
  return 1;
}

// The globals are overwritten from the start, so a 0 from a later step does not bring the earlier
// battle back.
int SimSnapshotRestore(const uint8_t* image, const SimSnapshotHeader& h, int showProgress) {
  // Without the loading bar this gives true and draws nothing; with it, a 0 from
  // NowLoadingProgress ends the restore.
  auto progress = [showProgress](int32_t p) { return !showProgress || NowLoadingProgress(p); };
  const SimSnapshotLayout l = SimSnapshotLayoutOf(h);
  gMapObject.textureSet = h.textureSet;
  gSimTreeSet = h.treeSet;
  gSimBuildingSet = h.buildingSet;
  gSimWaterNumber = h.waterNumber;
  gSimWaterLevel = h.waterLevel;
  gSimWaterSpeedU = h.waterSpeedU;
  gSimWaterSpeedV = h.waterSpeedV;
  gSimSkyNumber = h.skyNumber;
  gSimAmbient = h.ambient;
  gGameRandSeed = h.randSeed;
  gRoundLimit = h.roundLimit;
  gRound = h.round;
  gCurrentUnit = h.currentUnit;
  gTurnPosition = h.turnPosition;
  gSimMapNumber = h.mapNumber;
  gSimLight = h.light;
  if (!progress(10)) return 0;

  const int32_t w = (int32_t)h.width, hh = (int32_t)h.height;
  // Grids of the right size are kept and simply overwritten below; a different size or a missing
  // cell or trap grid makes them anew.
  if (h.width != gMapObject.width || h.height != gMapObject.height || !gMapObject.cells.data || !gTrapGrid.data) {
    // Until the new grids stand the map has no size, so that a later battle makes them anew.
    gMapObject.width = gMapObject.height = 0;
    if (!gMapObject.cells.Create(w, hh) || !gCellVisible.Create(w, hh) || !gPropVisible.Create(w, hh) ||
        !progress(20) || !MapCellRandomInit(w, hh) || !WaterCreate(&gWater, w, hh, (int32_t)h.waterNumber))
      return 0;
    // The size is set before TrapGridCreate, which is given none as an argument.
    gMapObject.width = h.width;
    gMapObject.height = h.height;
    if (!TrapGridCreate()) return 0;
  }

  if (!SetSceneLight() || !progress(30)) return 0;
  // One slot more than the count is reserved. This is why SimSnapshotCheck refuses a count of
  // INT32_MAX, where the addition would overflow.
  if (!gUnits.Reserve((int32_t)h.unitCount + 1, 10) || !gTurnOrder.Reserve((int32_t)h.turnCount + 1, 10) ||
      !gSimEvents.Reserve((int32_t)h.eventCount + 1, 10))
    return 0;
  // The counts are set by hand because the loops below write straight into the reserved data
  // instead of appending.
  gUnits.count = (int32_t)h.unitCount;
  gTurnOrder.count = (int32_t)h.turnCount;
  gSimEvents.count = (int32_t)h.eventCount;
  if (!progress(40)) return 0;

  const size_t cells = (size_t)w * hh;
  for (size_t i = 0; i < cells; ++i) MapCellRead(image + l.cells + i * kMapCellBytes, &gMapObject.cells.data[i]);
  for (uint32_t i = 0; i < h.unitCount; ++i) UnitRecordRead(image + l.units + (size_t)i * kUnitRecordBytes, &gUnits.data[i]);
  for (uint32_t i = 0; i < h.turnCount; ++i) gTurnOrder.data[i] = LoadI32LE(image + l.turnOrder + 4 * (size_t)i);
  for (size_t i = 0; i < cells; ++i) TrapRead(image + l.traps + i * kTrapCellBytes, &gTrapGrid.data[i]);
  for (uint32_t i = 0; i < h.eventCount; ++i)
    for (int k = 0; k < kSimEventWords; ++k)
      gSimEvents.data[i].word[k] = LoadI32LE(image + l.events + (size_t)i * kSimEventBytes + 4 * k);

  // The saved script is loaded again; a state it no longer holds (a script changed since, say by
  // a patch) is refused, for its position and stacks would point into another text.
  if (!ScriptRestoreState(gScriptScene, image + l.scriptState)) return 0;
  // Has to follow ScriptRestoreState, since it moves the text position that the restored state has
  // just set.
  SkipBattleStart(gScriptScene);
  return 1;
}
