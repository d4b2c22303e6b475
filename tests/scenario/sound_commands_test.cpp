// The music command: the music it starts once and keeps, and its volume share, recorded for the
// music to come, kept when not given, and set on the music playing at once.
#include "scenario/sound_commands.h"
#include "scene_command_fixture.h"
#include "base/system_config.h"
#include "sound/sound_channel.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"

namespace commandtest {
namespace {

TEST_F(SceneCommandTest, PlayBgmTakesTheVolumeShareOnlyWhenGiven) {
  const uint32_t saved = gBgmVolumePercent;
  const char* p = "[QK_MAIN][V50];";
  EXPECT_EQ(PlayBgmCommand(*scene_, p), 1);
  EXPECT_STREQ(p, ";") << "the keyed argument is stepped over";
  EXPECT_EQ(gBgmVolumePercent, 50u);
  p = "[QK_MAIN];";
  PlayBgmCommand(*scene_, p);
  EXPECT_EQ(gBgmVolumePercent, 50u);
  gBgmVolumePercent = saved;
}

TEST_F(SceneCommandTest, PlayBgmStartsItsMusicOnceAndSetsTheShareOfTheMusicPlaying) {
  soundtest::ManualSound sound;
  const std::string longName(24, 'M');
  soundtest::TestArchive music{&gSoundArchive, {{"QK_MAIN.ogg", soundtest::ToneOgg(3, 22050, 1, 440)},
                                                {longName + ".ogg", soundtest::ToneOgg(3, 22050, 1, 660)},
                                                {longName.substr(0, 23) + ".ogg", soundtest::ToneOgg(3, 22050, 1, 880)}}};
  gBgmName[0] = 0;
  gBgmChannel = 0;
  gBgmVolumePercent = 100;
  EXPECT_EQ(Run(PlayBgmCommand, "[QK_MAIN]"), 1);
  EXPECT_STREQ(gBgmName, "QK_MAIN");
  EXPECT_EQ(gBgmChannel, 1);
  EXPECT_EQ(SoundChannelIsPlaying(1), 1);

  // The same music in another case with a share: not started again, only made quieter (started at
  // full volume here, as no fade-in may run on meanwhile).
  SoundBgmStop(1);
  ASSERT_EQ(SoundBgmPlay("QK_MAIN", 1, 1), 1);
  ASSERT_EQ(gBgmChannel, 0);
  EXPECT_EQ(gSoundChannels[0].volume, SoundBgmSettingVolume(gSystemConfig.bgmVolume, 100));
  EXPECT_EQ(Run(PlayBgmCommand, "[qk_main][V50]"), 1);
  EXPECT_EQ(gBgmChannel, 0);
  EXPECT_EQ(SoundChannelIsPlaying(0), 1);
  EXPECT_EQ(gSoundChannels[0].volume, SoundBgmSettingVolume(gSystemConfig.bgmVolume, 50));

  // A name longer than the music's name holds is refused, never cut to another music's; what
  // plays goes on.
  for (int call = 0; call < 2; ++call) EXPECT_EQ(Run(PlayBgmCommand, "[" + longName + "]"), 1);
  EXPECT_STREQ(gBgmName, "QK_MAIN");
  EXPECT_EQ(gBgmChannel, 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 2u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "SoundBgmPlay");
  MessageBoxRecorderClear();
  SoundBgmStop(1);
  gBgmChannel = 0;
  gBgmVolumePercent = 100;
}

}  // namespace
}  // namespace commandtest
