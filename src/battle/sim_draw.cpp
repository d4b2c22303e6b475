/*
 * Draws one battle frame and can hand the result to the script scene as its background. SimDraw
 * sets the view, draws the world from the ground up to the effects, then the interface, and last
 * the cut-in, the fade and the script's pictures, so later layers cover earlier ones. A drawing
 * step that reports 0 stops the steps after it, but the scene is still closed. The mouse state,
 * gHoverItem and the drag variables steer the highlights; presenting the frame is left to the
 * caller.
 */
#include "battle/sim_draw.h"
#include "battle/saved_draw_states.h"

#include <cmath>
#include <cstdlib>

#include "base/input.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "battle/battle_menu.h"
#include "battle/battle_setup.h"
#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/ground_marks.h"
#include "battle/map_cursor.h"
#include "battle/map_data.h"
#include "battle/map_props.h"
#include "battle/model_holders.h"
#include "battle/move_range.h"
#include "battle/radar_map.h"
#include "battle/range_overlay.h"
#include "battle/sim_camera.h"
#include "battle/sim_hooks.h"
#include "battle/sim_picture.h"
#include "battle/sim_state.h"
#include "battle/sp_effect.h"
#include "battle/status_window.h"
#include "battle/unit.h"
#include "battle/unit_sprites.h"
#include "battle/water_surface.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/line_list.h"
#include "graphics/d3d/quad_list.h"
#include "graphics/d3d/screen_texture.h"
#include "platform/d3dx.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

ColorQuad gSimFade;
// Interface item under the mouse, -1 for none. The drawing here reads 1 to 6 as party bar slots,
// 17 to 20 as radar buttons, 21 as the radar and 33 and 34 as the round panel's buttons.
int32_t gHoverItem = -1;
uint32_t gDragStarted = 0, gDragMoving = 0;
int32_t gDragPoint[2] = {};
uint32_t gShadowsOff = 0;
uint32_t gCutinRunning = 0;
uint32_t gStatusWindowOpen = 0, gSystemMenuOpen = 0;
float gScreenFlashLevel = 0.0f;
int32_t gViewCell[2] = {};

namespace {

constexpr uint32_t kClearColour = 0xFF0000FFu;
// Unit sprites are 7 by 7 world units and hang 2.62 below the unit's position.
constexpr float kSpriteHalfWidth = 3.5f, kSpriteHeight = 7.0f, kSpriteDrop = 2.62f;
constexpr int32_t kTurnIcons = 5, kIconSize = 64;
// The alpha falls and rises again over the eight frames, so the dragged icon pulses.
constexpr uint32_t kDragColours[8] = {0xCFFFFFFF, 0x9FFFFFFF, 0x6FFFFFFF, 0x3FFFFFFF,
                                      0x3FFFFFFF, 0x6FFFFFFF, 0x9FFFFFFF, 0xCFFFFFFF};

QuadList gSpriteQuads;
LineList gTurnLines;
// Turn order icon on which the button went down, -1 for none. It stays held until the button is
// released, even if the mouse leaves the icon.
int32_t gHeldEntry = -1;
uint32_t gDragCounter = 0;

int Filters(uint32_t filter) {
  return Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, filter) &&
         Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, filter);
}

// A command screen waiting for a cell draws every other sprite half transparent.
int WaitingForCell() { return CommandWaitsForCell(); }

int DrawSpriteQuad(const QuadRecord& q) {
  const uint32_t colour = q.values[2];
  // Corners run left to right, top then bottom, as a triangle strip of two triangles needs them.
  const ScreenVertex strip[4] = {{q.topLeft[0], q.topLeft[1], q.topLeft[2], 1.0f, colour, 0, 0},
                                 {q.topRight[0], q.topRight[1], q.topRight[2], 1.0f, colour, 1, 0},
                                 {q.bottomLeft[0], q.bottomLeft[1], q.bottomLeft[2], 1.0f, colour, 0, 1},
                                 {q.bottomRight[0], q.bottomRight[1], q.bottomRight[2], 1.0f, colour, 1, 1}};
  return DrawUnitSpriteStrip(strip);
}

