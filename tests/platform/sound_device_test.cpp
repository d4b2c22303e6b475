/*
 * Checks the mixer by pulling frames from it by hand and comparing the samples that come out with
 * those put into the buffers. ManualDevice turns on manual mixing and owns the device, Filled
 * makes a buffer with known samples, and Mix moves the playing buffers on by an exact number of
 * frames, so cursors, stops and notifications can be asserted to the sample. The last test lets
 * SDL drive the mixing instead and reads the result from a file. Buffer sizes, offsets and
 * positions are in bytes, while Mix counts frames; a 16-bit stereo frame is 4 bytes.
 */
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sync.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t kAllControls = kPcmCtrlVolume | kPcmCtrlPan | kPcmCtrlNotify;

PcmFormat Format(uint16_t channels, uint32_t rate) {
  // Byte rate and frame size follow from the 16-bit samples: stereo at 22050 Hz gives 88200 bytes
  // a second and 4 bytes a frame.
  return {kPcmFormatTag, channels, rate, rate * channels * 2u, (uint16_t)(channels * 2), 16};
}

const PcmFormat kOut = Format(2, 22050);

// A device mixed by hand, in the game's output format.
struct ManualDevice {
  SoundDevice* device = nullptr;
  ManualDevice() {
    // The switch takes no device, so it outlasts this one: the destructor has to turn it off again
    // for tests that want SDL to do the mixing.
    SoundDeviceManualMixing(true);
    EXPECT_EQ(SoundDeviceCreate(&device), 1);
    EXPECT_EQ(SoundDeviceSetFormat(device, kOut), 1);
  }
  ~ManualDevice() {
    SoundDeviceRelease(device);
    SoundDeviceManualMixing(false);
  }
  std::vector<int16_t> Mix(uint32_t frames) {
    // Two values a frame, left then right.
    std::vector<int16_t> out(frames * 2);
    SoundDeviceMix(device, out.data(), frames);
    return out;
  }
};

// Creates a buffer just large enough for the samples and copies them in; the caller releases it.
// The lock starts at 0 and covers the whole buffer, so it cannot wrap and the first piece takes
// everything.
PcmBuffer* Filled(SoundDevice* device, const PcmFormat& f, const std::vector<int16_t>& samples, uint32_t flags = kAllControls) {
  PcmBuffer* b = nullptr;
  EXPECT_EQ(PcmBufferCreate(device, f, (uint32_t)samples.size() * 2, flags, &b), 1);
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_EQ(PcmBufferLock(b, 0, (uint32_t)samples.size() * 2, &p1, &n1, &p2, &n2), 1);
  std::memcpy(p1, samples.data(), n1);
  PcmBufferUnlock(b);
  return b;
}

std::vector<int16_t> Ramp(size_t values, int16_t step) {
  std::vector<int16_t> v(values);
  // Climbs from -15000 and starts over once the offset reaches 30000. With step 97, value 309 is
  // 29973 - 15000 = 14973 and value 310 is 70 - 15000 = -14930. Neighbours differ, so a shifted or
  // swapped sample shows up.
  for (size_t i = 0; i < values; ++i) v[i] = (int16_t)((int)(i * step) % 30000 - 15000);
  return v;
}

TEST(SoundDevice, DummyDriverIsNoDevice) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv may no longer be valid after setenv.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Starts as a non-null pointer so that the check below proves a failed create clears it.
  SoundDevice* d = (SoundDevice*)1;
  EXPECT_EQ(SoundDeviceCreate(&d), 0);
  EXPECT_EQ(d, nullptr);
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundDevice, FullVolumeCentredAtTheOutputRateIsPassedThrough) {
  ManualDevice m;
  const std::vector<int16_t> samples = Ramp(2 * 300, 97);
  // Neither volume nor pan is set, so this also pins a new buffer's defaults: full volume and
  // centred, with no value altered by rounding.
  PcmBuffer* b = Filled(m.device, kOut, samples);
  ASSERT_EQ(PcmBufferPlay(b, 0), 1);
  const std::vector<int16_t> out = m.Mix(300);
  EXPECT_EQ(out, samples);
  PcmBufferRelease(b);
}

