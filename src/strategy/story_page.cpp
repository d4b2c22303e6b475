#include "strategy/story_page.h"

#include <cstdio>

#include "base/game_folders.h"
#include "base/input.h"
#include "scenario/script_scene.h"

void AdvDconPagePath(int32_t page, char* out, size_t size) {
  snprintf(out, size, "%s\\SubFrame\\Frame\\ADV%03d.dcn", gDataRootPath, page);
}

void LoadAdvDconPage(DcnLayout* layout, int32_t page) {
  char path[kGamePathSize + 32];
  AdvDconPagePath(page, path, sizeof path);
  if (!DcnLoad(layout, path)) DcnFree(layout);
  DcnSetRedraw(1);
}

int AdvDconInput(DcnLayout* layout) {
  const SubFrameInput& in = gSubFrameInput;
  if (in.x < 0 || in.x > kDcnScreenW || in.y < 0 || in.y > kDcnScreenH) return 0;
  const int32_t id = DcnHitTest(layout, 0, 0);
  if (id == kDcnNoHit || !in.leftPressed) return 0;
  gScriptScene.V[0] = id;
  return 1;
}
