/*
 * Runs the battle's start-up steps in a fixed order and stops at the first that fails.
 * InitSimulation turns such a failure into one general message that does not tell which step it
 * was.
 */
#include "battle/sim_init.h"

#include "base/error_message.h"
#include "base/main_window.h"
#include "battle/battle_setup.h"
#include "battle/map_cursor.h"
#include "battle/map_data.h"
#include "battle/radar_map.h"
#include "battle/sim_draw.h"
#include "battle/sim_file.h"
#include "battle/skill_table.h"
#include "battle/unit_sprites.h"
#include "battle/unit_type_table.h"
#include "battle/voice_table.h"
#include "battle/water_surface.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/model_helpers.h"

DibSurface gGameScreenArea;

namespace {

// The model library draws and picks with the battle's camera block and the grey material.
int BindModelLibrary() {
  Material3D material;
  MaterialSet(&material, 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
  InitModelRenderContext(&material);
  return 1;
}

// MapObjectInit runs before the mask texture is loaded into gMapObject, so its set-up cannot
// disturb that texture. The fade quad takes the screen size as it is now, so the size must be
// known before this call.
int InitSteps() {
  MapObjectInit();
  return ColorQuadCreate(&gSimFade, (float)gScreenWidth, (float)gScreenHeight) && TypeDataLoad() &&
         SkillDataLoad() && VoiceDataLoad() && InitUnitSprites() &&
         CursorCreate(&gMapCursor, "SYSTEM\\CURSOR.bmp", 2) && CursorCreate(&gSelectCursor, "SYSTEM\\CURSOR.bmp", 3) &&
         SimTextureLoad(&gActionListTexture, "SYSTEM\\ACTION_LIST.tga", 0) &&
         SimTextureLoad(&gRadarMarks, "SYSTEM\\MINI_MAP_MARK.tga", 0) &&
         SimTextureLoad(&gMapObject.textures[2], "SYSTEM\\TEXTURE_MASK.tga", 0) &&
         SimImageLoad(&gGameScreenArea, "SYSTEM\\GAME_SCREEN_AREA.bmp") && BindModelLibrary() && LoadSkyBox();
}

}  // namespace

int InitSimulation() {
  if (InitSteps()) return 1;
  return ErrorMessage("ERROR", "シュミレーションの設定中にエラーが発生しました。");
}
