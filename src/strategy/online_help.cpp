/*
 * Composes a help text in a picture in memory, uploads it to a texture and shows it as one quad.
 * InitOnlineHelp has to succeed first; after that ShowOnlineHelp redraws only when the text
 * pointer changes, and DrawOnlineHelp counts down the life that each ShowOnlineHelp call renews.
 * All of it shares the single gHelp, so there is one panel at a time.
 */
#include "strategy/online_help.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "graphics/d3d/ls_mesh.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/glyph_renderer.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "strategy/subframe_frame.h"

namespace {

constexpr int32_t kHelpW = 512, kHelpH = 256;
constexpr int32_t kHelpParkX = 408, kHelpParkY = 616;  // below the screen until moved
constexpr int32_t kHelpLife = 3;
// Filled by position in the field order of OnlineHelpStyle: text at (16, 8), no shadow, limits 30
// and 16, white.
constexpr OnlineHelpStyle kDefaultStyle = {1, 16, 8, 0, 30, 16, 3, 14, 0, 255, 255, 255};

struct OnlineHelp {
  TargaSurface box;
  int32_t workHeight = 0;
  LsMesh* mesh = nullptr;
  int32_t texture = -1;
  int shown = 0;
  const char* current = nullptr;
  int32_t life = 0;
  OnlineHelpStyle style = kDefaultStyle;
};
OnlineHelp gHelp;
GlyphRenderer gHelpText;

}  // namespace

int InitOnlineHelp() {
  // Frees what an earlier call loaded, so the screen can be set up again without leaking the mesh,
  // texture or picture.
  ReleaseOnlineHelp();
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\StatusInfoBox.tga", gDataRootPath);
  LoadTargaImage(0, &gHelp.box, path);
  if (TargaWidth(&gHelp.box) > kHelpW) {
    ReleaseTargaSurface(&gHelp.box);
    return ErrorMessage("Error", "InitOnlineHelp サイズが512を超えている");
  }
  gHelp.workHeight = TargaHeight(&gHelp.box) / 2;
  if (!CreateScreenMesh(&gHelp.mesh, &gHelp.texture, kHelpW, kHelpParkX, kHelpParkY, kHelpW, kHelpH, 0.0f, "Help"))
    return 0;
  SetRHWLsMeshUV(gHelp.mesh, kHelpW, kHelpW, 0.0f, 0.0f, kHelpW, kHelpH);
  return 1;
}

void ReleaseOnlineHelp() {
  ReleaseScreenMesh(&gHelp.mesh, &gHelp.texture);
  ReleaseTargaSurface(&gHelp.box);
  gHelp.shown = 0;
  gHelp.current = nullptr;
  gHelp.life = 0;
}

void ShowOnlineHelp(int keepFrame, const char* text) {
  gHelp.life = kHelpLife;
  // Texts are compared by address, not content. A caller that rewrites its buffer must call
  // HideOnlineHelp first, or the old words stay up; an unchanged pointer costs nothing but the
  // renewed life.
  if (text == gHelp.current) return;
  if (!text) {
    HideOnlineHelp();
    return;
  }
  gHelp.current = text;
  if (!gHelp.mesh || !gHelp.box.pixels) return;
  SetClipEnable(0);
  const int32_t w = TargaWidth(&gHelp.box), h = gHelp.workHeight;
  // Wipes the working half so that the previous text is gone even when keepFrame is 0.
  FillTargaRect(&gHelp.box, 0, 0, w, h, 0, 0, 0, 0);
  if (keepFrame) BlitTargaSurface(&gHelp.box, &gHelp.box, 0, 0, 0, h, w, h, kBlitNoAlpha, 1.0);
  const OnlineHelpStyle& s = gHelp.style;
  GlyphRenderer& gr = gHelpText;
  gr.SetNoGlyphGap(1);
  gr.SetGlyphFormat(s.glyphFormat);
  gr.SetTextLimits(s.figureLimit, s.lineLimit);
  gr.SetLineSpace(s.lineSpacing);
  gr.SetFontSize(s.fontSize);
  gr.SetBold(s.bold);
  if (s.shadow) {
    gr.SetColor(0, 0, 0);
    gr.DrawText(&gHelp.box, s.x + 1, s.y, text);
  }
  gr.SetColor(s.r, s.g, s.b);
  gr.DrawText(&gHelp.box, s.x, s.y, text);
  gHelp.shown = 1;
  BlitTargaToTexture(&gHelp.box, GetTexturePtr(&gTextureList, gHelp.texture), 0, 0, 0, 0, w, h, 0);
}

// Forgetting the pointer makes the next ShowOnlineHelp draw the text afresh, even if it is the
// same one.
void HideOnlineHelp() {
  gHelp.shown = 0;
  gHelp.current = nullptr;
}

void MoveOnlineHelp(int32_t x, int32_t y) {
  if (gHelp.mesh) MoveRHWLsMesh(gHelp.mesh, (float)x, (float)y);
}

void SetOnlineHelpStyle(uint32_t glyphFormat, int32_t x, int32_t y, int32_t shadow, int32_t figureLimit,
                        int32_t lineLimit, int32_t lineSpacing, int32_t fontSize, uint32_t bold, uint32_t r, uint32_t g,
                        uint32_t b) {
  gHelp.style = {glyphFormat, x, y, shadow, figureLimit, lineLimit, lineSpacing, fontSize, bold, r, g, b};
}

void DrawOnlineHelp() {
  if (!gHelp.shown || !gHelp.mesh) return;
  DrawLsMesh(0, gHelp.mesh, nullptr, &gSubFrameWorld);
  // Counted after drawing: a life of 3 gives draws at 3, 2 and 1, and the third hides the box.
  if (--gHelp.life <= 0) HideOnlineHelp();
}

int OnlineHelpShown() { return gHelp.shown; }
