/*
 * Converts the configured settings into channel volumes and pushes them to the channels by their
 * range in the channel plan. The volumes are computed at each call, so a changed setting or
 * gBgmVolumePercent reaches the channels only when SoundVolumeApply runs or a caller passes the
 * new value on.
 */
#include "sound/sound_volume.h"

#include "base/system_config.h"
#include "sound/sound_channel.h"

uint32_t gBgmVolumePercent = 100;

uint32_t SoundSettingVolume(uint32_t setting) {
  // Zero only for setting 0, since 1 already gives 6; setting 1 becomes 7019 and 155 becomes
  // 10000.
  if (setting * 1000 / 155 == 0) return 0;
  return 7000 + setting * 3000 / 155;
}

uint32_t SoundBgmSettingVolume(uint32_t setting, uint32_t percent) {
  const uint32_t p = percent * setting;
  if (p == 0) return 0;
  // 30 is 3000 / 100 for the percentage: setting 155 at 50 gives 7750 * 30 / 155 = 1500, so 8500.
  return (uint32_t)(7000 + p * 30.0 / 155);
}

uint32_t SoundBgmVolume() { return SoundBgmSettingVolume(gSystemConfig.bgmVolume, gBgmVolumePercent); }
uint32_t SoundVoiceVolume() { return SoundSettingVolume(gSystemConfig.voiceVolume); }
uint32_t SoundBattleVoiceVolume() { return SoundSettingVolume(gSystemConfig.battleVoiceVolume); }
uint32_t SoundBattleSeVolume() { return SoundSettingVolume(gSystemConfig.battleSeVolume); }
uint32_t SoundSeVolumeGet() { return SoundSettingVolume(gSystemConfig.seVolume); }

void SoundVolumeApply() {
  for (int c = 0; c < kSoundChannelCount; ++c) {
    uint32_t volume;
    if (c < kSePairFirst) {
      volume = SoundBgmVolume();
    } else if (c >= kVoiceChannelFirst && c < kBattleSeFirst) {
      volume = SoundVoiceVolume();
    } else if (c >= kBattleSeFirst && c <= kBattleSeLast) {
      volume = SoundBattleSeVolume();
    } else if (c >= kBattleVoiceFirst && c <= kBattleVoiceLast) {
      volume = SoundBattleVoiceVolume();
    } else {
      volume = SoundSeVolumeGet();  // the effects pair and the script effects
    }
    SoundChannelSetVolume(c, volume);
  }
}

void SoundMuteAll() {
  for (int c = 0; c < kSoundChannelCount; ++c) {
    // Music is silenced but not stopped, so SoundVolumeApply can make it heard again; the stopped
    // channels need a new play.
    if (c < kSePairFirst)
      SoundChannelSetVolume(c, 0);
    else
      SoundChannelStop(c);
  }
}
