/*
 * Checks the play calls by what they leave behind: the channel taken, the ring position, the
 * volume set and the message box of a failure. The first tests try the volume and name functions
 * alone and need no device. The SoundPlay tests start from reset globals, and all but one then
 * open a hand-mixed device before the archives whose tones they play. Output moves only on Mix, so
 * in a test that doesn't mix, a channel goes idle by a fade or a stop, not by reaching its end.
 */
#include "sound/sound_play.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/system_config.h"
#include "platform/clock.h"
#include "platform/crt_rand.h"
#include "platform/message_box.h"
#include "sound/sound_channel.h"
#include "sound/sound_read.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"
#include "sound_fixtures.h"

namespace {

using soundtest::ManualSound;
using soundtest::TestArchive;
using soundtest::ToneOgg;

// Puts back the globals that the play calls read and advance; the fixed channel numbers in the
// tests rest on these values. Music and voice hold the channel last used, so their first plays
// land on 1 and 5. The other three hold the channel to use next, so theirs land on 6, 16 and 26.
void ResetPlan() {
  gSystemConfig = kSystemConfigDefaults;
  gBgmVolumePercent = 100;
  gBgmName[0] = 0;
  gBgmChannel = 0;
  gVoiceChannel = 4;
  gBattleSeChannel = 6;
  gBattleVoiceChannel = 16;
  gScriptSeChannel = 26;
}

// Polls until the channel stops, or gives false after ms milliseconds of real time. The callers
// don't mix while waiting, so a fade has to finish on the channel's own thread. The unsigned
// difference stays right when the clock wraps.
bool WaitUntilIdle(int channel, uint32_t ms) {
  const uint32_t start = ClockMs();
  while (SoundChannelIsPlaying(channel)) {
    if (ClockMs() - start > ms) return false;
    SleepMs(5);
  }
  return true;
}

TEST(SoundVolume, SettingsMapToChannelVolumes) {
  struct Case {
    uint32_t setting;
    uint32_t volume;
  };
  // The results fit 7000 + setting * 3000 / 155 in whole numbers: 93 gives 7000 + 1800 = 8800.
  // Setting 0 is a case of its own and gives 0, not 7000.
  for (const Case c : {Case{0, 0}, Case{1, 7019}, Case{93, 8800}, Case{124, 9400}, Case{155, 10000}})
    EXPECT_EQ(SoundSettingVolume(c.setting), c.volume) << c.setting;
  struct Music {
    uint32_t setting, percent, volume;
  };
  // The percentage scales only the part above 7000: setting 155 at 50 % gives 7000 + 1500 = 8500,
  // and 1 at 1 % leaves just the 7000. A zero on either side gives silence.
  for (const Music m : {Music{108, 100, 9090}, Music{155, 100, 10000}, Music{155, 50, 8500}, Music{1, 1, 7000},
                        Music{0, 100, 0}, Music{108, 0, 0}})
    EXPECT_EQ(SoundBgmSettingVolume(m.setting, m.percent), m.volume) << m.setting << " x " << m.percent;
}

TEST(SoundRead, VoiceFolderFromTheFirstSpeakerGroupInTheName) {
  struct Case {
    const char* name;
    const char* folder;
  };
  // A group is an underscore, a speaker's three-letter code and three digits. The folder ends in a
  // backslash because it goes straight in front of the file name in the archive's entry names.
  for (const Case c : {
           Case{"QK_ARI001", "ARI\\"},
           Case{"qk_bel012_b", "BEL\\"},    // lower-case letters match their code too
           Case{"X_LUN999", "LUN\\"},
           Case{"QK_Ari001", ""},          // mixed case is no code
           Case{"QK_ZZZ001_BEL002", "BEL\\"},  // a group that is no speaker is passed over
           Case{"QK_ARI001_BEL002", "ARI\\"},  // the first speaker's group chooses
           Case{"QK_ARI01", ""},           // two digits are no group
           Case{"ARI001", ""},             // no underscore
           Case{"plain", ""},
           Case{"", ""},
       })
    EXPECT_STREQ(SoundVoiceFolder(c.name), c.folder) << c.name;
}

TEST(SoundRead, TheScenariosSpeakersReplaceTheDefaults) {
  // A code is three letters plus the terminator. The mixed-case "Ria" has to match RIA in a name
  // and give an upper-case folder.
  const char mine[2][4] = {"Ria", "TOM"};
  SoundSetSpeakers(mine, 2);
  EXPECT_STREQ(SoundVoiceFolder("QK_RIA001"), "RIA\\");
  EXPECT_STREQ(SoundVoiceFolder("qk_tom002"), "TOM\\");
  EXPECT_STREQ(SoundVoiceFolder("QK_ARI001"), "");  // a default speaker no longer
  // The speaker list is global, so the defaults go back in; the voice tests further down need ARI
  // to be a speaker.
  const char defaults[12][4] = {"ARI", "BEL", "CAS", "DAN", "ELN", "FIO", "GRE", "HAL", "IRI", "JOE", "KAI", "LUN"};
  SoundSetSpeakers(defaults, 12);
  EXPECT_STREQ(SoundVoiceFolder("X_LUN999"), "LUN\\");
}

TEST(SystemVoice, TenOfAKindUseTheTenTakesOnceEach) {
  // A fixed seed makes the order of the takes repeatable. Ten distinct names from ten calls mean
  // that no take came twice, and the loop then pins them to the endings 0 to 9.
  CrtSrand(12345);
  std::set<std::string> names;
  for (int i = 0; i < 10; ++i) names.insert(SoundSystemVoiceName(0));
  EXPECT_EQ(names.size(), 10u);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(names.count("#System_Title_0" + std::to_string(d)), 1u) << d;

  // Twenty characters of fixed text and one digit for the take make 21. Kind 11 still has a name;
  // 12 is past the last and gives null.
  const std::string test1 = SoundSystemVoiceName(2);
  EXPECT_EQ(test1.substr(0, 20), "#System_Voice_Test_1");
  EXPECT_EQ(test1.size(), 21u);
  EXPECT_EQ(std::string(SoundSystemVoiceName(11)).substr(0, 22), "#System_Title_Config_0");
  EXPECT_EQ(SoundSystemVoiceName(12), nullptr);
}

// Resets before and after each test, because the settings and ring positions are globals that
// outlive it.
class SoundPlay : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlan(); }
  void TearDown() override { ResetPlan(); }
};