// The point on the near plane under a screen point.
Vec3 NearPoint(float sx, float sy) {
  Matrix4 view, projection, both, inverse;
  Viewport3D vp;
  Device3DGetTransform(gD3DDevice, TS_VIEW, &view);
  Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection);
  Device3DGetViewport(gD3DDevice, &vp);
  MatrixMultiply(&both, &view, &projection);
  if (!MatrixInverse(&inverse, nullptr, &both)) return {};
  // Maps the screen point to -1..1 with y turned upwards; z = 0 is the near plane. In an 800 by
  // 600 viewport at the origin, (400, 300) becomes (0, 0).
  const Vec3 ndc = {(sx - vp.x) / vp.width * 2.0f - 1.0f, 1.0f - (sy - vp.y) / vp.height * 2.0f, 0.0f};
  Vec3 out;
  return *Vec3TransformCoord(&out, &ndc, &inverse);
}

int DrawDigits(TextureObject* t, int32_t value, int32_t digits, float x, float y, float sx, float sy, float pitch,
               float w, float h, float step, uint32_t colour) {
  // Room for eight places, so digits must not be more than 8.
  int32_t places[8];
  const int32_t n = DigitPlaces(value, digits, places);
  // Places come lowest first and are drawn from the right-hand column leftwards, so short numbers
  // are right-aligned: 42 in four columns puts the 2 in the last, the 4 in the third and leaves
  // two empty.
  for (int32_t i = 0; i < n; ++i)
    if (!TextureObjectDrawPart(t, x + step * (digits - 1 - i), y, sx + pitch * places[i], sy, w, h, colour)) return 0;
  return 1;
}

}  // namespace

// Lights a whole sprite with one opaque colour, as the sprites have no normals to be lit by.
uint32_t SpriteColour(uint32_t ambient, const float diffuse[3]) {
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const int32_t shift = 16 - 8 * c;
    // The ambient part runs from 25 to 127, and diffuse light fills up the rest towards 255:
    // ambient 255 with diffuse 0.5 gives 127 + 64 = 191.
    const int32_t base = (int32_t)((ambient >> shift) & 0xFF) * 102 / 255 + 25;
    const int32_t value = (int32_t)(base + (255 - base) * diffuse[c]);
    // Without the limits a diffuse value outside 0 to 1 would spill into the neighbouring colour
    // channels.
    out |= (uint32_t)(value < 0 ? 0 : value > 255 ? 255 : value) << shift;
  }
  return out;
}

// Splits a number into decimal places, lowest first, and returns how many there are. A negative
// value counts as 0, and 0 still gives one place. Places beyond digits are dropped: 1234 with
// three gives 4, 3, 2.
int32_t DigitPlaces(int32_t value, int32_t digits, int32_t* places) {
  if (value < 0) value = 0;
  int32_t n = 0;
  do {
    places[n++] = value % 10;
    value /= 10;
  } while (value > 0 && n < digits);
  return n;
}

