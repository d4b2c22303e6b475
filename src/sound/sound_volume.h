// The channel plan and the volumes it plays at.
//
//   0, 1    music, alternating, at the BGM setting x gBgmVolumePercent
//   2, 3    the effects pair: nothing plays on them; set, stopped and faded with the others (SE)
//   4, 5    voice, alternating, at the voice setting
//   6..15   battle effects, a ring, at the battle SE setting
//   16..25  battle voices, a ring, at the battle voice setting
//   26..35  script effects, a ring, at the SE setting
//
// Settings run 0..155: 0 is silence and 1..155 run from -30 dB (7000) to full (10000).
#pragma once
#include <cstdint>

enum SoundChannelPlan : int {
  kBgmChannelFirst = 0,
  kSePairFirst = 2,
  kVoiceChannelFirst = 4,
  kBattleSeFirst = 6,
  kBattleSeLast = 15,
  kBattleVoiceFirst = 16,
  kBattleVoiceLast = 25,
  kScriptSeFirst = 26,
  kScriptSeLast = 35,
};

// The script's share of the music volume, 0..100.
extern uint32_t gBgmVolumePercent;

// A setting 0..155 as a channel volume 0..10000 (effects, voices, battle sounds).
uint32_t SoundSettingVolume(uint32_t setting);
// The music's volume for a setting and a percentage.
uint32_t SoundBgmSettingVolume(uint32_t setting, uint32_t percent);

// The volumes of the settings in force.
uint32_t SoundBgmVolume();
uint32_t SoundVoiceVolume();
uint32_t SoundBattleVoiceVolume();
uint32_t SoundBattleSeVolume();
uint32_t SoundSeVolumeGet();

// Sets every channel's volume from the settings (start-up, window activation, configuration).
void SoundVolumeApply();
// The window lost the activation: music to silence, every other channel stopped.
void SoundMuteAll();
