/*
 * Writes text into the part image itself, over the text item's frame, so it reaches the screen
 * when the layout is next rendered; the redraw flag is not set here, that is up to the caller.
 * DrawItemText finds the item by group and id, puts back its saved background unless the text is
 * tight, and draws with the one shared glyph renderer. DcnClearText does the restoring alone. Both
 * need the text surfaces to exist already, as an item's state is its index into them.
 */
#include <cstring>

#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "strategy/dcn_layout.h"

GlyphRenderer gDcnGlyphRenderer;

namespace {

// The first text item of that group and id whose surface exists; null when none.
DcnItem* FindTextItem(DcnLayout* layout, int32_t group, int32_t id) {
  for (uint32_t i = 0; i < layout->header.count; ++i) {
    DcnItem& it = layout->items[i];
    if (it.inUse && it.type == kDcnTextBox && it.group == group && it.id == id) {
      // A first match with a bad surface number ends the search; a later item of the same group
      // and id is not tried.
      if (it.state < 0 || it.state >= layout->textCount) return nullptr;
      return &it;
    }
  }
  return nullptr;
}

TargaSurface* TextImage(DcnLayout* layout, const DcnItem& item) {
  if (item.image != 0 && item.image != 1) return nullptr;
  TargaSurface* image = &layout->part[item.image];
  return image->pixels ? image : nullptr;
}

// Puts the clean background of a text item back into its image: its text disappears.
void RestoreBackground(DcnLayout* layout, const DcnItem& item) {
  TargaSurface* image = TextImage(layout, item);
  const TargaSurface* clean = &layout->text[item.state];
  if (!image || !clean->pixels) return;
  // The target is a part image, not the screen. The former setting is put back because
  // DrawItemText calls this with clipping already off and goes on drawing.
  const int clip = GetClipEnable();
  SetClipEnable(0);
  BlitTargaSurface(clean, image, item.sx, item.sy, 0, 0, item.w, item.h, kBlitNoAlpha, 1.0);
  SetClipEnable(clip);
}

void DrawItemText(int32_t dx, int32_t dy, DcnLayout* layout, int32_t group, int32_t id, uint32_t glyphFormat,
                  int32_t fontSize, int32_t r, int32_t g, int32_t b, const char* text, bool tight) {
  DcnItem* item = FindTextItem(layout, group, id);
  // Text over the limit is dropped whole, and the old text stays.
  if (!item || !text || strlen(text) > (size_t)kDcnTextMaxBytes) return;
  TargaSurface* image = TextImage(layout, *item);
  if (!image) return;
  SetClipEnable(0);
  GlyphRenderer& gr = gDcnGlyphRenderer;
  gr.SetGlyphFormat(glyphFormat);
  gr.SetFontSize(fontSize);
  gr.SetLineSpace(6);
  gr.SetNoGlyphGap(tight ? 1 : 0);
  // Tight text is added to what is already there, so replacing it takes a DcnClearText first.
  if (!tight) RestoreBackground(layout, *item);
  // The offset counts from the item's frame in the part image, not from its screen position.
  const int32_t x = DcnFitPosition((int64_t)item->sx + dx), y = DcnFitPosition((int64_t)item->sy + dy);
  // The shadow is always on: black one pixel down and right, then the colour.
  gr.SetColor(0, 0, 0);
  gr.DrawText(image, x + 1, y + 1, text);
  gr.SetColor((uint32_t)r, (uint32_t)g, (uint32_t)b);
  gr.DrawText(image, x, y, text);
  // The glyph gap is reset, while format, size and line space stay as set for the next user of the
  // renderer.
  gr.SetNoGlyphGap(0);
  SetClipEnable(1);
}

}  // namespace

// The unnamed argument is the alpha, which has no effect.
void DcnDrawText(int32_t dx, int32_t dy, DcnLayout* layout, int32_t group, int32_t id, uint32_t glyphFormat,
                 int32_t fontSize, int32_t r, int32_t g, int32_t b, int32_t, const char* text) {
  DrawItemText(dx, dy, layout, group, id, glyphFormat, fontSize, r, g, b, text, false);
}

void DcnDrawTextTight(int32_t dx, int32_t dy, DcnLayout* layout, int32_t group, int32_t id, uint32_t glyphFormat,
                      int32_t fontSize, int32_t r, int32_t g, int32_t b, int32_t, const char* text) {
  DrawItemText(dx, dy, layout, group, id, glyphFormat, fontSize, r, g, b, text, true);
}

int32_t DcnClearText(DcnLayout* layout, int32_t group, int32_t id) {
  int32_t last = -1;
  for (uint32_t i = 0; i < layout->header.count; ++i) {
    DcnItem& it = layout->items[i];
    if (!it.inUse || it.type != kDcnTextBox || (group != -1 && it.group != group) || (id != -1 && it.id != id)) continue;
    // Unlike FindTextItem, a bad surface number is passed over and the walk goes on. The result is
    // the index of the last item cleared, or -1.
    if (it.state < 0 || it.state >= layout->textCount) continue;
    RestoreBackground(layout, it);
    last = (int32_t)i;
  }
  return last;
}

TargaSurface* DcnGetTextImage(DcnLayout* layout, int32_t group, int32_t id, int32_t* sx, int32_t* sy) {
  DcnItem* item = FindTextItem(layout, group, id);
  // Without an item sx and sy are left untouched; with one they are set even if its image is not
  // loaded and null is returned.
  if (!item) return nullptr;
  *sx = item->sx;
  *sy = item->sy;
  return TextImage(layout, *item);
}

void DcnGetTextPen(int32_t* x, int32_t* y) {
  *x = gDcnGlyphRenderer.penX;
  *y = gDcnGlyphRenderer.penY;
}

// DrawItemText does not reset this, so it reaches the texts of other layouts as well.
void DcnSetTextBold(uint32_t flag) { gDcnGlyphRenderer.SetBold(flag); }
