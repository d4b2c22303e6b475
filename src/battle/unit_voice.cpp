// What a unit says and sounds like as it enters an action state.
#include "battle/damage.h"
#include "battle/voice_table.h"
#include "sound/sound_play.h"

namespace {

// Voice slot of each action state 0..8; state 4 takes the skill's own slot.
constexpr int32_t kActionVoiceSlot[9] = {0, 0, 1, 2, -1, 3, 6, 4, 5};
constexpr int32_t kSkillVoiceSlots = 10;

}  // namespace

void UnitVoice(Unit* unit) {
  if (unit->side == kSideObject) {
    SoundBattleSePlay("SE_102", nullptr);
    return;
  }
  if (static_cast<uint32_t>(unit->action) > kUnitActionDown) return;
  const int32_t slot = unit->action == kUnitActionSkill ? kSkillVoiceSlots + unit->skillInUse % 1000
                                                         : kActionVoiceSlot[unit->action];
  const char* voice = VoiceSlotName(gVoiceTable.At(unit->unitClass), slot);
  if (voice && voice[0] && voice[0] != '-') SoundBattleVoicePlay(voice);
  switch (slot) {
    case 1:
      if (!unit->loopChannel && unit->loopSound[0]) {
        int channel = 0;
        SoundBattleSePlay(unit->loopSound, &channel);
        unit->loopChannel = channel;
      }
      break;
    case 4:
    case 5: SoundBattleSePlay("SE_110", nullptr); break;
    case 6: SoundBattleSePlay("SE_109", nullptr); break;
    default: break;
  }
}
