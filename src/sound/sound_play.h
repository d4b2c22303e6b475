// Playback by name on the channel plan (sound_volume.h): music cross-fading over channels 0 and 1,
// voices alternating over 4 and 5, and the rings of battle effects, battle voices and script effects.
//
// Each play call returns 1 when it played, or when by its rules there is nothing to play (an empty
// or "-" effect name, a setting of 0, no sound device), and 0 after a failure to read or start the
// sound, which it reports in a box naming the sound.
#pragma once
#include <cstdint>

// The music now playing ("" for none); the script saves it with the game.
extern char gBgmName[24];
// The channel each alternation or ring plays on next (music and voice: the one playing now).
extern int gBgmChannel;
extern int gVoiceChannel;
extern int gBattleSeChannel;
extern int gBattleVoiceChannel;
extern int gScriptSeChannel;

// Plays "<name>.ogg" as the music, cross-fading from the music playing; the music already playing
// (in any letter case) goes on untouched; "" fades the music out. immediate starts at full volume
// instead of fading in. A name of 24 bytes or more is refused with the failure box (0).
int SoundBgmPlay(const char* name, int loop, int immediate);
// Stops the music at once (immediate) or fades it out.
void SoundBgmStop(int immediate);
// Plays a voice once, fading out the voice before it. With fadeOverLength the new voice falls to
// -30 dB over its own length.
int SoundVoicePlay(const char* name, int fadeOverLength);
void SoundVoiceStop();
// A battle voice; dropped (not queued) while the ring's next channel still plays.
int SoundBattleVoicePlay(const char* name);
// A battle effect. With channel given it loops and its channel number is stored there, for the
// caller to stop it later.
int SoundBattleSePlay(const char* name, int* channel);
// A script effect, played once.
int SoundScriptSePlay(const char* name);
// Fades out the script effects (and channel 2).
void SoundScriptSeStop();
void SoundBattleSeStopAll();
// Fades out every effect and battle voice.
void SoundEffectFadeOut();
