/*
 * Turns the bytes of a map file into the battle's current map and encodes a map back into such
 * bytes. DataLoad fetches a file by number and hands the block to DataSet, which checks header and
 * length, remakes the grids when the size changes, copies cells and placements, and loads the
 * texture and model sets last. The Read and Write pairs hold the stored layout and have to mirror
 * each other. DataSet writes straight into the global map state, so a failure half way leaves the
 * earlier parts changed.
 */
#include "battle/map_file.h"

#include <cstdio>
#include <cstring>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/heap_block.h"
#include "battle/map_data.h"
#include "battle/map_hooks.h"
#include "battle/sim_file.h"

namespace {

// The 26 words of a stored light, in their stored order.
void LightWords(Light3D* l, float* words[25]) {
  // The order here is the file layout: LightRead and LightWrite both walk this list, so moving an
  // entry changes what stored files mean. The type word is stored ahead of these 25 and left to
  // the callers because it is an integer.
  float* f[] = {&l->diffuse.r,  &l->diffuse.g,  &l->diffuse.b,  &l->diffuse.a,  &l->specular.r,
                &l->specular.g, &l->specular.b, &l->specular.a, &l->ambient.r,  &l->ambient.g,
                &l->ambient.b,  &l->ambient.a,  &l->position.x, &l->position.y, &l->position.z,
                &l->direction.x, &l->direction.y, &l->direction.z, &l->range, &l->falloff,
                &l->attenuation0, &l->attenuation1, &l->attenuation2, &l->theta, &l->phi};
  for (int i = 0; i < 25; i++) words[i] = f[i];
}

int DataSetFail() { return ErrorMessage("■DataSet", "このファイルのデータを正常に反映できませんでした。"); }

int Run(int (*hook)()) { return hook ? hook() : 1; }

// -1 makes MapTexturesLoad keep the set number that LoadChangedSet has just stored.
int LoadMapTextures() { return MapTexturesLoad(-1); }

// A set is loaded when its number changes. Its number is stored just before its load, which reads
// it; a load that fails may have replaced part of the old set, so the set then counts as not loaded
// and the next map or resume loads it again. A step that fails before leaves the old number, whose
// set is still the one loaded.
int LoadChangedSet(uint32_t* number, uint32_t wanted, int (*load)()) {
  if (*number == wanted) return 1;
  *number = wanted;
  if (Run(load)) return 1;
  *number = kNoMapSet;
  return 0;
}

}  // namespace

void LightRead(const uint8_t* p, Light3D* light) {
  light->type = LoadU32LE(p);
  float* words[25];
  LightWords(light, words);
  // Float i lies at byte 4 + 4 * i, so phi, the last one (i = 24), is at 100 and the record ends
  // at 104, which is kLightBytes.
  for (int i = 0; i < 25; i++) *words[i] = LoadF32LE(p + 4 + 4 * i);
}

void LightWrite(uint8_t* p, const Light3D& light) {
  StoreU32LE(p, light.type);
  Light3D copy = light;
  float* words[25];
  LightWords(&copy, words);
  for (int i = 0; i < 25; i++) StoreF32LE(p + 4 + 4 * i, *words[i]);
}

// Seven words are common to all versions (28 bytes). Version 3 adds the water level, version 4 has
// four water words instead (28 + 16 = 44), and version 5 adds sky, ambient and the light (44 + 8 +
// 104 = 156). Higher numbers are read as 5.
uint32_t MapFileHeaderSize(uint32_t version) {
  if (version < 3) return 28;
  if (version == 3) return 32;
  if (version == 4) return 44;
  return 156;
}

uint32_t MapPlacementSize(uint32_t version) { return version == 1 ? 6 : 9; }

// The first length test makes the version word readable, the second covers the fields that version
// has. Clearing the header gives 0 to the fields an older version lacks.
int MapFileReadHeader(const uint8_t* data, uint32_t size, MapFileHeader* h) {
  if (!data || size < 28) return 0;
  std::memset(h, 0, sizeof *h);
  h->version = LoadU32LE(data);
  if (size < MapFileHeaderSize(h->version)) return 0;
  h->width = LoadU32LE(data + 4);
  h->height = LoadU32LE(data + 8);
  h->textureSet = LoadU32LE(data + 12);
  h->treeSet = LoadU32LE(data + 16);
  h->buildingSet = LoadU32LE(data + 20);
  h->placementCount = LoadU32LE(data + 24);
  if (h->version == 3) h->waterLevel = LoadF32LE(data + 28);
  if (h->version >= 4) {
    h->waterNumber = LoadU32LE(data + 28);
    h->waterLevel = LoadF32LE(data + 32);
    h->waterSpeedU = LoadF32LE(data + 36);
    h->waterSpeedV = LoadF32LE(data + 40);
  }
  if (h->version >= 5) {
    h->skyNumber = LoadU32LE(data + 44);
    h->ambient = LoadU32LE(data + 48);
    LightRead(data + 52, &h->light);
  }
  return 1;
}