int DrawUnitSprites() {
  const float diffuse[3] = {gSimLight.diffuse.r, gSimLight.diffuse.g, gSimLight.diffuse.b};
  const uint32_t colour = SpriteColour(gSimAmbient, diffuse);
  const int halfClear = WaitingForCell();
  float yaw, pitch;
  CameraGetAngles(&gSimCamera, &yaw, &pitch);
  Matrix4 stretch, turn, billboard;
  // The sprites turn with the camera's yaw but stay upright, so a tilted view would shorten them
  // by cos(pitch). The stretch undoes this: at 60 degrees they are made twice as high. The pitch
  // must stay short of a quarter turn.
  MatrixScaling(&stretch, 1.0f, 1.0f / std::cos(pitch), 1.0f);
  MatrixRotationY(&turn, yaw);
  MatrixMultiply(&billboard, &stretch, &turn);
  if (!QuadListInit(&gSpriteQuads, 0, 0)) return 0;
  // The unit under the cursor matters only while a command waits for a cell: it and the current
  // unit then stay opaque and the others go half clear.
  const Unit* pointed = halfClear && gMapCursor.visible ? UnitAtCell(gMapCursor.cellX, gMapCursor.cellZ) : nullptr;
  const int32_t underCursor = pointed ? pointed->index : -1;
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    Unit& u = gUnits.data[slot];
    if (!u.index) continue;
    uint32_t c = colour;
    if (halfClear && slot != gCurrentUnit && slot != underCursor) c = (c & 0x00FFFFFFu) | 0x7F000000u;
    Matrix4 move, world;
    MatrixTranslation(&move, u.position[0], u.position[1] - kSpriteDrop, u.position[2]);
    MatrixMultiply(&world, &billboard, &move);
    u.word653 = QuadListAdd(&gSpriteQuads, kSpriteHalfWidth, -kSpriteHalfWidth, kSpriteHeight, (uint32_t)slot, c, 0,
                            0, 0, &world, 0);
  }
  // Display requests are extra sprites not tied to a unit slot. They keep the alpha of their own
  // colour but take the scene's light for the rest.
  for (int32_t i = 0; i < gUnitDisplayRequests.count; ++i) {
    const UnitDisplayRequest& r = gUnitDisplayRequests.data[i];
    if (r.kind == 0 || r.frames <= 0) continue;
    Matrix4 move, world;
    MatrixTranslation(&move, r.position[0], r.position[1] - kSpriteDrop, r.position[2]);
    MatrixMultiply(&world, &billboard, &move);
    QuadListAdd(&gSpriteQuads, kSpriteHalfWidth, -kSpriteHalfWidth, kSpriteHeight, (uint32_t)i,
                (r.colour & 0xFF000000u) | (colour & 0x00FFFFFFu), 1, 0, 0, &world, 0);
  }
  // Blending mixes a sprite with what is already on the screen, so units and requests are sorted
  // by depth together before drawing.
  std::qsort(gSpriteQuads.records, (size_t)gSpriteQuads.count, sizeof(QuadRecord), QuadDepthCompare);
  if (!Device3DSetFVF(gD3DDevice, kScreenVertexFvf)) return 0;
  for (int32_t i = 0; i < gSpriteQuads.count; ++i) {
    const QuadRecord& q = gSpriteQuads.records[i];
    // values[1] tells which table values[0] points into: the display requests when it is not 0,
    // else the units.
    if (q.values[1]) {
      const UnitDisplayRequest& r = gUnitDisplayRequests.data[q.values[0]];
      DrawUnitSpriteImage(r.unitClass, r.animation, r.frame);
    } else {
      const Unit& u = gUnits.data[q.values[0]];
      DrawUnitSpriteImage(u.unitClass, u.animation, u.spriteImage);
    }
    if (!DrawSpriteQuad(q)) return 0;
  }
  return 1;
}

int DrawEffects() {
  Device3D* d = gD3DDevice;
  SavedDrawStates saved;
  // Set before the save, so that the projection is kept and put back as well.
  saved.projection = true;
  if (!SaveDrawStates(d, &saved)) return 0;
  for (int32_t i = 0; i < gEffects.count; ++i) {
    EffectInstance& e = gEffects.data[i];
    if (e.param != 0) continue;
    Matrix4 world;
    EffectWorld(e, &world);
    const int32_t materialMode = (int32_t)e.scale;
    if (!DrawEffect(e.group, e.number, e.words6[0], &world, 1, &e.words6[1], e.opacity, materialMode)) return 0;
  }
  if (gScreenFlash) {
    // The flash is white with the level as its alpha, 1.0 giving 255. The level must stay within 0
    // to 1, as the mask makes larger values wrap round.
    const uint32_t a = (uint32_t)(gScreenFlashLevel * 255.0f) & 0xFF;
    TextureObjectDrawQuad(&gScreenFlashTexture, 0, 0, (float)gScreenWidth, (float)gScreenHeight, 0, 0, 8, 8,
                          a << 24 | 0xFFFFFFu);
  }
  return RestoreDrawStates(d, &saved);
}

