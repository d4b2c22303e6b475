#include "battle/battle_release.h"

#include "battle/battle_menu.h"
#include "battle/battle_message_box.h"
#include "battle/battle_setup.h"
#include "battle/command_screens.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/ground_marks.h"
#include "battle/map_data.h"
#include "battle/map_props.h"
#include "battle/model_holders.h"
#include "battle/radar_map.h"
#include "battle/range_overlay.h"
#include "battle/sim_snapshot.h"
#include "battle/status_window.h"
#include "battle/trap_grid.h"
#include "battle/unit_loop_sound.h"
#include "battle/unit_sprites.h"
#include "battle/water_surface.h"
#include "battle/window_picture.h"
#include "platform/process.h"

void ReleaseBattle() {
  UnitLoopSoundsStop();
  MapObjectRelease();
  gCellVisible.Free();
  gPropVisible.Free();
  gTrapGrid.Free();
  ReleaseProps();
  WaterRelease(&gWater);
  TextureObjectRelease(&gRadarImage);
  GroundMarksRelease(&gHindranceMarks);
  GroundMarksRelease(&gEventMarks);
  OverlayReleaseMesh();
  ReleaseUnitSpriteSets();
  ClearBattleEffects();
  gEffects.Free();
  FreeEffectModel();
  TextureObjectRelease(&gScreenFlashTexture);
  gDamagePopups.Free();
  gUnitDisplayRequests.Free();
  TextureObjectRelease(&gPartyBarTexture);
  TextureObjectRelease(&gRoundPanelTexture);
  // The pictures of the battle's menus and windows, made when they first open (the system menu's
  // and cover window's sheet, the damage numbers) or each time they open.
  TextureObjectRelease(&gMenuPartTexture);
  TextureObjectRelease(&gDamageTexture);
  TextureObjectRelease(&gMessageBoxTexture);
  TextureObjectRelease(&gStatusWindowTexture);
  TextureObjectRelease(&gSkillWindowTexture);
  TextureObjectRelease(&gSkillInfoTexture);
  TextureObjectRelease(&gItemWindowTexture);
  ReleaseWindowPictures();
  SimSnapshotFree();
  // All of it was freed, but the C library would keep the pages for itself: the title after a
  // battle would stay the size of the battle.
  ProcessReturnFreedMemory();
}