TEST_F(SoundPlay, WithoutADeviceEveryCallIsSilentAndShowsNoBox) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MessageBoxRecorderBegin(0);
  DxSoundInit(0);  // reports the missing device once
  // Drops the box of the failed start, so that the empty list checked below speaks for the play
  // calls alone.
  MessageBoxRecorderClear();
  // Has to be -1 still at the end: without a device no channel number is written back.
  int channel = -1;
  EXPECT_EQ(SoundBgmPlay("QK_MAIN", 1, 0), 1);
  EXPECT_STREQ(gBgmName, "QK_MAIN");  // still known, for the save
  EXPECT_EQ(SoundVoicePlay("QK_ARI001", 1), 1);
  // Null gives 1 here, though it fails with a device and an audible setting: the missing device
  // outranks the bad name.
  EXPECT_EQ(SoundVoicePlay(nullptr, 0), 1);
  EXPECT_EQ(SoundSystemVoicePlay(0), 1);
  EXPECT_EQ(SoundBattleVoicePlay("QK_BEL001"), 1);
  EXPECT_EQ(SoundBattleSePlay("SE_001", &channel), 1);
  EXPECT_EQ(SoundScriptSePlay("SE_002"), 1);
  EXPECT_EQ(SoundSystemSeLoad(), 1);
  SoundDecisionPlay();
  SoundFocusPlay();
  SoundChangePlay();
  SoundCancelPlay();
  SoundMenuPlay();
  SoundVolumeApply();
  SoundMuteAll();
  SoundBgmStop(0);
  SoundVoiceStop();
  SoundScriptSeStop();
  SoundBattleSeStopAll();
  SoundEffectFadeOut();
  SoundChannelFadeOutAll();
  SoundSystemSeRelease();
  EXPECT_TRUE(MessageBoxRecorded().empty());
  MessageBoxRecorderEnd();
  EXPECT_EQ(channel, -1);
  DxSoundRelease();
}

