// The battle's snapshot: everything that changes during a battle in one little-endian image (a
// 47-word header, the map cells, the units, the turn order, the trap grid, the script state and the
// queued battle events), rebuilt whenever the script has acted. The block holds two images of the
// size word's length: the current snapshot, and behind it the restart point that the move command
// keeps and the restart brings back. Suspend writes the whole block to the suspend file.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

constexpr uint32_t kSnapshotHeaderBytes = 188;  // 47 words
constexpr uint32_t kSnapshotMark = 0x80000005u;
constexpr uint32_t kTrapCellBytes = 28, kSimEventBytes = 124, kTurnEntryBytes = 4;

extern uint8_t* gSimSnapshot;       // 2 x gSimSnapshotSize bytes, null until the first battle
extern uint32_t gSimSnapshotSize;   // S: the length of one half

// The header's words; counts and sizes that the sections follow.
struct SimSnapshotHeader {
  uint32_t mark;
  uint32_t width, height;
  uint32_t textureSet, treeSet, buildingSet;
  uint32_t unitCount;  // N, slot 0 included
  uint32_t waterNumber;
  float waterLevel, waterSpeedU, waterSpeedV;
  uint32_t skyNumber, ambient;
  uint32_t randSeed;
  int32_t roundLimit, round, currentUnit;
  uint32_t turnCount;  // T
  int32_t turnPosition, mapNumber;
  uint32_t eventCount;  // E
  Light3D light;
};

// The offsets of the sections behind the header, and the image's whole length L.
struct SimSnapshotLayout {
  uint64_t cells, units, turnOrder, traps, scriptState, events, length;
};
SimSnapshotLayout SimSnapshotLayoutOf(const SimSnapshotHeader& header);

void SimSnapshotHeaderWrite(uint8_t* out, const SimSnapshotHeader& header);
void SimSnapshotHeaderRead(const uint8_t* in, SimSnapshotHeader* header);

// Writes the current snapshot into the first half, growing the block when it is too small (the old
// current snapshot then becomes the restart point). 0 when the block cannot grow: the old block and
// both its images stay.
int SimSnapshotBuild();
// The move command's restart point: the current snapshot copied over the second half.
void SimSnapshotKeepRestartPoint();
// Frees the block (program end).
void SimSnapshotFree();

// Reads and checks an image of `size` bytes whole: its sections lie inside it, its counts and
// indexes hold (unit slots, cells, routes, turn order, current unit) and its script state passes the
// save loader's checks. 1 with the header when it can be restored; nothing is changed either way.
int SimSnapshotCheck(const uint8_t* image, uint32_t size, SimSnapshotHeader* header);

// Restores the battle from a checked image: the per-map values, the cells (the grids of the map's
// size made anew when the size differs), the units, turn order, traps, events and the script state.
// showProgress draws the loading bar between the steps. 0 when a grid or array cannot be made or the
// script state cannot be taken over.
int SimSnapshotRestore(const uint8_t* image, const SimSnapshotHeader& header, int showProgress);