TEST(SoundDevice, VolumeAndPanFollowTheDecibelRule) {
  // Both settings count hundredths of a decibel, so the gain is 10^(value / 2000): -600 gives
  // 10^-0.3 = 0.50119. Pan lowers the side it moves away from and leaves the other at 1.
  struct Case {
    int32_t volume, pan;
    double left, right;  // expected gains
  };
  const Case cases[] = {
      {-600, 0, 0.50119, 0.50119},        // -6 dB
      {-2000, 0, 0.1, 0.1},               // -20 dB
      {kPcmVolumeSilent, 0, 0, 0},        // the bottom is silence, not -100 dB
      {0, kPcmPanLeft, 1, 0},             // full left silences the right
      {0, 600, 0.50119, 1},               // to the right lowers the left
  };
  for (const Case& c : cases) {
    ManualDevice m;
    // Every sample is 20000, so the first output frame shows the two gains directly: 0.50119 comes
    // out near 10024. The tolerance of 2 leaves room for rounding.
    PcmBuffer* b = Filled(m.device, kOut, std::vector<int16_t>(2 * 64, 20000));
    ASSERT_EQ(PcmBufferSetVolume(b, c.volume), 1);
    ASSERT_EQ(PcmBufferSetPan(b, c.pan), 1);
    PcmBufferPlay(b, 1);
    const std::vector<int16_t> out = m.Mix(16);
    EXPECT_NEAR(out[0], 20000 * c.left, 2) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[1], 20000 * c.right, 2) << c.volume << " " << c.pan;
    PcmBufferRelease(b);
  }
  ManualDevice m;
  PcmBuffer* b = nullptr;
  // Pan control is granted here, so the pan call below can only be refused for its range.
  ASSERT_EQ(PcmBufferCreate(m.device, kOut, 64, kPcmCtrlPan, &b), 1);
  EXPECT_EQ(PcmBufferSetVolume(b, -100), 0);  // not created with volume control
  EXPECT_EQ(PcmBufferSetPan(b, kPcmPanRight + 1), 0);
  PcmBufferRelease(b);
}

TEST(SoundDevice, MonoAndOtherRatesAreConverted) {
  ManualDevice m;
  // A mono buffer at twice the output rate: each output frame takes two source frames, both sides.
  std::vector<int16_t> samples(400);
  // The value tells which source frame was used: output frame 5 must be source frame 10, which is
  // 100, on both sides. The step is exactly 2, so no position falls between two source frames.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (int16_t)(i * 10);
  PcmBuffer* b = Filled(m.device, Format(1, 44100), samples);
  PcmBufferPlay(b, 0);
  const std::vector<int16_t> out = m.Mix(100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(out[2 * i], samples[2 * i]);
    EXPECT_EQ(out[2 * i + 1], samples[2 * i]);
  }
  uint32_t pos;
  PcmBufferGetPosition(b, &pos);
  // The position is in bytes of the buffer's own format: 100 output frames used up 200 source
  // frames of 2 bytes each.
  EXPECT_EQ(pos, 200u * 2);
  PcmBufferRelease(b);
}

TEST(SoundDevice, OnceStopsAtTheEndAndLoopingGoesRound) {
  ManualDevice m;
  const std::vector<int16_t> samples = Ramp(2 * 100, 300);
  PcmBuffer* once = Filled(m.device, kOut, samples);
  PcmBuffer* loop = Filled(m.device, kOut, samples);
  PcmBufferSetVolume(loop, kPcmVolumeSilent);  // keeps running, adds nothing
  PcmBufferPlay(once, 0);
  PcmBufferPlay(loop, 1);
  const std::vector<int16_t> out = m.Mix(150);
  // 150 frames are 300 values: the first 200 are the whole buffer, the last 100 the silence after
  // its end.
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 200), samples);
  EXPECT_EQ(std::vector<int16_t>(out.begin() + 200, out.end()), std::vector<int16_t>(100, 0));

  uint32_t status, pos;
  PcmBufferGetStatus(once, &status);
  PcmBufferGetPosition(once, &pos);
  // A buffer that has run out is rewound as well as stopped, so its cursor reads 0 and not 400.
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(pos, 0u);
  PcmBufferGetStatus(loop, &status);
  PcmBufferGetPosition(loop, &pos);
  EXPECT_EQ(status, (uint32_t)(kPcmStatusPlaying | kPcmStatusLooping));
  // 150 frames through a loop of 100 leave the cursor 50 frames in, at byte 200.
  EXPECT_EQ(pos, 50u * 4);
  PcmBufferRelease(once);
  PcmBufferRelease(loop);
}

TEST(SoundDevice, NotificationsFireWhenTheCursorPassesTheirByte) {
  ManualDevice m;
  PcmBuffer* b = Filled(m.device, kOut, std::vector<int16_t>(2 * 400, 1));
  SyncEvent* seg[4];
  uint32_t offsets[4];
  for (int i = 0; i < 4; ++i) {
    seg[i] = SyncEventCreate();
    offsets[i] = (uint32_t)(100 * (i + 1) * 4 - 1);  // the last byte of each quarter
  }
  ASSERT_EQ(PcmBufferSetNotifications(b, offsets, seg, 4), 1);
  PcmBufferPlay(b, 1);
  // Polls each event with a zero timeout. A successful wait clears the event, so each string shows
  // just what fired since the last call.
  auto fired = [&] {
    std::string s;
    for (int i = 0; i < 4; ++i) s += SyncWaitAny(&seg[i], 1, 0) == 0 ? '1' : '0';
    return s;
  };
  m.Mix(99);
  EXPECT_EQ(fired(), "0000");  // still inside the first quarter
  m.Mix(1);
  EXPECT_EQ(fired(), "1000");
  // From frame 100 to 350 the cursor covers bytes 400 to 1399, which takes in offsets 799 and 1199
  // but not 1599.
  m.Mix(250);
  EXPECT_EQ(fired(), "0110");
  m.Mix(100);  // past the end and round into the first quarter
  EXPECT_EQ(fired(), "0001");
  m.Mix(400);  // once round: every one once
  EXPECT_EQ(fired(), "1111");
  // The buffer is 1600 bytes long, so 1599 is the last offset accepted.
  uint32_t bad = 1600;
  EXPECT_EQ(PcmBufferSetNotifications(b, &bad, seg, 1), 0);
  // The buffer goes before the events it was told to set, so it is never left holding a closed
  // one.
  PcmBufferRelease(b);
  for (SyncEvent* e : seg) SyncEventClose(e);
}

