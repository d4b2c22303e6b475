// "SIMULATION" 6: the script reads and writes units, traps and statuses between battle frames.
#include "base/error_message.h"
#include "battle/move_range.h"
#include "battle/range_overlay.h"
#include "battle/sim_hooks.h"
#include "battle/sim_ops.h"
#include "battle/sim_state.h"
#include "battle/unit_action.h"
#include "battle/unit_export.h"
#include "battle/unit_status.h"
#include "battle/unit_type_table.h"
#include "base/app_frame.h"
#include "scenario/script_scene.h"

namespace {

// Valid side numbers are 0..5.
constexpr int32_t kSideCount = 6;

// Has to run after typeRow has changed, for it takes the class from that row. If the table gives
// no row, the unit keeps its class, and the sprite set of that class is still requested.
void TakeClass(Unit* unit) {
  const UnitType* type = gUnitTypes.At(unit->typeRow);
  if (type) unit->unitClass = type->word[kTypeClass];
  if (gSimHooks.spriteSetLoad) gSimHooks.spriteSetLoad(unit->unitClass);
}

// Takes back the current unit's move, but only while its action is still the move; after another
// action the call does nothing.
void UndoMove() {
  Unit* unit = UnitInUse(gCurrentUnit);
  if (!unit || unit->action != kUnitActionMove) return;
  UnitSetCell(unit, &gMapObject, unit->prevX, unit->prevZ);
  // The refund is one more than the route count: a routeCount of 3 gives back 4 points.
  unit->ap += unit->routeCount + 1;
  UnitSetAction(unit, kUnitActionStand, nullptr);
  OverlayClear();
  if (gSimHooks.undoMoveMarks) gSimHooks.undoMoveMarks();
}

// Places and retypes unit V[15] from the block; every check reports and changes nothing.
void DataSet() {
  const int32_t* v = gScriptScene.V;
  const char* title = "SIMULATION_DATA_SET";
  // Slot 0 is refused along with numbers past the end; units are addressed from 1.
  if (v[15] < 1 || v[15] >= gUnits.count) {
    ErrorMessage(title, "無いキャラクター番号が指定されています。\n%d / %d", v[15], gUnits.count);
    return;
  }
  if (v[17] < 0 || v[17] >= gUnitTypes.count) {
    ErrorMessage(title, "異常なタイプが指定されています。\nType = %d ( %d )", v[17], gUnitTypes.count);
    return;
  }
  // The cast turns a negative direction into a large number, so one comparison refuses both -1 and
  // 8.
  if (static_cast<uint32_t>(v[28]) >= 8) {
    ErrorMessage(title, "異常な角度が指定されています。\nDir = %d ( 8 )", v[28]);
    return;
  }
  if (v[16] < 0 || v[16] >= kSideCount) {
    ErrorMessage(title, "異常な所属番号が指定されています。\nKind = %d ( %d )", v[16], kSideCount);
    return;
  }
  Unit* unit = &gUnits.data[v[15]];
  // This is both the last check and the first change. It stands behind the other checks so that a
  // bad type, direction or side does not leave the unit already moved.
  if (!UnitSetCell(unit, &gMapObject, v[26], v[27])) {
    ErrorMessage(title, "マップ外が指定されています。\nX = %d ( %d )/ Y = %d ( %d )", v[26], gMapObject.width, v[27],
                 gMapObject.height);
    return;
  }
  unit->typeRow = v[17];
  unit->direction = v[28];
  unit->aiMode = v[18];
  unit->side = v[16];
  // The cap is the maximum the unit already has, not one from the block: 12 points with an apMax
  // of 10 become 10.
  unit->ap = v[24] < unit->apMax ? v[24] : unit->apMax;
  TakeClass(unit);
}

// Sets a trap on the single cell a[3], a[4] when a[2] is 0, otherwise on the cells that
// ForEachEventCell yields for event a[2].
void TrapSet(const int32_t* a) {
  const char* title = "SIMULATION_TRAP_SET";
  // Type 0..3 and level 0..4 pass; the casts make negative values fail too.
  if (static_cast<uint32_t>(a[5]) > 3 || static_cast<uint32_t>(a[9]) > 4) {
    ErrorMessage(title, "異常な値が指定されています。\nType=%d(%d) / Level=%d(4)", a[5], 3, a[9]);
    return;
  }
  // The cell is tested in the single-cell form alone, because the event form does not use a[3] and
  // a[4].
  if (a[2] == 0 && !CellInsideMap(a[3], a[4])) {
    ErrorMessage(title, "異常な値が指定されています。\nX=%d(%d) / Y= %d(%d)", a[3], gMapObject.width, a[4],
                 gMapObject.height);
    return;
  }
  if (!gSimHooks.trapSet) return;
  if (a[2] == 0) {
    gSimHooks.trapSet(a[3], a[4], a[5], a[6], 0, a[7], a[8], a[9]);
    return;
  }
  ForEachEventCell(a[2], [&](int32_t x, int32_t z, MapCell*) {
    gSimHooks.trapSet(x, z, a[5], a[6], 0, a[7], a[8], a[9]);
  });
}

void StatusSet(const int32_t* a) {
  if (a[2] == 0 || a[2] < 0 || a[2] >= gUnits.count) {
    ErrorMessage("SIMULATION_STATUS_SET", "存在しない者を指定されています。\nIndex=%d(%d)", a[2], gUnits.count);
    return;
  }
  Unit* unit = UnitInUse(a[2]);
  // An unused slot or a unit that is down is passed over silently; the message above is for
  // numbers outside the unit array.
  if (!unit || unit->action == kUnitActionDown) return;
  UnitStatusSet(nullptr, unit, a[3], a[4], a[5], a[6]);
}

void ShowParameter(int32_t array, int32_t index) {
  static const char* const kNames[3] = {"V", "W", "F"};
  // Must keep the order of kNames, since one index picks both the name and the array.
  const int32_t* arrays[3] = {gScriptScene.V, gScriptScene.W, gScriptScene.F};
  const int known = array >= 0 && array <= 2;
  // An index outside the array shows 0 rather than reading past it.
  const int32_t value = known && static_cast<uint32_t>(index) < kScriptVarCount ? arrays[array][index] : 0;
  MessageBoxF("PARAMETER", "%s[%d] = %d", known ? kNames[array] : "ERROR", index, value);
}

// Copies V[16] to V[28] into unit V[15]. A slot number below 1 or a slot not in use changes
// nothing.
void WriteBack() {
  const int32_t* v = gScriptScene.V;
  Unit* unit = v[15] >= 1 ? UnitInUse(v[15]) : nullptr;
  if (!unit) return;
  unit->side = v[16];
  unit->typeRow = v[17];
  unit->aiMode = v[18];
  unit->level = v[19];
  unit->hp = v[20];
  unit->hpMax = v[21];
  unit->sp = v[22];
  unit->spMax = v[23];
  unit->ap = v[24];
  unit->apMax = v[25];
  unit->cellX = v[26];
  unit->cellZ = v[27];
  unit->direction = v[28];
  // The caps come after the maxima have been stored, so they use the new ones: V[24] = 9 with
  // V[25] = 6 leaves 6.
  if (unit->ap > unit->apMax) unit->ap = unit->apMax;
  if (unit->sp > unit->spMax) unit->sp = unit->spMax;
  TakeClass(unit);
}

}  // namespace

// Returns 1 for each subcommand, including an unknown number and one whose arguments were refused.
int SimOpSubcommand(const int32_t* a) {
  switch (a[1]) {
    case 0: UndoMove(); break;
    case 1: ExportUnitParams(gScriptScene.V[15]); break;
    case 2: DataSet(); break;
    case 3:
      // The flag is passed inverted: a[3] = 0 gives 1, another value gives 0.
      if (gSimHooks.sceneOverBattle) gSimHooks.sceneOverBattle(a[2], a[3] == 0);
      gSkipScreenDraw = 0;
      break;
    // The five searches share one call, and the subcommand number itself tells ExportNextUnit
    // which kind to run.
    case kSearchInUse:
    case kSearchSide:
    case kSearchType:
    case kSearchCell:
    case kSearchEvent: ExportNextUnit(a[1], a[2]); break;
    case 9: TrapSet(a); break;
    case 10: StatusSet(a); break;
    case 11:
      if (gSimHooks.nextTurn) gSimHooks.nextTurn(1);
      break;
    case 20: ShowParameter(a[2], a[3]); break;
    case 21: WriteBack(); break;
    default: break;
  }
  return 1;
}
