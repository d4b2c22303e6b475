#include <string>

#include "base/heap_block.h"
#include "battle/effect_instance.h"
#include "battle/sim_file.h"
#include "battle/skill_table.h"
#include "battle/unit_type_table.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "named_file.h"

namespace {

// The flight patterns that also start the effect after the flight's own (a twin, or the shards).
constexpr int32_t kPatternTwin = 23, kPatternShards = 28;

void AddEffect(std::vector<NamedFile>& named, const char* where, int32_t code) {
  if (EffectCodeGroup(code) && EffectCodeNumber(code)) named.push_back({where, kEffectModel, std::to_string(code)});
}

bool LoadModelFile(const char* name, std::string& bytes) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SimFileLoad(name, &data, &size)) return false;
  bytes.assign((const char*)data, size);
  FreeBuffer(data);
  return true;
}

}  // namespace

const char kEffectModel[] = "EFFECT\\EFFECT";

void TableNamedEffects(std::vector<NamedFile>& named) {
  for (int32_t i = 0; i < gSkillTable.count; ++i) {
    const int32_t* w = gSkillTable.At(i)->word;
    if (w[kSkillUser] != kSkillUserKeywordBase) AddEffect(named, "SKILL.CSV", w[kSkillUser]);
    for (int level = 0; level < kSkillLevelCount; ++level) {
      const int32_t* b = w + kSkillLevels + level * kSkillLevelWords;
      AddEffect(named, "SKILL.CSV", b[kLevelStartEffect] % 10000);
      AddEffect(named, "SKILL.CSV", b[kLevelFlight] % 10000);
      const int32_t pattern = b[kLevelFlight] / 100000 % 100;
      if (pattern == kPatternTwin || pattern == kPatternShards) AddEffect(named, "SKILL.CSV", b[kLevelFlight] % 10000 + 1);
      AddEffect(named, "SKILL.CSV", b[kLevelEffect]);
    }
  }
  // The unit's own following effect, its attack's start, projectile and hit effects.
  for (int32_t i = 0; i < gUnitTypes.count; ++i) {
    const int32_t* w = gUnitTypes.At(i)->word;
    for (int word : {int(kTypeUnitWords), kTypeAttackWords + 3, kTypeAttackWords + 4, kTypeAttackWords + 5})
      AddEffect(named, "TYPE.CSV", w[word] % 10000);
  }
}

bool EffectModelHolds(int32_t code) {
  static LayerMeshModel model = {};
  static int loaded = -1;
  if (loaded < 0) {
    std::string agb, gad;
    LayerMeshHeader header;
    loaded = LoadModelFile("EFFECT\\EFFECT.agb", agb) && LoadModelFile("EFFECT\\EFFECT.gad", gad) &&
             ParseLayerMeshHeader(&header, (const uint8_t*)agb.data(), (uint32_t)agb.size()) &&
             BuildLayerMeshModel(&model, &header) &&
             ParseLayerMeshGad(&model, (const uint8_t*)gad.data(), (uint32_t)gad.size());
  }
  const LayerMeshEntry* entry = loaded ? LayerMeshEntryAt(&model, EffectCodeGroup(code), EffectCodeNumber(code)) : nullptr;
  for (int32_t i = 0; entry && i < entry->layerCount; ++i)
    if (entry->layers[i].sprite.used) return true;
  return false;
}
