/*
 * Collects the effect codes that skills, unit types and weapons refer to, and checks a code
 * against the effect model. Both collectors go through the same helpers: a table row is reduced to
 * a level block or a Unit, and AddAttack, AddLevelEffects and AddFlight split its packed codes
 * until AddEffect records each one. The results are appended to the caller's list, duplicates
 * included. EffectModelHolds is separate and loads the model once, on its first call.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "base/game_folders.h"
#include "base/heap_block.h"
#include "battle/action_event.h"
#include "battle/damage.h"
#include "battle/effect_instance.h"
#include "battle/sim_file.h"
#include "battle/skill_rules.h"
#include "battle/skill_table.h"
#include "battle/unit_type_table.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "named_file.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_tables.h"

namespace {

// The flight patterns that also start the effect after the flight's own (a twin, or the shards).
constexpr int32_t kPatternTwin = 23, kPatternShards = 28;
constexpr int32_t kWeaponKinds[] = {1, 2}, kConsumableKind = 6;
const char kWeaponTable[] = "WeaponBase.dat";

// Drops a code whose group or number is 0, so callers can pass empty table fields without testing
// them. The code is kept as decimal text, to be turned back into a number when it is looked up.
void AddEffect(std::vector<NamedFile>& named, const char* where, int32_t code) {
  if (EffectCodeGroup(code) && EffectCodeNumber(code)) named.push_back({where, kEffectModel, std::to_string(code)});
}

// A flight code's own effect, the one after it that some patterns start, and the battle's own
// effect of its pattern.
void AddFlight(std::vector<NamedFile>& named, const char* where, int32_t code) {
  // The pattern is the two digits above the lower five: 2302001 has pattern 23 and effect 2001,
  // and as 23 is the twin pattern, 2002 is added too.
  const int32_t pattern = code / 100000 % 100;
  AddEffect(named, where, code % 10000);
  if (pattern == kPatternTwin || pattern == kPatternShards) AddEffect(named, where, code % 10000 + 1);
  AddEffect(named, where, FlightPatternOwnEffect(pattern));
}

// The start, flight and hit effects of a skill's level block.
void AddLevelEffects(std::vector<NamedFile>& named, const char* where, const int32_t* b) {
  AddEffect(named, where, b[kLevelStartEffect] % 10000);
  AddFlight(named, where, b[kLevelFlight]);
  AddEffect(named, where, b[kLevelEffect]);
}

// A plain attack's effects: at the attacker's cell, at the hit cell, and its projectile (for a
// ranged attack the default one when none is named).
void AddAttack(std::vector<NamedFile>& named, const char* where, const Unit& u) {
  AddEffect(named, where, u.typeWord76 % 10000);
  AddEffect(named, where, u.typeWord78 % 10000);
  // Only these two target shapes fall back to the default projectile; for others a projectile of 0
  // goes through as 0.
  const bool ranged = u.targetShape == 4 || u.targetShape == 10;
  AddFlight(named, where, u.projectile == 0 && ranged ? kDefaultProjectile : u.projectile);
}

// Copies the loaded bytes into the string and frees the buffer, so the caller has nothing to
// release.
bool LoadModelFile(const char* name, std::string& bytes) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SimFileLoad(name, &data, &size)) return false;
  bytes.assign((const char*)data, size);
  FreeBuffer(data);
  return true;
}

}  // namespace

// Serves as the archive field of effect entries too, where it marks the entry as a code instead of
// a file name.
const char kEffectModel[] = "EFFECT\\EFFECT";

// Needs the skill table loaded beforehand, because consumables are resolved to the skill they
// cast. On failure nothing has been added to the list.
bool WeaponNamedEffects(std::vector<NamedFile>& named, std::string& error) {
  std::snprintf(gDataRootPath, sizeof gDataRootPath, "%s", gGameDir);
  if (!LoadDataTable(kTableWeaponBase)) {
    error = "the strategy table WeaponBase.dat cannot be read";
    return false;
  }
  static Unit u;
  for (uint32_t row = 1; row < TableCount(kTableWeaponBase); ++row) {
    // The Unit is static and reused, so it is cleared to keep one row's words out of the next.
    u = {};
    const int32_t kind = TableWord(kTableWeaponBase, row, kWbKind, 0);
    if (std::find(std::begin(kWeaponKinds), std::end(kWeaponKinds), kind) != std::end(kWeaponKinds)) {
      UnitTakeWeapon(&u, (int32_t)row);
      AddAttack(named, kWeaponTable, u);
    } else if (kind == kConsumableKind) {
      // The skill number is the item word without its last three digits: 12003 gives skill 12. A
      // result of 0 means no skill, and the record is checked before its block is read.
      u.skillInUse = CarriedItemWord((int32_t)row) / 1000;
      if (u.skillInUse && SkillInUseRecord(&u)) AddLevelEffects(named, kWeaponTable, SkillInUseBlock(&u));
    }
  }
  FreeDataTable(kTableWeaponBase);
  return true;
}

// Reads gSkillTable and gUnitTypes as they stand, so both must be loaded first. Unit types are
// copied into a scratch Unit so that their attacks take the same path as those of weapons.
void TableNamedEffects(std::vector<NamedFile>& named) {
  for (int32_t i = 0; i < gSkillTable.count; ++i) {
    const int32_t* w = gSkillTable.At(i)->word;
    // This one value of the field is not an effect code, so it is kept out of the list.
    if (w[kSkillUser] != kSkillUserKeywordBase) AddEffect(named, "SKILL.CSV", w[kSkillUser]);
    for (int level = 0; level < kSkillLevelCount; ++level)
      AddLevelEffects(named, "SKILL.CSV", w + kSkillLevels + level * kSkillLevelWords);
  }
  // The unit's own following effect and its plain attack's.
  static Unit u;
  for (int32_t i = 0; i < gUnitTypes.count; ++i) {
    const int32_t* w = gUnitTypes.At(i)->word;
    AddEffect(named, "TYPE.CSV", w[kTypeUnitWords] % 10000);
    u = {};
    u.targetShape = w[kTypeTargetShape];
    u.typeWord76 = w[kTypeAttackWords + 3];
    u.projectile = w[kTypeAttackWords + 4];
    u.typeWord78 = w[kTypeAttackWords + 5];
    AddAttack(named, "TYPE.CSV", u);
  }
}

bool EffectModelHolds(int32_t code) {
  static LayerMeshModel model = {};
  // -1 means not tried yet, then 0 or 1. A failed load is remembered, so from then on every code
  // is reported as not held.
  static int loaded = -1;
  if (loaded < 0) {
    std::string agb, gad;
    LayerMeshHeader header;
    // The order matters: the model is built from the parsed header before the second file's data
    // is read into it, and the chain stops at the first step that fails.
    loaded = LoadModelFile("EFFECT\\EFFECT.agb", agb) && LoadModelFile("EFFECT\\EFFECT.gad", gad) &&
             ParseLayerMeshHeader(&header, (const uint8_t*)agb.data(), (uint32_t)agb.size()) &&
             BuildLayerMeshModel(&model, &header) &&
             ParseLayerMeshGad(&model, (const uint8_t*)gad.data(), (uint32_t)gad.size());
  }
  const LayerMeshEntry* entry = loaded ? LayerMeshEntryAt(&model, EffectCodeGroup(code), EffectCodeNumber(code)) : nullptr;
  // A null entry ends the loop at once, so a failed load and an unknown code both come out as
  // false.
  for (int32_t i = 0; entry && i < entry->layerCount; ++i)
    if (entry->layers[i].sprite.used) return true;
  return false;
}