TEST(SoundDevice, LockWrapsAtTheEndOfTheBuffer) {
  ManualDevice m;
  PcmBuffer* b = nullptr;
  ASSERT_EQ(PcmBufferCreate(m.device, kOut, 1000, kAllControls, &b), 1);
  void *p1, *p2;
  uint32_t n1, n2;
  // Bytes 800 to 1199 are asked of a 1000-byte buffer: 200 up to the end, then 200 from the start.
  // A difference of 800 between the pointers shows the second piece begins at byte 0.
  ASSERT_EQ(PcmBufferLock(b, 800, 400, &p1, &n1, &p2, &n2), 1);
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(n2, 200u);
  EXPECT_EQ((uint8_t*)p1 - (uint8_t*)p2, 800);
  PcmBufferUnlock(b);
  ASSERT_EQ(PcmBufferLock(b, 0, 1000, &p1, &n1, &p2, &n2), 1);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(p2, nullptr);
  PcmBufferUnlock(b);
  // An offset equal to the size is refused, not wrapped to 0.
  EXPECT_EQ(PcmBufferLock(b, 1000, 4, &p1, &n1, &p2, &n2), 0);
  PcmBufferRelease(b);
}

TEST(SoundDevice, RefusesFormatsItCannotPlay) {
  ManualDevice m;
  PcmBuffer* b = nullptr;
  // Consistent in itself, so it is the sample width that gets it refused.
  PcmFormat eightBit = {kPcmFormatTag, 1, 22050, 22050, 1, 8};
  PcmFormat surround = Format(6, 48000);
  PcmFormat lying = Format(2, 22050);
  // Two 16-bit channels need 4 bytes a frame, so this contradicts the other fields.
  lying.blockAlign = 2;
  EXPECT_EQ(PcmBufferCreate(m.device, eightBit, 100, kAllControls, &b), 0);
  EXPECT_EQ(PcmBufferCreate(m.device, surround, 1200, kAllControls, &b), 0);
  EXPECT_EQ(PcmBufferCreate(m.device, lying, 100, kAllControls, &b), 0);
  EXPECT_EQ(PcmBufferCreate(m.device, kOut, 2, kAllControls, &b), 0);  // less than a frame
  EXPECT_EQ(b, nullptr);
}

// The real output path: SDL's disk driver writes what was mixed to a file.
TEST(SoundDevice, DiskDriverCapturesWhatWasMixed) {
  qktest::TempDir dir;
  const std::string capture = dir.file("capture.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  SoundDevice* d = nullptr;
  ASSERT_EQ(SoundDeviceCreate(&d), 1);
  ASSERT_EQ(SoundDeviceSetFormat(d, kOut), 1);
  const uint32_t frames = 22050 / 5;  // 0.2 s
  std::vector<int16_t> tone(frames * 2);
  // Both sides carry the same sine. It starts at sin(0) = 0, so the first frame cannot be told
  // from silence in the capture.
  for (uint32_t i = 0; i < frames; ++i) tone[2 * i] = tone[2 * i + 1] = (int16_t)(8000 * std::sin(i * 0.1));
  PcmBuffer* b = Filled(d, kOut, tone);
  PcmBufferPlay(b, 0);
  uint32_t status = kPcmStatusPlaying;
  const uint32_t start = ClockMs();
  // Polls because SDL mixes in its own time; the limit keeps a stalled device from hanging the
  // test. The unsigned difference stays right if the clock wraps.
  while ((status & kPcmStatusPlaying) && ClockMs() - start < 5000) {
    SleepMs(10);
    PcmBufferGetStatus(b, &status);
  }
  EXPECT_EQ(status, 0u);
  PcmBufferRelease(b);
  // Released before the file is read, so that the driver has finished writing to it.
  SoundDeviceRelease(d);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::string raw = qktest::ReadHostFile(capture);
  std::vector<int16_t> got(raw.size() / 2);
  std::memcpy(got.data(), raw.data(), got.size() * 2);
  // Finds the first and last values that are not silence. The start value of first is past the
  // end, so it stays there if the capture is all zeros.
  size_t first = got.size(), last = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != 0) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, got.size()) << "nothing was mixed";
  // The capture holds the tone, sample for sample (its first frame is 0, so it begins at value 2).
  ASSERT_GE(got.size(), first + tone.size() - 2);
  EXPECT_EQ(std::vector<int16_t>(got.begin() + first, got.begin() + first + tone.size() - 2),
            std::vector<int16_t>(tone.begin() + 2, tone.end()));
  // Nothing audible may follow the tone, as it would if the buffer had played twice.
  EXPECT_LE(last - first, tone.size());
}

}  // namespace
