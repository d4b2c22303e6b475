// DcnLayout: the layout of a strategy screen read from a ".dcn" file: a base picture, two part
// images holding the frames of its buttons, gauges and text boxes, and the items that place them on
// the screen, react to the mouse and take text. A layout draws itself into a 32-bit TargaSurface
// when something changed (one redraw flag for all layouts).
//
// File (little-endian): a 120-byte header, then `count` items of 124 bytes (31 words).
#pragma once
#include <cstdint>

#include "graphics/gdi/glyph_renderer.h"
#include "graphics/gdi/targa_surface.h"

constexpr uint32_t kDcnHeaderBytes = 120;
constexpr uint32_t kDcnItemBytes = 124;
constexpr uint32_t kDcnNameBytes = 32;
constexpr int32_t kDcnNoHit = 32767;  // hit-test result and click-map cell for "nothing"
constexpr int32_t kDcnScreenW = 800, kDcnScreenH = 600;
constexpr int32_t kDcnTextMaxBytes = 511;

enum DcnItemType : int32_t {
  kDcnPicture = 0,
  kDcnButton = 1,       // returns its id
  kDcnHoverButton = 2,  // 0 normal, 1 under the mouse, 2 disabled
  kDcnRadio = 3,        // 0 off, 1 chosen, 2 disabled
  kDcnGaugeH = 4,       // state = percent
  kDcnGaugeV = 5,
  kDcnTextBox = 6,      // state = its text surface number
  kDcnCheckBox = 7,     // 0 off, 1 on, 2 disabled
};

struct DcnHeader {
  uint16_t version = 1;
  uint16_t reserved = 0;
  uint32_t count = 0;
  int32_t originX = 0, originY = 0;  // added to every item's screen position
  int32_t current = -1;              // the last item that reacted (live state)
  uint32_t clickMap = 0;             // non-zero: keep a click map
  char baseImage[kDcnNameBytes] = {};
  char partImage[2][kDcnNameBytes] = {};
};

struct DcnItem {
  int32_t inUse;
  int32_t visible;
  int32_t image;  // 0 = part image 0, 1 = part image 1
  int32_t type;
  int32_t state;
  int32_t clickMapped;  // hit only on its drawn pixels
  int32_t group;
  int32_t id;
  int32_t x, y;      // screen position
  int32_t sx, sy;    // frame 0 in the image
  int32_t w, h;
  int32_t link;      // linked item index, -1 = none
  int32_t linkMode;  // 1: while the linked item is visible; 2: while its state is non-zero
  float word16, word17;  // 0.1 and 1.0 by default
  int32_t reserved[13];
};

struct DcnLayout {
  DcnHeader header;
  TargaSurface base;
  TargaSurface part[2];
  int32_t textCount = 0;
  TargaSurface* text = nullptr;  // the clean background of each text item
  DcnItem* items = nullptr;
  uint16_t* clickMap = nullptr;  // one cell per screen pixel, row-major

  DcnLayout() = default;
  ~DcnLayout();
  DcnLayout(const DcnLayout&) = delete;
  DcnLayout& operator=(const DcnLayout&) = delete;
};

extern GlyphRenderer gDcnGlyphRenderer;

// The stored form, field by field.
void ReadDcnHeader(const uint8_t* in, DcnHeader* header);
void WriteDcnHeader(const DcnHeader* header, uint8_t* out);
void ReadDcnItem(const uint8_t* in, DcnItem* item);
void WriteDcnItem(const DcnItem* item, uint8_t* out);
// A fresh item: not in use, visible, no link, words 16 and 17 at 0.1 and 1.0, all else 0.
DcnItem DcnDefaultItem();

