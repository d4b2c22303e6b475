/*
 * Opens the sound device and makes, fills and starts the PCM buffers played on it. DxSoundInit
 * comes first: while gDirectSound is null, both create functions return 0 and leave the caller's
 * buffer as it was. SoundBufferPlay and SoundBufferRestore work on the buffer alone and return 0
 * when its variable is null.
 */
#include "sound/dx_sound.h"

#include <cstring>

#include "base/error_message.h"
#include "sound/sound_channel.h"
#include "sound/wave_image.h"

SoundDevice* gDirectSound = nullptr;

namespace {

void ReleaseBuffer(PcmBuffer** buffer) {
  PcmBufferRelease(*buffer);
  *buffer = nullptr;
}

}  // namespace

int DxSoundInit(uint32_t window) {
  (void)window;  // the device belongs to the process, not to the window
  if (SoundDeviceCreate(&gDirectSound) && SoundDeviceSetFormat(gDirectSound, kSoundPrimaryFormat) &&
      SoundThreadInitial())
    return 1;
  SoundDeviceRelease(gDirectSound);
  gDirectSound = nullptr;
  return ErrorMessage("DxSoundInit", "ダイレクトサウンドの初期化に失敗しました。\n\nサウンドの再生処理を停止します。");
}

void DxSoundRelease() {
  // The channel threads are ended before the device is released, so that none of them outlives it.
  SoundThreadRelease();
  SoundDeviceRelease(gDirectSound);
  gDirectSound = nullptr;
}

int SoundBufferPlay(PcmBuffer** buffer, uint32_t volume, int32_t pan, int loop) {
  if (!*buffer) return 0;
  uint32_t status;
  if (!PcmBufferGetStatus(*buffer, &status)) return 0;
  // A sound still playing is cut off and starts over; it does not overlap itself.
  if (status & kPcmStatusPlaying) PcmBufferStop(*buffer);
  return PcmBufferSetVolume(*buffer, (int32_t)volume - 10000) && PcmBufferSetPan(*buffer, pan) &&
         PcmBufferSetPosition(*buffer, 0) && PcmBufferPlay(*buffer, loop);
}

int SoundBufferRestore(PcmBuffer** buffer) {
  if (!*buffer) return 0;
  // Our buffers live in our own memory and are never lost; one whose state cannot be read is gone.
  uint32_t status;
  if (PcmBufferGetStatus(*buffer, &status)) return 1;
  ReleaseBuffer(buffer);
  return 0;
}

int SoundStreamBufferCreate(const PcmFormat& format, uint32_t bytes, PcmBuffer** buffer) {
  if (!gDirectSound) return 0;
  ReleaseBuffer(buffer);
  return PcmBufferCreate(gDirectSound, format, bytes, kSoundBufferFlags, buffer);
}

int SoundStaticBufferCreate(const uint8_t* image, uint32_t imageSize, PcmBuffer** buffer) {
  if (!gDirectSound || !image) return 0;
  // The old buffer goes before the image is parsed, so an image that cannot be parsed leaves the
  // variable null.
  ReleaseBuffer(buffer);
  PcmFormat format;
  const uint8_t* data;
  uint32_t dataSize;
  if (!WaveImageParse(image, imageSize, &format, &data, &dataSize)) return 0;
  if (!PcmBufferCreate(gDirectSound, format, dataSize, kSoundBufferFlags, buffer)) return 0;
  void* part1;
  void* part2;
  uint32_t bytes1, bytes2;
  if (!PcmBufferLock(*buffer, 0, dataSize, &part1, &bytes1, &part2, &bytes2)) {
    ReleaseBuffer(buffer);
    return 0;
  }
  std::memcpy(part1, data, bytes1);
  // The lock can return the range in two parts; the second continues the data at bytes1.
  if (part2) std::memcpy(part2, data + bytes1, bytes2);
  PcmBufferUnlock(*buffer);
  return 1;
}
