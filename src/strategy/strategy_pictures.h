// The pictures several strategy screens share, each sheet loaded from "<data root>\SubFrame\Frame"
// on first use and released by the screens that own it: the face sheet, the item icons, the
// bust-up of the moment, the marker icons of the common frame's marker sheet, and the strategy
// text renderer.
#pragma once
#include <cstdint>

#include "graphics/gdi/glyph_renderer.h"
#include "graphics/gdi/targa_surface.h"

struct DcnLayout;

// Face sheet "BFace.tga": face n in column n, rows at y 0 (normal), 104 (a second variant) and
// 312 (highlighted).
constexpr int32_t kFaceCellW = 120, kFaceCellH = 104, kFaceHighlightRow = 312;
// Item icons "Item.tga": 48x48 cells, 8 to a row.
constexpr int32_t kItemIconSide = 48, kItemIconsPerRow = 8;

// A sheet of "<data root>\SubFrame\Frame" loaded on first use. One that fails is reported once
// ("<name> Read Error" under the title) and stays empty until it is released.
struct FrameSheet {
  TargaSurface picture;
  int tried = 0;
};
int LoadFrameSheet(FrameSheet* sheet, const char* name, const char* title);
void ReleaseFrameSheet(FrameSheet* sheet);

// Figures and names on the strategy screens; built at program start.
extern GlyphRenderer gSubFrameText;
// The smallest font size the strategy screens write with: glyphs of 12 pixels, the least that reads
// at 800x600.
constexpr int32_t kSmallestGlyphSize = 10;

// The figures' colour: black when the value is the base, blue when the bonus raises it, dark red
// when it is lower.
void SetCompareColour(GlyphRenderer* text, int32_t base, int32_t value);
// The one-character name of element 0..8; "" for others.
const char* ElementName(int32_t element);
// PersonBase word 30 of the person: the face cell and the plates' row.
int32_t PersonFace(int32_t person);

// 1, or 0 after a box ("BFace.tga Read Error").
int LoadFace();
// Mode 0: the cell from the highlighted row when highlighted, else the normal row, alpha-blended;
// 1: as 0 when highlighted, else the normal cell dimmed; 3: the normal cell at full colour level;
// 4: the cell from row highlight x 104, unblended; 2 and any other: the normal cell alpha-blended.
// A face beyond the sheet draws nothing.
void DrawFace(int32_t highlight, int32_t face, int32_t mode, TargaSurface* dst, int32_t x, int32_t y);
void ReleaseFace();

// 1, or 0 after a box ("Item.tga Read Error").
int LoadItemCg();
// The icon's 48x48 cell, alpha-blended; an icon beyond the sheet draws nothing.
void DrawItemIcon(int32_t mode, int32_t icon, TargaSurface* dst, int32_t x, int32_t y);
void ReleaseItemCg();

// One bust-up at a time: the BUSTUP archive's "<name>.cps", else the loose "Bu\<name>.tga".
int LoadBustUp(const char* name);
// Mode 0 at (x, y); mode 1 centred on x and standing on y.
void DrawBustUp(int32_t mode, TargaSurface* dst, int32_t x, int32_t y, int type, double level);
void GetBustUpSize(int32_t* w, int32_t* h);
void ReleaseBustUp();

// A canvas for a person's pose in a layout: part image 1 becomes a clear w x h picture and item
// `index` a picture of the whole of it at (0, 0) in `group` (id 0).
void MakePoseCanvas(DcnLayout* layout, uint32_t index, int32_t group, int32_t w, int32_t h);
// The person's pose by battle trust (trust / 35, at most 2) cleared into the canvas, centred on
// centreX and standing on its bottom edge.
void DrawPersonPose(TargaSurface* canvas, int32_t person, int32_t centreX);

// From the marker sheet: the blinking marker's frame (16x16), an icon (16x16; inactive ones dimmed
// to level 0.6) and a 40x40 cell.
void DrawNextMarker(TargaSurface* dst, int32_t x, int32_t y, int32_t frame);
void DrawMarkerIcon(int32_t col, int32_t row, int32_t active, TargaSurface* dst, int32_t x, int32_t y);
void DrawMarkerCell(int32_t col, int32_t row, TargaSurface* dst, int32_t x, int32_t y);
