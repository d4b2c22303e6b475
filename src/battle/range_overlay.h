// The range overlay: one small number (a mark) per map cell, which the overlay mesh shows as a
// translucent cursor frame. Marks: 8 the moving unit's cell, 9 impassable (movement) or a target
// (ranges), 10 reachable, 11 reached but occupied / in range but out of the line of fire,
// 13 route cell, 14 the unit's own cell on a route / in range without a target.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct MapMesh;

struct RangeOverlay {
  uint32_t width = 0, height = 0;
  uint32_t bytes = 0;
  uint8_t* marks = nullptr;  // row z at z x width
  MapMesh* mesh = nullptr;   // built from the marks by the overlay mesh module
  Material3D material = {};
  Matrix4 world = {};

  RangeOverlay() = default;
  ~RangeOverlay();
  RangeOverlay(const RangeOverlay&) = delete;
  RangeOverlay& operator=(const RangeOverlay&) = delete;
};

extern RangeOverlay gRangeOverlay;

// Sizes the marks for the map (cleared either way); 0 when they cannot be allocated.
int OverlayReset(uint32_t width, uint32_t height);
// All marks 0 and the mesh released.
void OverlayClear();
// The mesh released, the marks kept.
void OverlayReleaseMesh();
// marks[i] = value where src[i] is non-zero, else 0; fails for a null src, a count other than the
// overlay's bytes, or value 0.
int OverlayMarkFromBytes(const uint8_t* src, uint32_t count, uint8_t value);
// Marks entries 0..last of a list of (x, z) pairs; nothing when last is negative.
void OverlayMarkList(const int32_t (*points)[2], int32_t last, uint8_t value);
// Mark at (x, z), 0 outside; and setting one (ignored outside).
uint8_t OverlayMarkAt(int32_t x, int32_t z);
void OverlaySetMark(int32_t x, int32_t z, uint8_t value);
// Builds the overlay mesh from the marks.
int OverlayBuildMesh();
