// The damage numbers: aged and drawn once a frame over the units they belong to, growing in and
// fading out; when the last has gone, a finished action is let go.
#include <cmath>

#include "battle/damage.h"
#include "battle/range_overlay.h"
#include "battle/sim_state.h"
#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDigitW = 24.0f, kDigitH = 48.0f, kMissW = 96.0f, kMissH = 48.0f;
constexpr float kDamageRow = 208.0f, kRecoveryRow = 160.0f;

int32_t& Timer(DamagePopup& p) { return p.words5[0]; }

int DrawPopup(DamagePopup& p, int32_t s, const Viewport3D& viewport, const Matrix4& projection, const Matrix4& view) {
  if (p.delay > 0) {
    p.delay = p.delay > s ? p.delay - s : 0;
    return 1;
  }
  int32_t& t = Timer(p);
  t += (t < 120 ? 16 : t < 190 ? 5 : 3) * s;
  const int32_t u = t - 80;
  if (u >= 200) {
    p.alive = 0;
    return 1;
  }
  if (u < 0) return 1;
  Vec3 screen;
  const Vec3 at = {p.position[0], p.position[1], p.position[2]};
  Vec3Project(&screen, &at, &viewport, &projection, &view, nullptr);
  const double k = (1.0 - screen.z) * 56.6448;
  const double r = 200.0 * k * std::sin(u * kPi / 400.0);
  int32_t alpha = u < 100 ? u : 100;
  if (u > 180) alpha = static_cast<int32_t>(100 * std::cos((u - 180) * kPi / 40.0));
  if (alpha < 0) alpha = 0;
  const uint32_t colour = (static_cast<uint32_t>(alpha * 255 / 100) << 24) | 0xFFFFFFu;
  const float scale = static_cast<float>(r / 200.0);
  const float y = static_cast<float>(screen.y - 0.7 * r);
  if (p.value == 0) {
    const float w = kMissW * scale, h = kMissH * scale;
    return TextureObjectDrawQuad(&gDamageTexture, screen.x - w / 2, y, screen.x + w / 2, y + h, 0, 0, kMissW, kMissH,
                                 colour);
  }
  char digits[12];
  int n = 0;
  for (int32_t v = p.value; v > 0 && n < 11; v /= 10) digits[n++] = static_cast<char>(v % 10);
  const float dw = kDigitW * scale, dh = kDigitH * scale, row = p.recovery ? kRecoveryRow : kDamageRow;
  float x = screen.x + n * dw / 2 - dw;
  for (int i = 0; i < n; i++, x -= dw) {
    const float sx = kDigitW * digits[i];
    if (!TextureObjectDrawQuad(&gDamageTexture, x, y, x + dw, y + dh, sx, row, sx + kDigitW, row + kDigitH, colour))
      return 0;
  }
  return 1;
}

}  // namespace

int DrawDamagePopups() {
  const int32_t s = gSimSkipKey ? 3 : 1;
  Viewport3D viewport = {};
  Matrix4 projection, view;
  int ok = 1;
  if (gD3DDevice && gDamagePopups.count > 0) {
    Device3DGetViewport(gD3DDevice, &viewport);
    Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection);
    Device3DGetTransform(gD3DDevice, TS_VIEW, &view);
    for (int32_t i = 0; i < gDamagePopups.count && ok; i++)
      if (gDamagePopups.data[i].alive) ok = DrawPopup(gDamagePopups.data[i], s, viewport, projection, view);
  }
  const int32_t shown = gDamagePopups.count;
  int32_t kept = 0;
  for (int32_t i = 0; i < gDamagePopups.count; i++)
    if (gDamagePopups.data[i].alive) gDamagePopups.data[kept++] = gDamagePopups.data[i];
  gDamagePopups.count = kept;
  if (gActionRunning && kept == 0) {
    // The action's hits have all been shown: its unit may stand again.
    Unit* unit = gUnits.At(gCurrentUnit);
    if (unit && unit->spriteWord) unit->spriteWord = 0;
    gActionRunning = 0;
    // Its marks go with it only once its hits have been shown or its unit stands again: until its
    // hit, a skill or an item reads its targets from them.
    if (shown > 0 || !unit || unit->action == kUnitActionStand)
      OverlayClear();
    else
      OverlayReleaseMesh();
  }
  return ok;
}

void ClearDamagePopups() {
  gDamagePopups.count = 0;
}