int DrawTurnOrderList() {
  if (gStatusWindowOpen || gSystemMenuOpen) return 1;
  // Index of the first icon's entry. With gTurnPosition at 0 it is -1, and the loop below shows
  // nothing.
  const int32_t first = gTurnPosition - 1;
  int32_t shown = 0, hovered = -1;
  const bool overMenu = MouseOverCommandMenu() != 0;  // the menu covers the icons under it
  for (int32_t i = 0; i < kTurnIcons && first + i >= 0 && first + i < gTurnOrder.count; ++i, ++shown) {
    // Icons stand 76 rows apart: 216, 292, 368 and so on. The line starts and pictures below
    // repeat this spacing and must change with it.
    const int32_t x = 8, y = 216 + 76 * i;
    if (y >= 596) break;
    const bool inside = !overMenu && gMouse.x >= x && gMouse.x < x + kIconSize && gMouse.y >= y &&
                        gMouse.y < y + kIconSize;
    if (inside) hovered = i;
    const int32_t slot = gTurnOrder.data[first + i];
    // A press moves the camera to the unit and holds the icon. The slot is checked first because
    // it indexes the unit table.
    if (inside && gMouse.leftPressed && slot > 0 && slot < gUnits.count) {
      const Unit& u = gUnits.data[slot];
      CameraMoveTo(u.position[0], u.position[1], u.position[2]);
      gHeldEntry = i;
    }
  }
  if (!gMouse.leftDown) gHeldEntry = -1;
  LineVertex lines[2 * kTurnIcons];
  uint32_t n = 0;
  for (int32_t i = 0; i < shown; ++i) {
    // With no icon held, only the hovered one gets a line to its unit; while one is held, every
    // shown unit gets one, the held one's the strongest.
    if (gHeldEntry < 0 && i != hovered) continue;
    const int32_t slot = gTurnOrder.data[first + i];
    if (slot <= 0 || slot >= gUnits.count) continue;
    const Unit& u = gUnits.data[slot];
    const uint32_t rgb = u.side == kSideEnemy ? 0xFF0000u : 0x00C0FFu;
    const uint32_t alpha = i == gHeldEntry ? 0xF4u : i == hovered ? 0xA0u : 0x60u;
    // The line starts on the near plane under the icon's centre: 8 + 32 = 40 across and 216 + 32 =
    // 248 down.
    const Vec3 from = NearPoint(40.0f, 248.0f + 76.0f * i);
    lines[n++] = {from.x, from.y, from.z, alpha << 24 | rgb};
    lines[n++] = {u.position[0], u.position[1], u.position[2], alpha << 24 | rgb};
  }
  if (n > 0) {
    // Rebuilt on each draw with lines, since units, camera and hover may have changed; the old
    // list is released first.
    LineListRelease(&gTurnLines);
    if (LineListCreate(&gTurnLines, lines, n * sizeof(LineVertex))) {
      LineListSetWorld(&gTurnLines, 0, 0, 0, 1.0f);
      LineListDraw(&gTurnLines);
    }
    // The textured pieces that follow need their own vertex format again after the lines.
    if (!Device3DSetFVF(gD3DDevice, kScreenVertexFvf)) return 0;
  }
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t slot = gTurnOrder.data[first + i];
    if (slot <= 0 || slot >= gUnits.count) continue;
    const int32_t c = gUnits.data[slot].unitClass;
    const uint32_t colour = i == gHeldEntry ? 0xE0FFFFFFu : i == hovered ? 0xA0FFFFFFu : 0x60FFFFFFu;
    // Class pictures lie 16 to a row, 64 pixels square: class 18 is at (128, 64).
    if (!TextureObjectDrawPart(&gActionListTexture, 8, 216.0f + 76 * i, (float)(64 * (c % 16)), (float)(64 * (c / 16)),
                               64, 64, colour))
      return 0;
  }
  return 1;
}

// Both numbers have two columns and are taken modulo 100, so round 105 shows as 5.
int DrawRoundPanel() {
  TextureObject* t = &gRoundPanelTexture;
  return TextureObjectDrawPart(t, 10, 10, 0, 0, 184, 72, 0xFFFFFFFFu) &&
         TextureObjectDrawPart(t, 32, 17, 0, 160, 136, 24, 0xFFFFFFFFu) &&
         DrawDigits(t, gRound % 100, 2, 59, 53, 0, 80, 16, 16, 24, 13, 0xFFFFFFFFu) &&
         DrawDigits(t, gRoundLimit % 100, 2, 93, 53, 0, 80, 16, 16, 24, 13, 0xFFFFFFFFu);
}

// The frame picks the column and the index the row: button 1 in frame 0 comes from (32, 136) and
// lands at y 57. SimDraw uses frames 0 and 1 for hovered and pressed, 2 and 3 while a window is
// open.
int DrawRoundPanelButton(int32_t index, int32_t frame) {
  return TextureObjectDrawPart(&gRoundPanelTexture, 145, 41.0f + 16 * index, (float)(32 * (frame + 1)),
                               120.0f + 16 * index, 32, 16, 0xFFFFFFFFu);
}