// Reading field by field keeps the 40-byte record independent of MapCell's layout in memory.
// blocked and stepMask are taken as stored; DataSet does not recompute them.
void MapCellRead(const uint8_t* p, MapCell* c) {
  for (int i = 0; i < 4; i++) c->heights[i] = LoadF32LE(p + 4 * i);
  c->floorTile = p[16];
  c->layerTile[0] = p[17];
  c->layerTile[1] = p[18];
  c->layerMask[0] = p[19];
  c->layerMask[1] = p[20];
  c->layerEdge[0] = p[21];
  c->layerEdge[1] = p[22];
  c->diagonal = p[23];
  c->noEntry = p[24];
  c->blocked = p[25];
  c->stepMask = p[26];
  c->eventNumber = p[27];
  c->propKind = p[28];
  c->propId = p[29];
  c->reserved[0] = p[30];
  c->reserved[1] = p[31];
  c->propBaseHeight = LoadF32LE(p + 32);
  c->propRotation = LoadF32LE(p + 36);
}

void MapCellWrite(uint8_t* p, const MapCell& c) {
  for (int i = 0; i < 4; i++) StoreF32LE(p + 4 * i, c.heights[i]);
  const uint8_t bytes[16] = {c.floorTile,    c.layerTile[0], c.layerTile[1], c.layerMask[0],
                             c.layerMask[1], c.layerEdge[0], c.layerEdge[1], c.diagonal,
                             c.noEntry,      c.blocked,      c.stepMask,     c.eventNumber,
                             c.propKind,     c.propId,       c.reserved[0],  c.reserved[1]};
  std::memcpy(p + 16, bytes, 16);
  StoreF32LE(p + 32, c.propBaseHeight);
  StoreF32LE(p + 36, c.propRotation);
}

void MapPlacementRead(const uint8_t* p, uint32_t version, MapPlacement* m) {
  // Version 1 records have no ai bytes, and the clearing leaves those fields 0.
  std::memset(m, 0, sizeof *m);
  m->present = p[0];
  m->x = p[1];
  m->z = p[2];
  m->facing = p[3];
  m->side = p[4];
  m->typeRow = p[5];
  if (MapPlacementSize(version) == 9)
    for (int i = 0; i < 3; i++) m->ai[i] = p[6 + i];
}

void MapPlacementWrite(uint8_t* p, uint32_t version, const MapPlacement& m) {
  const uint8_t bytes[9] = {m.present, m.x, m.z, m.facing, m.side, m.typeRow, m.ai[0], m.ai[1], m.ai[2]};
  // Version 1 takes the first six bytes, which drops the ai values at the end.
  std::memcpy(p, bytes, MapPlacementSize(version));
}

// Replaces the contents of out. The arrays must hold width * height cells in row order and
// placementCount placements. A version 5 map of 10 x 8 cells with 4 placements gives 156 + 80 * 40
// + 4 * 9 = 3392 bytes.
void MapFileEncode(const MapFileHeader& h, const MapCell* cells, const MapPlacement* placements,
                   std::vector<uint8_t>* out) {
  const uint32_t headerSize = MapFileHeaderSize(h.version);
  const size_t cellCount = static_cast<size_t>(h.width) * h.height;
  const uint32_t placementSize = MapPlacementSize(h.version);
  out->assign(headerSize + cellCount * kMapCellBytes + static_cast<size_t>(h.placementCount) * placementSize, 0);
  uint8_t* p = out->data();
  const uint32_t words[7] = {h.version, h.width, h.height, h.textureSet, h.treeSet, h.buildingSet, h.placementCount};
  for (int i = 0; i < 7; i++) StoreU32LE(p + 4 * i, words[i]);
  if (h.version == 3) StoreF32LE(p + 28, h.waterLevel);
  if (h.version >= 4) {
    StoreU32LE(p + 28, h.waterNumber);
    StoreF32LE(p + 32, h.waterLevel);
    StoreF32LE(p + 36, h.waterSpeedU);
    StoreF32LE(p + 40, h.waterSpeedV);
  }
  if (h.version >= 5) {
    StoreU32LE(p + 44, h.skyNumber);
    StoreU32LE(p + 48, h.ambient);
    LightWrite(p + 52, h.light);
  }
  p += headerSize;
  for (size_t i = 0; i < cellCount; i++, p += kMapCellBytes) MapCellWrite(p, cells[i]);
  for (uint32_t i = 0; i < h.placementCount; i++, p += placementSize) MapPlacementWrite(p, h.version, placements[i]);
}

