// The game's one sound device and the buffer operations the rest of the sound code uses.
//
// Game volumes run 0..10000 (10000 full) and reach the device as the value minus 10000, in
// hundredths of a decibel: 7000 is -30 dB, 0 is silence. A buffer is held through a pointer variable
// of its owner; the operations take that variable's address so they can release the buffer and clear
// the variable.
#pragma once
#include <cstdint>

#include "platform/sound_device.h"

// The device; null when the game runs silent.
extern SoundDevice* gDirectSound;

// What every buffer is made with: global focus, notifications, volume, pan, software mixing.
constexpr uint32_t kSoundBufferFlags = kPcmGlobalFocus | kPcmCtrlNotify | kPcmCtrlVolume | kPcmCtrlPan | kPcmSoftware;
// The format everything is mixed into.
constexpr PcmFormat kSoundPrimaryFormat = {kPcmFormatTag, 2, 22050, 88200, 4, 16};

// Opens the device in the primary format and starts the channel threads. On failure reports it once
// and leaves gDirectSound null: the game goes on without sound.
int DxSoundInit(uint32_t window);
// Ends the channel threads and closes the device.
void DxSoundRelease();

// Restarts the buffer from its beginning at the volume (0..10000) and pan, looping or not.
int SoundBufferPlay(PcmBuffer** buffer, uint32_t volume, int32_t pan, int loop);
// 1 while the buffer can still be played; a buffer that cannot is released (variable cleared) and 0.
int SoundBufferRestore(PcmBuffer** buffer);
// Replaces the variable's buffer by a new streaming buffer of bytes bytes in the format.
int SoundStreamBufferCreate(const PcmFormat& format, uint32_t bytes, PcmBuffer** buffer);
// Replaces the variable's buffer by a static buffer holding the PCM of a RIFF/WAVE image of
// imageSize bytes (its "fmt " and "data" chunks). The caller keeps the image.
int SoundStaticBufferCreate(const uint8_t* image, uint32_t imageSize, PcmBuffer** buffer);
