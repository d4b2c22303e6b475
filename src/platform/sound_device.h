// The sound output: one device that mixes any number of PCM buffers into the speakers.
//
// A buffer holds 16-bit PCM (mono or stereo, any rate) in memory of its own. Playing it moves its
// play cursor through the data at the buffer's rate, once or round and round (looping); the cursor
// advances only by what the mixer really took, so it follows the output. Each buffer has a volume in
// hundredths of a decibel (0 full, -10000 silent) and a pan in the same unit (negative lowers the
// right side, positive the left), and can set events when its cursor passes given byte offsets:
// that is how a streaming buffer asks to be refilled behind the cursor.
//
// The device mixes in the audio callback of SDL. Without an output (no audio device, or the "dummy"
// driver, which would swallow the sound) no device can be made and the caller runs silent; the
// "disk" driver writes what was mixed to a file, which tests read back.
#pragma once
#include <cstdint>

struct SyncEvent;
struct SoundDevice;
struct PcmBuffer;

// A wave format as RIFF/WAVE files store it ("fmt " chunk, 16 bytes). Only PCM of 16 bits per
// sample in one or two channels is played.
struct PcmFormat {
  uint16_t formatTag;  // 1 = PCM
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;  // bytes per frame
  uint16_t bitsPerSample;
};
constexpr uint16_t kPcmFormatTag = 1;

// Capabilities asked for at creation; a buffer refuses volume, pan and notification calls that it
// was not created for.
enum PcmBufferFlags : uint32_t {
  kPcmSoftware = 0x0008,      // mixed in software (always so here)
  kPcmCtrlPan = 0x0040,
  kPcmCtrlVolume = 0x0080,
  kPcmCtrlNotify = 0x0100,
  kPcmGlobalFocus = 0x8000,   // keeps playing when the window loses the focus (always so here)
};

// PcmBufferGetStatus bits.
enum PcmBufferStatus : uint32_t { kPcmStatusPlaying = 0x1, kPcmStatusLooping = 0x4 };

// The largest buffer a device holds.
constexpr uint32_t kPcmBufferMaxBytes = 0x0FFFFFFF;

constexpr int32_t kPcmVolumeSilent = -10000;
constexpr int32_t kPcmVolumeFull = 0;
constexpr int32_t kPcmPanLeft = -10000;
constexpr int32_t kPcmPanRight = 10000;

// --- The device -------------------------------------------------------------------------------

// Opens the sound output. 0 when there is none.
int SoundDeviceCreate(SoundDevice** device);
// Sets the format the buffers are mixed into and starts the output. 1/0.
int SoundDeviceSetFormat(SoundDevice* device, const PcmFormat& format);
// Stops the output. Buffers still held stay valid (they no longer play) until they are released.
void SoundDeviceRelease(SoundDevice* device);

// --- Buffers ----------------------------------------------------------------------------------

// A buffer of bytes bytes (at least one frame) in the given format, filled with silence, stopped,
// its cursor at 0, at full volume and centred. 0 for a format that cannot be played.
int PcmBufferCreate(SoundDevice* device, const PcmFormat& format, uint32_t bytes, uint32_t flags,
                    PcmBuffer** buffer);
void PcmBufferRelease(PcmBuffer* buffer);

int PcmBufferGetStatus(PcmBuffer* buffer, uint32_t* status);
// Starts (or keeps) playing from the cursor, looping or not; a buffer played once stops at its end
// with the cursor back at 0.
int PcmBufferPlay(PcmBuffer* buffer, int loop);
// Stops where the cursor is.
int PcmBufferStop(PcmBuffer* buffer);
// The play cursor as a byte offset (frame-aligned).
int PcmBufferGetPosition(PcmBuffer* buffer, uint32_t* playByte);
int PcmBufferSetPosition(PcmBuffer* buffer, uint32_t byteOffset);
// Volume kPcmVolumeSilent..kPcmVolumeFull and pan kPcmPanLeft..kPcmPanRight; 0 outside them.
int PcmBufferSetVolume(PcmBuffer* buffer, int32_t hundredthsOfDb);
int PcmBufferSetPan(PcmBuffer* buffer, int32_t pan);

// Gives write access to bytes bytes from offset, wrapping at the end of the buffer: the first part
// up to the end, the second (null, 0 bytes when not needed) from the start. Write behind the play
// cursor while the buffer plays, then PcmBufferUnlock; should the cursor reach the locked region
// meanwhile, it plays silence there. One region at a time.
int PcmBufferLock(PcmBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                  void** part2, uint32_t* bytes2);
int PcmBufferUnlock(PcmBuffer* buffer);

// Replaces the buffer's notifications: events[i] is set each time the cursor passes byte
// offsets[i] (each below the buffer's size). count 0 removes them. Once the buffer is released (or
// its notifications replaced) the events are no longer touched.
int PcmBufferSetNotifications(PcmBuffer* buffer, const uint32_t* offsets, SyncEvent* const* events,
                              int count);

// --- Mixing by hand ---------------------------------------------------------------------------

// Mixes the next frames frames of output (interleaved, in the device's format) into out, advancing
// every playing buffer. The audio callback runs exactly this.
void SoundDeviceMix(SoundDevice* device, int16_t* out, uint32_t frames);

// Test hook: while on, SoundDeviceCreate makes devices without an output, which mix only when
// SoundDeviceMix is called; tests and benchmarks drive them frame-exactly.
void SoundDeviceManualMixing(bool on);
