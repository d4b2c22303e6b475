// QuadList: quads projected from the 3D scene (billboards), kept with their depth so that they
// can be drawn far to near.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct QuadRecord {
  float topLeft[3], bottomLeft[3], topRight[3], bottomRight[3];  // projected screen x, y and depth
  uint32_t values[4];  // the 4th, 6th, 5th and 7th arguments of QuadListAdd, in this order
  float depth;         // the sort key
  uint32_t extra[2];   // the 8th and 10th arguments
};
static_assert(sizeof(QuadRecord) == 19 * 4, "a quad record is nineteen words");

struct QuadList {
  int32_t count;
  int32_t growStep;
  int32_t capacity;
  QuadRecord* records;  // owned
  Viewport3D viewport;
  Matrix4 projection;
  Matrix4 view;
  uint32_t value1, value2;  // the caller's

  QuadList();
  ~QuadList();
  QuadList(const QuadList&) = delete;
  QuadList& operator=(const QuadList&) = delete;
};

// Empties the list (room for 50, growing by 10) and takes the device's projection, view and
// viewport for the quads added this frame.
int QuadListInit(QuadList* list, uint32_t value1, uint32_t value2);
// Projects the quad of a world matrix with corners x = xLeft .. xRight at y = 0 and height `height`
// above; its top edge keeps the world aspect on screen. Quads outside the viewport or its depth
// range are not added (0).
int QuadListAdd(QuadList* list, float xRight, float xLeft, float height, uint32_t p4, uint32_t p5, uint32_t p6,
                uint32_t p7, uint32_t p8, const Matrix4* world, uint32_t p10);
// qsort comparator: the far quads first.
int QuadDepthCompare(const void* a, const void* b);
// Room for n records in steps of growStep; the list is emptied.
int QuadListReserve(QuadList* list, int32_t n, int32_t growStep);
// Room for record `index`, keeping the records.
int QuadListEnsure(QuadList* list, int32_t index);
