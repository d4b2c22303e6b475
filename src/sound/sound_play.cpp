/*
 * Turns sound names into loaded files and starts them on channels chosen by the kind of sound. A
 * play function first rules out the cases with nothing to do, then loads the file into a heap
 * block and hands it to SoundChannelPlay, which owns it once it succeeds; after a failure
 * PlayFailed frees the block and reports. Music and voices flip between two channels so that the
 * old sound can fade while the new one starts, whereas effects and battle voices walk round rings.
 * The channel variables are plain globals, so the calls belong on one thread.
 */
#include "sound/sound_play.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/heap_block.h"
#include "sound/dx_sound.h"
#include "sound/sound_channel.h"
#include "sound/sound_read.h"
#include "sound/sound_volume.h"

char gBgmName[24] = "";
int gBgmChannel = kBgmChannelFirst;
int gVoiceChannel = kVoiceChannelFirst;
int gBattleSeChannel = kBattleSeFirst;
int gBattleVoiceChannel = kBattleVoiceFirst;
int gScriptSeChannel = kScriptSeFirst;

namespace {

constexpr uint32_t kBgmFadeStep = 100;
constexpr uint32_t kVoiceCutStep = 800;
constexpr uint32_t kVoiceStopStep = 500;
constexpr uint32_t kEffectFadeStep = 100;

// Takes a block that the caller still owns. It may follow a failed SoundChannelPlay but not a
// successful one, after which the channel frees the data itself.
int PlayFailed(const char* function, const char* name, uint8_t** data) {
  FreeBuffer(*data);
  return ErrorMessage(function, "再生できませんでした。\n%s", name ? name : "");
}

// Steps by one and returns to first after last: in a ring from 10 to 13, 12 gives 13 and 13 gives
// 10.
int RingNext(int channel, int first, int last) { return channel >= last ? first : channel + 1; }

// An effect name that stands for no sound.
bool NoEffect(const char* name) { return !name || !*name || name[0] == '-'; }

// Plays an effect once or looping on the ring's next channel and moves the ring on.
int EffectPlay(const char* function, const char* name, int* ring, int first, int last, uint32_t volume, int* channel) {
  // The oldest effect is cut before the new file is read, so it ends even if the read fails. The
  // ring then stays on this channel for the next try.
  SoundChannelStop(*ring);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SoundRead(name, &data, &size)) return PlayFailed(function, name, &data);
  if (channel) *channel = *ring;
  // Asking for the channel number is what makes the effect loop, since the caller needs that
  // number to stop it.
  if (!SoundChannelPlay(data, size, *ring, volume, 0, channel != nullptr)) return PlayFailed(function, name, &data);
  *ring = RingNext(*ring, first, last);
  return 1;
}

}  // namespace

int SoundBgmPlay(const char* name, int loop, int immediate) {
  if (!name) name = "";
  uint8_t* data = nullptr;
  uint32_t size = 0;
  // A name the music's name cannot hold whole is refused: cut, it would never match again and the
  // music would restart at every call. The music playing goes on.
  if (std::strlen(name) >= sizeof gBgmName) return PlayFailed("SoundBgmPlay", name, &data);
  // Also ends a call with an empty name while no music is set.
  if (strcasecmp(name, gBgmName) == 0) return 1;
  std::snprintf(gBgmName, sizeof gBgmName, "%s", name);
  if (!gDirectSound) return 1;  // silent: the name is still kept for saving
  // Does nothing to a channel already fading. From volume 10000, step 100 takes 49 ticks to
  // silence, a little over a second.
  if (!SoundChannelFadeOut(gBgmChannel, kBgmFadeStep)) return PlayFailed("SoundBgmPlay", name, &data);
  if (!*name) return 1;
  // Flips between channels 0 and 1. If the other channel is still fading out older music,
  // SoundChannelPlay cuts that off.
  gBgmChannel ^= 1;
  if (!SoundRead(name, &data, &size)) return PlayFailed("SoundBgmPlay", name, &data);
  const int ok = immediate ? SoundChannelPlay(data, size, gBgmChannel, SoundBgmVolume(), 0, loop)
                           : SoundChannelPlayFadeIn(data, size, gBgmChannel, SoundBgmVolume(), 0, loop, kBgmFadeStep);
  if (!ok) return PlayFailed("SoundBgmPlay", name, &data);
  return 1;
}

