// QuadList: projected billboard quads of one frame.
#include "graphics/d3d/quad_list.h"

#include <cstdlib>
#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

// A growStep of 0 marks a list never reserved, which QuadListEnsure refuses.
QuadList::QuadList() : count(0), growStep(0), capacity(0), records(nullptr), viewport(), projection(), view(),
                       value1(0), value2(0) {}

QuadList::~QuadList() { free(records); }

namespace {

// `capacity` must not be below the current one, because all old records are copied. New records
// are zeroed, and on failure the old array stays in use.
int Regrow(QuadList* list, int32_t capacity) {
  QuadRecord* grown = static_cast<QuadRecord*>(calloc(static_cast<size_t>(capacity), sizeof(QuadRecord)));
  if (!grown) return 0;
  if (list->records) memcpy(grown, list->records, static_cast<size_t>(list->capacity) * sizeof(QuadRecord));
  free(list->records);
  list->records = grown;
  list->capacity = capacity;
  return 1;
}

void Store(float* corner, float x, float y, float z) { corner[0] = x, corner[1] = y, corner[2] = z; }

}  // namespace

// Empties the list for new quads but keeps its memory, which never shrinks. With n = 50 and step
// 10, the first call allocates 50 records; a second finds 50 >= 50 and grows to 60, where further
// such calls leave it.
int QuadListReserve(QuadList* list, int32_t n, int32_t growStep) {
  if (n < 1 || growStep < 1) return 0;
  if (!list->records) {
    if (!Regrow(list, n > growStep ? n : growStep)) return 0;
  } else if (n >= list->capacity) {
    if (!Regrow(list, (n / growStep + 1) * growStep)) return 0;
  }
  list->growStep = growStep;
  list->count = 0;
  return 1;
}

int QuadListEnsure(QuadList* list, int32_t index) {
  if (index < 0 || list->growStep < 1) return 0;  // never reserved: no step to grow by
  if (index < list->capacity) return 1;
  // Rounds up to the next multiple of the step above the index: index 50 with step 10 gives 60.
  return Regrow(list, (index / list->growStep + 1) * list->growStep);
}

// Takes copies of the device's matrices and viewport, so these must be set before the call; later
// changes on the device do not affect quads added to the list.
int QuadListInit(QuadList* list, uint32_t value1, uint32_t value2) {
  if (!QuadListReserve(list, 50, 10)) return 0;
  if (!Device3DGetTransform(gD3DDevice, TS_PROJECTION, &list->projection) ||
      !Device3DGetTransform(gD3DDevice, TS_VIEW, &list->view) || !Device3DGetViewport(gD3DDevice, &list->viewport))
    return 0;
  list->value1 = value1;
  list->value2 = value2;
  return 1;
}

int QuadListAdd(QuadList* list, float xRight, float xLeft, float height, uint32_t p4, uint32_t p5, uint32_t p6,
                uint32_t p7, uint32_t p8, const Matrix4* world, uint32_t p10) {
  if (xLeft == xRight) return 0;  // no width to keep the aspect of
  const Vec3 left = {xLeft, 0.0f, 0.0f}, top = {0.0f, height, 0.0f}, right = {xRight, 0.0f, 0.0f};
  Vec3 L, T, R;
  const Viewport3D& vp = list->viewport;
  Vec3Project(&L, &left, &vp, &list->projection, &list->view, world);
  Vec3Project(&T, &top, &vp, &list->projection, &list->view, world);
  Vec3Project(&R, &right, &vp, &list->projection, &list->view, world);
  // Scales the height by the quad's width on screen, so that it keeps its proportions. With xLeft
  // -1, xRight 1, height 2, L = (100, 200) and R.x = 140, topY is 200 + 40 * 2 / -2 = 160, which
  // is higher up since screen y grows downwards.
  const float topY = L.y + (R.x - L.x) * height / (xLeft - xRight);
  // The sides must lie within the viewport, while a quad cut by its upper or lower edge still
  // passes. Written as a negated condition, the test also refuses NaN coordinates.
  if (!(L.x >= vp.x && R.x <= vp.x + vp.width && L.y >= vp.y && topY <= vp.y + vp.height && L.z >= vp.minZ &&
        T.z <= vp.maxZ))
    return 0;
  if (!QuadListEnsure(list, list->count)) return 0;
  // Taken only after QuadListEnsure, which may move the array.
  QuadRecord& q = list->records[list->count];
  Store(q.topLeft, L.x, topY, T.z);
  Store(q.bottomLeft, L.x, L.y, L.z);
  Store(q.topRight, R.x, topY, T.z);
  Store(q.bottomRight, R.x, R.y, R.z);
  // p5 and p6 change places here, so values[1] is p6 and values[2] is p5.
  q.values[0] = p4, q.values[1] = p6, q.values[2] = p5, q.values[3] = p7;
  q.depth = (L.z + T.z) * 0.5f;
  q.extra[0] = p8, q.extra[1] = p10;
  list->count++;
  return 1;
}

// A qsort-style comparison that puts the greatest depth first, so far quads come before near ones:
// 0.9 sorts ahead of 0.2.
int QuadDepthCompare(const void* a, const void* b) {
  const float da = static_cast<const QuadRecord*>(a)->depth, db = static_cast<const QuadRecord*>(b)->depth;
  if (da > db) return -1;
  if (da < db) return 1;
  return 0;
}
