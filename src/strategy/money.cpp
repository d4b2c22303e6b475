/*
 * Reads and writes one script word through GetMoney and SetMoney; the cap is applied on writing,
 * and there is no lower limit.
 */
#include "strategy/money.h"

#include "graphics/gdi/bitmap_font.h"
#include "scenario/script_scene.h"
#include "strategy/strategy_flags.h"

int32_t GetMoney() { return gScriptScene.F[kFMoney]; }

void SetMoney(int32_t v) { gScriptScene.F[kFMoney] = v > kMoneyMax ? kMoneyMax : v; }

void AddMoney(int64_t amount) {
  // Summed in 64 bits so that a large earning is capped before the value is narrowed.
  const int64_t money = GetMoney() + amount;
  SetMoney(money > kMoneyMax ? kMoneyMax : (int32_t)money);
}

void DrawMoney(DcnLayout* layout) {
  SetMoney(GetMoney());
  DcnClearText(layout, 0, 0);
  int32_t sx = 0, sy = 0;
  TargaSurface* image = DcnGetTextImage(layout, 0, 0, &sx, &sy);
  if (!image) return;
  DrawFFNumber(3, image, sx + 108, sy + 7, 6, GetMoney());
}