int DataSet(const void* file, uint32_t size) {
  const uint8_t* data = static_cast<const uint8_t*>(file);
  MapFileHeader h;
  if (!MapFileReadHeader(data, size, &h)) return DataSetFail();
  // Sizes are summed in 64 bits so that no width, height or count can wrap the length test.
  const uint64_t cellBytes = static_cast<uint64_t>(h.width) * h.height * kMapCellBytes;
  const uint64_t placementBytes = static_cast<uint64_t>(h.placementCount) * MapPlacementSize(h.version);
  if (MapFileHeaderSize(h.version) + cellBytes + placementBytes > size) return DataSetFail();
  // The placement array counts in signed words and keeps one slot more than the file's records.
  if (h.placementCount >= static_cast<uint32_t>(INT32_MAX)) return DataSetFail();

  // A map of the same size keeps its grids, cell randoms, visibility and water surface; only the
  // contents are replaced further down.
  if (h.width != gMapObject.width || h.height != gMapObject.height) {
    // Until the new grids stand the map has no size, so that the next map makes them anew.
    gMapObject.cells.Free();
    gMapObject.width = gMapObject.height = 0;
    const int32_t w = static_cast<int32_t>(h.width), hh = static_cast<int32_t>(h.height);
    // A side of 2^31 or more turns negative in the cast and is refused here together with 0.
    if (w <= 0 || hh <= 0) return DataSetFail();
    if (!gMapObject.cells.Create(w, hh)) return DataSetFail();
    if (gMapHooks.createVisibility && !gMapHooks.createVisibility(w, hh)) return DataSetFail();
    if (!MapCellRandomInit(w, hh)) return DataSetFail();
    if (gMapHooks.createWater && !gMapHooks.createWater(w, hh)) return DataSetFail();
  }
  // The size is stored only once the grids stand; a failed step above leaves it at 0 x 0.
  gMapObject.width = h.width;
  gMapObject.height = h.height;
  // Values that an older version lacks stay as the previous map or snapshot set them.
  if (h.version == 3) gSimWaterLevel = h.waterLevel;
  if (h.version >= 4) {
    gSimWaterNumber = h.waterNumber;
    gSimWaterLevel = h.waterLevel;
    gSimWaterSpeedU = h.waterSpeedU;
    gSimWaterSpeedV = h.waterSpeedV;
  }
  if (h.version >= 5) {
    gSimSkyNumber = h.skyNumber;
    gSimAmbient = h.ambient;
    gSimLight = h.light;
    // The hook takes no arguments, so the light and ambient globals have to be set before it runs.
    if (!Run(gMapHooks.setSceneLight)) return DataSetFail();
  }

  const uint8_t* p = data + MapFileHeaderSize(h.version);
  const size_t cellCount = static_cast<size_t>(h.width) * h.height;
  for (size_t i = 0; i < cellCount; i++, p += kMapCellBytes) MapCellRead(p, &gMapObject.cells.data[i]);

  const int32_t count = static_cast<int32_t>(h.placementCount);
  if (!gMapPlacements.Reserve(count + 1, 10)) return DataSetFail();
  // File record i becomes entry i, so the count includes the unused entry 0: a count of 4 gives
  // units 1 to 3.
  gMapPlacements.count = count;
  const uint32_t placementSize = MapPlacementSize(h.version);
  for (int32_t i = 0; i < count; i++, p += placementSize) MapPlacementRead(p, h.version, &gMapPlacements.data[i]);

  // The first failure stops the chain. The sets after it keep their old numbers, so the next map
  // still sees them as changed where they differ.
  if (!LoadChangedSet(&gMapObject.textureSet, h.textureSet, LoadMapTextures) ||
      !LoadChangedSet(&gSimTreeSet, h.treeSet, gMapHooks.loadTreeSet) ||
      !LoadChangedSet(&gSimBuildingSet, h.buildingSet, gMapHooks.loadBuildingSet))
    return DataSetFail();
  return 1;
}

int DataLoad(int32_t mapNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "MAP_%02d.DAT", mapNumber);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  // A file that is there but cannot be applied has had its own box from DataSet.
  if (!SimFileLoad(name, &data, &size)) return ErrorMessage("■DataLoad", "マップデータが見つかりません。\n%s", name);
  // DataSet copies what it needs and keeps no pointer into the block, so the block is freed
  // whether it succeeded or not.
  const int ok = DataSet(data, size);
  FreeBuffer(data);
  return ok;
}