int DrawPartyBar() {
  TextureObject* t = &gPartyBarTexture;
  const uint32_t white = 0xFFFFFFFFu;
  for (int32_t i = 0; i < 6; ++i) {
    const float x = 10.0f + 130.0f * i;
    // The bar shows unit slots 1 to 6; slot 0 is not used for units here.
    const int32_t slot = i + 1;
    const Unit* u = slot < gUnits.count && gUnits.data[slot].index ? &gUnits.data[slot] : nullptr;
    if (!u) {
      if (!TextureObjectDrawPart(t, x, 466, 1, 134, 130, 132, white)) return 0;
      continue;
    }
    const bool current = slot == gCurrentUnit;
    // Picks the overlay: 0 plain, 1 current unit, 2 hovered, 3 hovered with the button down.
    // Hovering goes before being current.
    const int32_t k = gHoverItem == slot ? 2 + (gMouse.leftDown ? 1 : 0) : current ? 1 : 0;
    // Picks one of three digit rows by how full the value is. With a maximum of 100, 100 gives row
    // 0, 50 row 1 and 20 row 2. The + 1 keeps a full value from giving -1 and a maximum of 0 from
    // dividing by 0.
    const int32_t hpRow = 2 - u->hp * 3 / (u->hpMax + 1), spRow = 2 - u->sp * 3 / (u->spMax + 1);
    if (!TextureObjectDrawPart(t, x, 466, current ? 267.0f : 1.0f, 1, 130, 132, white) ||
        !TextureObjectDrawPart(t, x + 15, 470, (float)(120 * i), 504.0f + 104 * u->pose, 120, 104, white) ||
        !TextureObjectDrawPart(t, x, 466, 1.0f + 133 * k, 134, 130, 132, white) ||
        (u->hpMax > 0 && !TextureObjectDrawPart(t, x + 48, 572, 1, 267, (float)(76 * u->hp / u->hpMax), 7, white)) ||
        (u->spMax > 0 && !TextureObjectDrawPart(t, x + 48, 583, 1, 275, (float)(76 * u->sp / u->spMax), 7, white)) ||
        !DrawDigits(t, u->hp, 4, x + 54, 571, 80, 267.0f + 12 * hpRow, 8, 7, 9, 8, white) ||
        !DrawDigits(t, u->hpMax, 4, x + 82, 571, 80, 267.0f + 12 * hpRow, 8, 7, 9, 8, white) ||
        !DrawDigits(t, u->sp, 4, x + 54, 582, 80, 267.0f + 12 * spRow, 8, 7, 9, 8, white) ||
        !DrawDigits(t, u->spMax, 4, x + 82, 582, 80, 267.0f + 12 * spRow, 8, 7, 9, 8, white))
      return 0;
    // The words are numbered from 89, so these four read statuses 0, 3, 4 and 5.
    const int32_t statusWords[4] = {89, 92, 93, 94}, iconY[4] = {478, 495, 513, 531};
    for (int32_t s = 0; s < 4; ++s)
      if (u->statuses[statusWords[s] - 89] &&
          !TextureObjectDrawPart(t, x + 116, (float)iconY[s], (float)(1 + 17 * s), 286, 16, 16, 0xC0FFFFFFu))
        return 0;
    if (!DrawDigits(t, u->ap, 3, x + 91, 548, 170, 267, 14, 14, 23, 14, white)) return 0;
    if (u->flags) {
      // Bit 8 hides the icon but not the gauge; among the icons bit 4 goes before bit 2.
      if (!(u->flags & 8)) {
        const int32_t icon = (u->flags & 4) ? 2 : (u->flags & 2) ? 1 : 0;
        if (!TextureObjectDrawPart(t, x + 13, 478, (float)(25 * icon), 404, 24, 16, white)) return 0;
      }
      // A gauge of 1000 fills 67 rows, and 500 gives 33. It grows from the bottom: screen and
      // source both start 67 - fill rows down, so the picture stays in place as it fills.
      int32_t fill = u->gauge * 67 / 1000;
      fill = fill < 0 ? 0 : fill > 67 ? 67 : fill;
      if (fill > 0 && !TextureObjectDrawPart(t, x + 17, (float)(495 + 67 - fill), 0, (float)(420 + 67 - fill), 16,
                                             (float)fill, 0xC0FFFFFFu))
        return 0;
    }
  }
  return 1;
}

