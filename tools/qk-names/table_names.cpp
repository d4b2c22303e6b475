/*
 * Collects the sound files that the three battle tables mention, as records of table, folder and
 * file name. The tables are loaded before anything is read from them, and a failed load returns an
 * error with nothing added. Units, skills and voices are then walked in that order, and a name
 * used by several rows is added once for each mention.
 */
#include "battle/skill_table.h"
#include "battle/unit.h"
#include "battle/unit_type_table.h"
#include "battle/voice_table.h"
#include "named_file.h"
#include "sound/sound_read.h"

namespace {

// The null test has to come first, since the other two read the first character.
bool NoSound(const char* name) { return !name || !*name || name[0] == '-'; }

// A unit keeps its sound names in fields of a fixed size: a longer name is looked up cut short.
void AddSound(std::vector<NamedFile>& named, const char* where, const char* name, size_t keep = std::string::npos) {
  // With keep at 15, a name of 20 characters gives its first 15 and then ".ogg".
  if (!NoSound(name)) named.push_back({where, "SOUND", std::string(name).substr(0, keep) + ".ogg"});
}

}  // namespace

bool TableNamedFiles(std::vector<NamedFile>& named, std::string& error) {
  if (!TypeDataLoad() || !SkillDataLoad() || !VoiceDataLoad()) {
    error = "the battle tables TYPE.CSV, SKILL.CSV and VOICE.CSV cannot be read";
    return false;
  }
  for (int32_t i = 0; i < gUnitTypes.count; ++i)
  {
    const UnitType* type = gUnitTypes.At(i);
    // One byte of the field holds the closing zero, hence the minus one.
    AddSound(named, "TYPE.CSV", UnitTypeText(type, kTypeAttackSound), kUnitSoundBytes - 1);
    AddSound(named, "TYPE.CSV", UnitTypeText(type, kTypeHitSound), kUnitSoundBytes - 1);
    AddSound(named, "TYPE.CSV", UnitTypeText(type, kTypeLoopSound), kUnitLoopSoundBytes - 1);
  }
  for (int32_t i = 0; i < gSkillTable.count; ++i) {
    const SkillData* skill = gSkillTable.At(i);
    AddSound(named, "SKILL.CSV", SkillText(skill, kSkillText13));
    // The levels lie one after another, kSkillLevelWords columns apart, and word picks the column
    // inside a level.
    for (int level = 0; level < kSkillLevelCount; ++level)
      for (int word : {kLevelStartSound, kLevelHitSound})
        AddSound(named, "SKILL.CSV", SkillText(skill, kSkillLevels + level * kSkillLevelWords + word));
  }
  for (int32_t i = 0; i < gVoiceTable.count; ++i)
    for (int slot = 0; slot < kVoiceSlotCount; ++slot) {
      const char* voice = VoiceSlotName(gVoiceTable.At(i), slot);
      // The folder is worked out from the voice's name, so an empty slot is skipped before that.
      if (!NoSound(voice)) named.push_back({"VOICE.CSV", "VOICE", SoundVoiceFolder(voice) + std::string(voice) + ".ogg"});
    }
  return true;
}
