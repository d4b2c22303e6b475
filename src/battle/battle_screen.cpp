/*
 * Runs the build steps for everything drawn from the loaded map in one fixed order; once the
 * opening message is past, it returns 1 whatever they return. Prop heights are set before the
 * units are created.
 */
#include "battle/battle_screen.h"

#include "battle/build_message.h"
#include "battle/ground_marks.h"
#include "battle/map_data.h"
#include "battle/map_mesh.h"
#include "battle/radar_map.h"
#include "battle/unit.h"
#include "battle/water_surface.h"
#include "graphics/d3d/model_helpers.h"

void SetPropBaseHeights() {
  Grid2D<MapCell>& cells = gMapObject.cells;
  for (int32_t z = 0; z < cells.height; ++z)
    for (int32_t x = 0; x < cells.width; ++x) {
      MapCell& c = cells.rows[z][x];
      // Corner heights 2, 1, 3 and 1.5 give a base of 1; cells without a prop keep their old
      // value.
      if (c.propId) c.propBaseHeight = Float4Min(c.heights);
    }
}

int BuildBattleScreen(int showMessage) {
  if (showMessage && !ShowBuildMessage("画面構築中！")) return 0;
  // The steps' own results are not the build's: battle start tests what it needs itself.
  MapRebuild();
  MapDeriveCells();
  HindranceMarkCreate(&gMapObject);
  EventMarkCreate(&gMapObject);
  WaterCreate(&gWater, (int32_t)gMapObject.width, (int32_t)gMapObject.height, (int32_t)gSimWaterNumber);
  RadarImageCreate(&gMapObject);
  MiniMapCreate(3);
  SetPropBaseHeights();
  UnitsCreateFromPlacements();
  return 1;
}