int SimDraw(int hideInterface, int showCommands) {
  Device3D* d = gD3DDevice;
  gShadowsOff = gSystemConfig.optionC ? 0 : 1;
  if (!d || !Device3DSetTransform(d, TS_VIEW, &gSimCamera.view) ||
      !SimCullCells(&gSimCamera.projection, &gSimCamera.view))
    return 0;
  // Failures up to here return directly; once the scene has begun, the way out must pass
  // Device3DEndScene.
  if (!Device3DClear(d, 0, nullptr, gClearFlags, kClearColour, 1.0f, 0) || !Device3DBeginScene(d)) return 0;
  // The world is drawn with linear filtering. Point filtering follows for the gauges and
  // interface, whose pieces are mostly copied at their own size and would blur otherwise.
  int ok = Filters(TEXF_LINEAR) && (!gSystemConfig.optionB || DrawSkyBox()) && DrawGround() && OverlayDraw() &&
           CursorDrawAt(&gMapCursor, -1) && DrawUnitShadows(1, gShadowsOff) && DrawUnitSprites() &&
           DrawProps(gViewCell[0], gViewCell[1]) &&
           WaterDraw(&gWater, gSimWaterLevel, gSimWaterSpeedU, gSimWaterSpeedV) &&
           DrawDamagePopups() && DrawEffects() &&
           (hideInterface || DrawTurnOrderList()) && Filters(TEXF_POINT) && DrawUnitGauges(0);
  if (ok && !hideInterface) {
    ok = DrawRoundPanel() && DrawPartyBar() && DrawRadar(gHoverItem == 21);
    // While an icon is dragged, the radar and panel buttons show no hover highlight.
    const bool dragging = gDragStarted && gDragMoving;
    if (ok && !dragging) {
      if (gHoverItem >= 17 && gHoverItem <= 20) ok = DrawRadarButton(gHoverItem - 17, gMouse.leftDown != 0);
      if (gHoverItem == 33 || gHoverItem == 34) ok = DrawRoundPanelButton(gHoverItem - 33, gMouse.leftDown ? 1 : 0);
    }
    // Only one of these shows, the status window first, then the system menu, then the commands.
    // Its own panel button gets frame 2 and the other one frame 3, drawn over any hover picture.
    if (ok && gStatusWindowOpen)
      ok = DrawStatusWindow() && DrawRoundPanelButton(0, 2) && DrawRoundPanelButton(1, 3);
    else if (ok && gSystemMenuOpen)
      ok = DrawBattleMenu() && DrawRoundPanelButton(0, 3) && DrawRoundPanelButton(1, 2);
    else if (ok && showCommands)
      ok = DrawCommandScreen();
    if (ok && dragging) {
      // The picture changes every 8 draws, so the eight frames repeat after 64. It is centred on
      // the drag point, being 80 wide and drawn from 40 to the left and above.
      const int32_t f = (int32_t)(gDragCounter++ / 8) % 8;
      ok = TextureObjectDrawStretch(&gPartyBarTexture, (float)gDragPoint[0] - 40, (float)gDragPoint[1] - 40, 80, 80,
                                    80.0f * f, 320, 79, 79, kDragColours[f]);
    }
  }
  if (ok && gCutinRunning) ok = DrawCutinFrame();
  // The fade covers the world, interface and cut-in, but the script's pictures come after it and
  // stay visible over it.
  ok = ok && ColorQuadDraw(&gSimFade);
  for (SimPicture& p : gSimPicture)
    if (ok && p.shown)
      ok = TextureObjectDrawQuad(&p.texture, p.x, p.y, p.x + p.width, p.y + p.height, 0, 0, (float)p.sourceWidth,
                                 (float)p.sourceHeight, p.colour);
  // Called even when a drawing step failed, because a scene that was begun must be ended before
  // the next one.
  const int ended = Device3DEndScene(d);
  return ok && ended;
}

int SceneOverBattle(int32_t capture, int32_t withInterface) {
  // The back buffer is saved before SimDraw draws over it.
  if (capture && !CaptureBackBuffer(&gWorkScreen)) return 0;
  if (!SimDraw(!withInterface, 1)) return 0;
  ScriptScene& scene = gScriptScene;
  // Without a background layer the first layer becomes the background.
  if (scene.backgroundLayer == 0 || scene.backgroundLayer >= (uint32_t)kSceneLayerCount) scene.backgroundLayer = 1;
  DibSurface* background = scene.layerPtr[scene.backgroundLayer];
  // SimDraw does not present, so the back buffer still holds the new frame to copy into the layer.
  if (!background || !CaptureBackBuffer(background)) return 0;
  // The layer now holds the battle's picture instead of a named image, so its name is emptied.
  scene.layerNames[scene.backgroundLayer][0] = 0;
  return 1;
}