void SoundBgmStop(int immediate) {
  if (immediate)
    SoundChannelStop(gBgmChannel);
  else
    SoundChannelFadeOut(gBgmChannel, kBgmFadeStep);
  // Without this, SoundBgmPlay would take the same name for music still playing and not start it
  // again.
  gBgmName[0] = 0;
}

int SoundVoicePlay(const char* name, int fadeOverLength) {
  if (!gDirectSound) return 1;
  // Done before the volume test, so the previous voice is faded even when the setting is 0. At
  // step 800 a voice at 10000 is silent after 7 ticks.
  SoundChannelFadeOut(gVoiceChannel, kVoiceCutStep);
  const uint32_t volume = SoundVoiceVolume();
  if (volume == 0) return 1;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!name) return PlayFailed("SoundVoicePlay", name, &data);
  gVoiceChannel = gVoiceChannel == kVoiceChannelFirst ? kVoiceChannelFirst + 1 : kVoiceChannelFirst;
  if (!SoundVoiceRead(name, &data, &size) || !SoundChannelPlay(data, size, gVoiceChannel, volume, 0, 0))
    return PlayFailed("SoundVoicePlay", name, &data);
  if (fadeOverLength) {
    // Down to -30 dB by the voice's end, at 40 ticks a second; under a second, step 1.
    double seconds = 0;
    SoundChannelLength(gVoiceChannel, &seconds);
    uint32_t step = 1;
    if (seconds >= 1) step = (uint32_t)((volume - 7000) / (seconds * 40));
    // A long voice can truncate the step to 0, and a fade-out with step 0 would never end.
    SoundChannelFadeOut(gVoiceChannel, step < 1 ? 1 : step);
  }
  return 1;
}

void SoundVoiceStop() { SoundChannelFadeOut(gVoiceChannel, kVoiceStopStep); }

int SoundBattleVoicePlay(const char* name) {
  if (!gDirectSound) return 1;
  const uint32_t volume = SoundBattleVoiceVolume();
  if (volume == 0) return 1;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!name) return PlayFailed("SoundBattleVoicePlay", name, &data);
  // Tested before the file is read, so a dropped voice costs no loading. The ring moves on only
  // after a successful start.
  if (SoundChannelIsPlaying(gBattleVoiceChannel)) return 1;
  if (!SoundVoiceRead(name, &data, &size) || !SoundChannelPlay(data, size, gBattleVoiceChannel, volume, 0, 0))
    return PlayFailed("SoundBattleVoicePlay", name, &data);
  gBattleVoiceChannel = RingNext(gBattleVoiceChannel, kBattleVoiceFirst, kBattleVoiceLast);
  return 1;
}

int SoundBattleSePlay(const char* name, int* channel) {
  const uint32_t volume = SoundBattleSeVolume();
  // Returns success without writing *channel, so the caller's variable keeps its earlier value.
  if (!gDirectSound || NoEffect(name) || volume == 0) return 1;
  return EffectPlay("SoundBattleSePlay", name, &gBattleSeChannel, kBattleSeFirst, kBattleSeLast, volume, channel);
}

int SoundScriptSePlay(const char* name) {
  const uint32_t volume = SoundSeVolumeGet();
  if (!gDirectSound || NoEffect(name) || volume == 0) return 1;
  return EffectPlay("SoundScriptSePlay", name, &gScriptSeChannel, kScriptSeFirst, kScriptSeLast, volume, nullptr);
}

void SoundScriptSeStop() {
  SoundChannelFadeOut(kSePairFirst, kEffectFadeStep);
  // Only starts the fades; the channels fall silent later on their own threads.
  for (int c = kScriptSeFirst; c <= kScriptSeLast; ++c) SoundChannelFadeOut(c, kEffectFadeStep);
}

void SoundBattleSeStopAll() {
  // Each stop waits for its channel's thread, so all these streams have been let go on return,
  // unlike after a fade.
  for (int c = kBattleSeFirst; c <= kBattleSeLast; ++c) SoundChannelStop(c);
}

void SoundEffectFadeOut() {
  for (int c = kBattleVoiceFirst; c <= kBattleVoiceLast; ++c) SoundChannelFadeOut(c, kEffectFadeStep);
  for (int c = kBattleSeFirst; c <= kBattleSeLast; ++c) SoundChannelFadeOut(c, kEffectFadeStep);
  for (int c = kScriptSeFirst; c <= kScriptSeLast; ++c) SoundChannelFadeOut(c, kEffectFadeStep);
}
