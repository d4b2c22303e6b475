/*
 * Checks that looping unit sounds are restarted on fresh channels, then silenced by a new action
 * or by stopping them together. The unit's loopChannel links these calls: nonzero marks a sound to
 * restart, and it is replaced by the channel newly taken from gBattleSeChannel.
 */
#include <gtest/gtest.h>

#include "../sound/sound_fixtures.h"
#include "base/system_config.h"
#include "battle/unit_action.h"
#include "battle/unit_loop_sound.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "unit_fixture.h"

namespace {

using UnitLoopSounds = UnitFixture;

TEST_F(UnitLoopSounds, MovingUnitsGetTheirLoopingSoundBackAfterActivation) {
  gSystemConfig = kSystemConfigDefaults;
  gBattleSeChannel = 6;
  soundtest::ManualSound sound;
  // The name matches the loop sound in the fighter's type row, which is how the restarted unit
  // finds it.
  soundtest::TestArchive archive(&gSoundArchive, {{"SE_LOOP.ogg", soundtest::ToneOgg(0.3, 22050, 1, 440)}});
  MakeMap(4, 4);
  Unit* standing = MakeUnit(kFighterRow, 0, 0);
  Unit* moving = MakeUnit(kFighterRow, 1, 0);
  Unit* gone = MakeUnit(kFighterRow, 2, 0);
  // No move action is set: the nonzero channel alone marks this unit as needing its sound.
  moving->loopChannel = 9;  // the channel it had before the window went inactive
  gone->loopChannel = 10;
  gone->index = 0;  // a free slot's words mean nothing

  RestartUnitLoopSe();
  EXPECT_EQ(standing->loopChannel, 0);
  EXPECT_EQ(moving->loopChannel, 6) << "the new channel of the ring is stored";
  EXPECT_EQ(gBattleSeChannel, 7) << "only one sound was started";
  sound.Mix(1.0);  // past the 0.3 s sound: it loops
  SleepMs(30);
  EXPECT_EQ(SoundChannelIsPlaying(6), 1);

  ASSERT_TRUE(UnitSetAction(moving, kUnitActionStand, nullptr));
  EXPECT_EQ(moving->loopChannel, 0);
  EXPECT_EQ(SoundChannelIsPlaying(6), 0) << "a new action stops the looping sound";

  // The number only has to be nonzero; the restart replaces it with the channel it really uses.
  moving->loopChannel = 1;
  RestartUnitLoopSe();
  const int channel = moving->loopChannel;
  ASSERT_NE(channel, 0);
  EXPECT_EQ(SoundChannelIsPlaying(channel), 1);
  UnitLoopSoundsStop();
  EXPECT_EQ(SoundChannelIsPlaying(channel), 0);
  EXPECT_EQ(moving->loopChannel, 0);
  EXPECT_EQ(gone->loopChannel, 0);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