// Loading and freeing. DcnLoad: 0 for a version other than 1 or an item count the file does not hold.
int DcnLoad(DcnLayout* layout, const char* path);
// DcnLoad for a screen worked through its items: 0 also when the layout came up without any (a
// missing or unreadable file has been reported), so that the screen ends with its box rather than
// running with nothing to click and no way out.
int DcnLoadScreen(DcnLayout* layout, const char* path);
void DcnFree(DcnLayout* layout);
int DcnAlloc(DcnLayout* layout, uint32_t count);
int DcnSetItem(const int32_t words[18], DcnLayout* layout, uint32_t index);
void DcnLoadBaseImage(DcnLayout* layout, const char* folder);
void DcnLoadPartImages(DcnLayout* layout, const char* folder);
int DcnCreateTextSurfaces(DcnLayout* layout);
void DcnFreeTextSurfaces(DcnLayout* layout);
void DcnFreeItems(DcnLayout* layout);
// The click map, made at a layout's first draw with every cell kDcnNoHit, and freed with the layout.
void DcnMakeClickMap(DcnLayout* layout);
void DcnFreeClickMap(DcnLayout* layout);

// The redraw flag shared by all layouts.
void DcnSetRedraw(int flag);
int DcnGetRedraw();

// Drawing. DcnDraw: 1 when the redraw flag was set (it is cleared and the layout rendered).
int DcnDraw(DcnLayout* layout, TargaSurface* target);
void DcnRender(DcnLayout* layout, TargaSurface* target);
int BlitAlphaClicableMap(DcnLayout* layout, int32_t imageIndex, TargaSurface* target, int32_t dx, int32_t dy,
                         int32_t sx, int32_t sy, int32_t w, int32_t h, double level, int32_t id);
// Positions come from the file: sums are taken in 64 bits and held well inside 32 by this, so that
// a wild value is simply drawn nowhere.
int32_t DcnFitPosition(int64_t v);
// Whether an item is shown and reacts: its link condition.
int DcnLinkAllows(const DcnLayout* layout, const DcnItem* item);

// Hit testing against gMouse. `group` in: the group to test (-1 = all), out: the group hit.
int32_t DcnHitTestGroup(DcnLayout* layout, int32_t dx, int32_t dy, int32_t* group);
int32_t DcnHitTest(DcnLayout* layout, int32_t dx, int32_t dy);

// Text in text items.
void DcnDrawText(int32_t dx, int32_t dy, DcnLayout* layout, int32_t group, int32_t id, uint32_t glyphFormat,
                 int32_t fontSize, int32_t r, int32_t g, int32_t b, int32_t a, const char* text);
void DcnDrawTextTight(int32_t dx, int32_t dy, DcnLayout* layout, int32_t group, int32_t id, uint32_t glyphFormat,
                      int32_t fontSize, int32_t r, int32_t g, int32_t b, int32_t a, const char* text);
int32_t DcnClearText(DcnLayout* layout, int32_t group, int32_t id);
TargaSurface* DcnGetTextImage(DcnLayout* layout, int32_t group, int32_t id, int32_t* sx, int32_t* sy);
void DcnGetTextPen(int32_t* x, int32_t* y);
void DcnSetTextBold(uint32_t flag);

// Item accessors; items not in use are skipped. "-1 = any" where the comment says so.
void DcnSetVisible(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t visible);  // -1 = any
void DcnSetVisibleExcept(DcnLayout* layout, int32_t type, int32_t group, int32_t visible);
void DcnSetVisibleAt(DcnLayout* layout, int32_t index, int32_t visible);
void DcnSetState(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t state);  // -1 = any
void DcnSetStateById(DcnLayout* layout, int32_t type, int32_t id, int32_t state);
void DcnClearState(DcnLayout* layout, int32_t type, int32_t group);
int32_t DcnGetState(DcnLayout* layout, int32_t type, int32_t group, int32_t id);  // -1 = any
int32_t DcnFindItem(DcnLayout* layout, int32_t type, int32_t group, int32_t id);  // exact
void DcnSetPos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t x, int32_t y);  // exact
void DcnGetPos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t* x, int32_t* y);  // exact
void DcnGetImagePos(DcnLayout* layout, int32_t type, int32_t group, int32_t id, int32_t* sx, int32_t* sy);
