#include "scenario/config_settings.h"

#include "base/system_config.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"

namespace {

// The system voice kinds of the samples: the voice test and the battle voice test.
constexpr int kVoiceTestKind = 1;
constexpr int kBattleVoiceTestKind = 2;

void SetChannels(int first, int last, uint32_t volume) {
  for (int c = first; c <= last; ++c) SoundChannelSetVolume(c, volume);
}

// Stops the channel two places behind a ring's next one, where the sample before this one plays,
// so quick slides do not pile samples up.
void StopPreviousSample(int next, int first, int last) {
  int c = next - 2;
  if (c < first) c += last - first + 1;
  SoundChannelStop(c);
}

}  // namespace

int32_t ConfigSliderValue(int32_t slider) {
  const SystemConfig& c = gSystemConfig;
  switch (slider) {
    case kSliderBgm: return (int32_t)c.bgmVolume;
    case kSliderVoice: return (int32_t)c.voiceVolume;
    case kSliderSe: return (int32_t)c.seVolume;
    case kSliderTextSpeed: return (100 - (int32_t)c.textSpeed) * kSliderMax / 100;
    case kSliderBattleVoice: return (int32_t)c.battleVoiceVolume;
    case kSliderBattleSe: return (int32_t)c.battleSeVolume;
    default: return 0;
  }
}

void ConfigApply(int32_t slider, int32_t value) {
  SystemConfig& c = gSystemConfig;
  const uint32_t v = (uint32_t)value;
  switch (slider) {
    case kSliderBgm:
      c.bgmVolume = v;
      SetChannels(kBgmChannelFirst, kBgmChannelFirst + 1, SoundBgmVolume());
      break;
    case kSliderVoice:
      c.voiceVolume = v;
      SetChannels(kVoiceChannelFirst, kVoiceChannelFirst + 1, SoundVoiceVolume());
      break;
    case kSliderSe:
      // Script effects already playing keep their volume; the next ones take the new setting.
      c.seVolume = v;
      SetChannels(kSePairFirst, kSePairFirst + 1, SoundSeVolumeGet());
      break;
    case kSliderTextSpeed:
      c.textSpeed = (uint32_t)((kSliderMax - value) * 100 / kSliderMax);
      break;
    case kSliderBattleVoice:
      c.battleVoiceVolume = v;
      SetChannels(kBattleVoiceFirst, kBattleVoiceLast, SoundBattleVoiceVolume());
      break;
    case kSliderBattleSe:
      c.battleSeVolume = v;
      SetChannels(kBattleSeFirst, kBattleSeLast, SoundBattleSeVolume());
      break;
    default:
      break;
  }
}

void ConfigSample(int32_t slider) {
  switch (slider) {
    case kSliderVoice:
      SoundSystemVoicePlay(kVoiceTestKind);
      break;
    case kSliderSe:
      SoundDecisionPlay();
      break;
    case kSliderBattleVoice:
      SoundBattleVoicePlay(SoundSystemVoiceName(kBattleVoiceTestKind));
      StopPreviousSample(gBattleVoiceChannel, kBattleVoiceFirst, kBattleVoiceLast);
      break;
    case kSliderBattleSe:
      SoundBattleSePlay("SE_105", nullptr);
      StopPreviousSample(gBattleSeChannel, kBattleSeFirst, kBattleSeLast);
      break;
    default:
      break;
  }
}