// Sounds in the archives: short and long effects, music, voices at the top and in a speaker folder.
struct Archives {
  // Each member puts its own file into one of the game's global archives and closes it when the
  // test ends. The lengths matter: SHORT has to run out within a 5 s mix, and PLAIN's 3 s decide
  // the fade step checked below.
  TestArchive sound{&gSoundArchive, {{"A.ogg", ToneOgg(3, 22050, 2, 440)},
                                     {"B.ogg", ToneOgg(3, 22050, 2, 660)},
                                     {"SHORT.ogg", ToneOgg(0.3, 22050, 1, 880)}}};
  TestArchive voice{&gVoiceArchive, {{"ARI\\QK_ARI001.ogg", ToneOgg(3.2, 22050, 1, 300)},
                                     {"PLAIN.ogg", ToneOgg(3, 22050, 1, 500)}}};
};

TEST_F(SoundPlay, MusicCrossFadesOverChannelsZeroAndOne) {
  ManualSound sound;
  Archives archives;
  // The position starts at 0, so the first music takes channel 1 and the next one takes 0 while 1
  // fades.
  ASSERT_EQ(SoundBgmPlay("A", 1, 0), 1);
  EXPECT_EQ(gBgmChannel, 1);
  EXPECT_STREQ(gBgmName, "A");
  EXPECT_EQ(SoundChannelIsPlaying(1), 1);
  ASSERT_EQ(SoundBgmPlay("a", 1, 0), 1);  // the same music in another case: untouched
  EXPECT_EQ(gBgmChannel, 1);
  ASSERT_EQ(SoundBgmPlay("B", 1, 0), 1);
  EXPECT_EQ(gBgmChannel, 0);
  EXPECT_EQ(SoundChannelIsPlaying(0), 1);
  EXPECT_TRUE(WaitUntilIdle(1, 3000)) << "the old music fades out";
  // The fade belongs to the old channel; the new music has to outlive it.
  EXPECT_EQ(SoundChannelIsPlaying(0), 1);
  ASSERT_EQ(SoundBgmPlay("", 1, 0), 1);  // music off
  EXPECT_STREQ(gBgmName, "");
  EXPECT_EQ(gBgmChannel, 0);
  EXPECT_TRUE(WaitUntilIdle(0, 3000));
}

TEST_F(SoundPlay, ScriptEffectsGoRoundTheirRing) {
  ManualSound sound;
  Archives archives;
  // Nothing is mixed, so even these 0.3 s effects stay playing and all ten channels of the ring
  // are busy at once. The eleventh call doesn't wait for a free one.
  for (int i = 0; i < 11; ++i) ASSERT_EQ(SoundScriptSePlay("SHORT"), 1);
  for (int c = 26; c <= 35; ++c) EXPECT_EQ(SoundChannelIsPlaying(c), 1) << c;
  EXPECT_EQ(gScriptSeChannel, 27);  // 26 was taken again by the eleventh
  // A leading dash or a null asks for no effect: the call succeeds and the ring stays where it
  // was.
  for (const char* none : {"", "-", "-SE_001"}) EXPECT_EQ(SoundScriptSePlay(none), 1);
  EXPECT_EQ(SoundScriptSePlay(nullptr), 1);
  EXPECT_EQ(gScriptSeChannel, 27);

  MessageBoxRecorderBegin(0);
  // A name missing from the archive fails with one box, and the ring doesn't move on, so a failure
  // uses up no channel.
  EXPECT_EQ(SoundScriptSePlay("NOPE"), 0);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "SoundScriptSePlay");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "再生できませんでした。\nNOPE");
  MessageBoxRecorderEnd();
  EXPECT_EQ(gScriptSeChannel, 27);
}

TEST_F(SoundPlay, BattleEffectWithAChannelLoopsUntilStopped) {
  ManualSound sound;
  Archives archives;
  int channel = -1;
  // Passing a place for the channel number makes the effect loop; null plays it once. Both draw on
  // the same ring, first 6 and then 7, which leaves it at 8.
  ASSERT_EQ(SoundBattleSePlay("SHORT", &channel), 1);
  EXPECT_EQ(channel, 6);
  ASSERT_EQ(SoundBattleSePlay("SHORT", nullptr), 1);
  EXPECT_EQ(gBattleSeChannel, 8);
  // Runs as twenty quarter-second steps with a wait for the channel threads after each, so the
  // loop is refilled and the end of the single play is noticed before the checks.
  sound.Mix(5.0);  // well past the 0.3 s effect and the ring's length
  EXPECT_EQ(SoundChannelIsPlaying(6), 1);
  EXPECT_EQ(SoundChannelIsPlaying(7), 0);
  SoundBattleSeStopAll();
  EXPECT_EQ(SoundChannelIsPlaying(6), 0);
}

