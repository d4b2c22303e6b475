// The music command's volume share: recorded for the music to come and kept when not given.
#include "scenario/sound_commands.h"
#include "scene_command_fixture.h"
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

}  // namespace
}  // namespace commandtest
