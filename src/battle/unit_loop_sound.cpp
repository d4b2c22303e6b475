/*
 * Keeps each unit's loopChannel in step with the battle effect channels when they are stopped
 * together or their loops start again.
 */
#include "battle/unit_loop_sound.h"

#include "battle/move_range.h"
#include "battle/unit.h"
#include "sound/sound_play.h"

void UnitLoopSoundsStop() {
  SoundBattleSeStopAll();
  for (int32_t i = 0; i < gUnits.count; i++) gUnits.data[i].loopChannel = 0;
}

void RestartUnitLoopSe() {
  for (int32_t slot = 0; slot < gUnits.count; slot++) {
    Unit* unit = UnitInUse(slot);
    if (!unit || !unit->loopChannel) continue;
    // Stays 0, meaning no loop, if no channel is reported.
    int channel = 0;
    SoundBattleSePlay(unit->loopSound, &channel);
    unit->loopChannel = channel;
  }
}