TEST_F(SoundPlay, BattleVoiceIsDroppedWhileTheRingsNextChannelStillPlays) {
  ManualSound sound;
  Archives archives;
  // Ten voices fill 16 to 25 and bring the ring back to 16, which is still busy because nothing is
  // mixed. Unlike a script effect, a battle voice doesn't take over a busy channel, yet the call
  // still returns 1.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(SoundBattleVoicePlay("PLAIN"), 1);
  for (int c = 16; c <= 25; ++c) EXPECT_EQ(SoundChannelIsPlaying(c), 1) << c;
  EXPECT_EQ(gBattleVoiceChannel, 16);
  EXPECT_EQ(SoundBattleVoicePlay("QK_ARI001"), 1);  // dropped, not queued
  EXPECT_EQ(gBattleVoiceChannel, 16);
}

TEST_F(SoundPlay, VoicesAlternateAndComeFromTheirSpeakersFolder) {
  ManualSound sound;
  Archives archives;
  ASSERT_EQ(SoundVoicePlay("QK_ARI001", 0), 1);
  EXPECT_EQ(gVoiceChannel, 5);
  // The fade step comes from the sound's own length: 9400 less the floor of 7000 is 2400, spread
  // over 3 * 40 = 120 ticks, so 20 a tick.
  ASSERT_EQ(SoundVoicePlay("PLAIN", 1), 1);  // from the top level, fading over its own length
  EXPECT_EQ(gVoiceChannel, 4);
  // Voice setting 124 is 9400: 2400 units over 3 s at 40 ticks a second.
  EXPECT_EQ(gSoundChannels[4].fadeStep, 20u);
  MessageBoxRecorderBegin(0);
  EXPECT_EQ(SoundVoicePlay("ARI001", 0), 0);  // no group: looked for at the top, not found
  EXPECT_EQ(SoundVoicePlay(nullptr, 0), 0);
  EXPECT_EQ(MessageBoxRecorded().size(), 2u);
  MessageBoxRecorderEnd();
  // The silent setting outranks the null name, which failed just above.
  gSystemConfig.voiceVolume = 0;
  EXPECT_EQ(SoundVoicePlay(nullptr, 0), 1);  // silent setting: nothing to play, no failure
}

TEST_F(SoundPlay, VolumesFollowTheSettingsAndDeactivationMutes) {
  ManualSound sound;
  Archives archives;
  int loop;
  // The five plays take channels 1, 5, 6, 16 and 26, one for each kind of sound, so the effect of
  // each setting below shows on a channel of its own.
  ASSERT_EQ(SoundBgmPlay("A", 1, 1), 1);  // at once, on channel 1
  ASSERT_EQ(SoundVoicePlay("PLAIN", 0), 1);
  ASSERT_EQ(SoundBattleSePlay("SHORT", &loop), 1);
  ASSERT_EQ(SoundBattleVoicePlay("PLAIN"), 1);
  ASSERT_EQ(SoundScriptSePlay("A"), 1);
  gSystemConfig.bgmVolume = 155;
  gBgmVolumePercent = 50;
  gSystemConfig.voiceVolume = 1;
  gSystemConfig.battleSeVolume = 155;
  gSystemConfig.battleVoiceVolume = 0;
  gSystemConfig.seVolume = 31;
  // Carries the new settings to channels that are already playing. Music gets 7000 + 3000 * 50 /
  // 100 = 8500, the script effect 7000 + 31 * 3000 / 155 = 7600.
  SoundVolumeApply();
  EXPECT_EQ(gSoundChannels[1].volume, 8500u);
  EXPECT_EQ(gSoundChannels[5].volume, 7019u);
  EXPECT_EQ(gSoundChannels[6].volume, 10000u);
  EXPECT_EQ(gSoundChannels[16].volume, 0u);
  EXPECT_EQ(gSoundChannels[26].volume, 7600u);
  EXPECT_EQ(SoundSeVolumeGet(), 7600u);

  SoundMuteAll();
  EXPECT_EQ(gSoundChannels[1].volume, 0u);
  EXPECT_EQ(SoundChannelIsPlaying(1), 1);  // music is kept, silent
  // The other kinds are stopped outright instead of silenced, the looping effect on 6 included.
  for (int c : {5, 6, 16, 26}) EXPECT_EQ(SoundChannelIsPlaying(c), 0) << c;
}

}  // namespace
