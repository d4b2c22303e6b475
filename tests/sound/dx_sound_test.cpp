/*
 * Builds small WAVE images in memory and plays them through a device that is mixed by hand, so the
 * output can be compared sample for sample. The helpers nest: chunks go into a RIFF image,
 * SoundStaticBufferCreate turns that into a buffer, SoundBufferPlay starts it and MixFrames pulls
 * out what would be heard. The last test starts the real device code without a sound device and
 * checks how the failure is reported.
 */
#include "sound/dx_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/byte_order.h"
#include "platform/message_box.h"
#include "sound_fixtures.h"

namespace {

std::string U32(uint32_t v) {
  std::string s(4, 0);
  StoreU32LE((uint8_t*)s.data(), v);
  return s;
}

std::string Chunk(const std::string& id, const std::string& body) {
  // The size field leaves out the padding byte: "abc" is stored with size 3 but takes 4 bytes,
  // since RIFF chunks start at even offsets.
  return id + U32((uint32_t)body.size()) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string FmtChunk(uint16_t channels, uint32_t rate) {
  std::string f(16, 0);
  uint8_t* p = (uint8_t*)f.data();
  StoreU16LE(p, 1);
  StoreU16LE(p + 2, channels);
  StoreU32LE(p + 4, rate);
  StoreU32LE(p + 8, rate * channels * 2);
  StoreU16LE(p + 12, (uint16_t)(channels * 2));
  StoreU16LE(p + 14, 16);
  return Chunk("fmt ", f);
}

const std::vector<int16_t> kSamples = {1000, -2000, 3000, -4000, 5000, -6000, 7000, -8000};

std::string DataChunk() { return Chunk("data", std::string((const char*)kSamples.data(), kSamples.size() * 2)); }

std::string Riff(const std::string& form, const std::string& chunks) {
  // The size covers the form name and the chunks, but not the eight bytes before them; hence the
  // 4.
  return "RIFF" + U32((uint32_t)(4 + chunks.size())) + form + chunks;
}

// The mono samples as the stereo output shows them at full volume.
std::vector<int16_t> BothSides(const std::vector<int16_t>& mono) {
  std::vector<int16_t> out;
  for (int16_t v : mono) {
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

std::vector<int16_t> MixFrames(uint32_t frames) {
  std::vector<int16_t> out(frames * 2);
  // Mixing moves the playing buffers on, so successive calls return successive stretches of sound.
  // A frame is two values, left and right.
  SoundDeviceMix(gDirectSound, out.data(), frames);
  return out;
}

TEST(SoundStaticBuffer, FindsFormatAndDataAmongTheChunks) {
  soundtest::ManualSound sound;
  struct Case {
    const char* what;
    std::string image;
    bool ok;
  };
  const std::string fmt = FmtChunk(1, 22050);
  // The plain image is 60 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header and 16 of
  // samples. Cut to 50, it keeps 6 of the 16 sample bytes it promises. The 8-bit case patches a
  // finished fmt chunk, so its offsets add 8 to skip the chunk header.
  const Case cases[] = {
      {"plain", Riff("WAVE", fmt + DataChunk()), true},
      {"odd-sized chunks between", Riff("WAVE", fmt + Chunk("LIST", "abc") + Chunk("junk", "x") + DataChunk()), true},
      {"data before fmt", Riff("WAVE", DataChunk() + fmt), true},
      {"not WAVE", Riff("AVI ", fmt + DataChunk()), false},
      {"not RIFF", "RIFX" + Riff("WAVE", fmt + DataChunk()).substr(4), false},
      {"no fmt", Riff("WAVE", DataChunk()), false},
      {"no data", Riff("WAVE", fmt), false},
      {"data cut short", Riff("WAVE", fmt + DataChunk()).substr(0, 50), false},
      {"8-bit", Riff("WAVE", [] { std::string f = FmtChunk(1, 22050); f[8 + 14] = 8; f[8 + 12] = 1; return f; }() + DataChunk()), false},
  };
  for (const Case& c : cases) {
    PcmBuffer* b = nullptr;
    EXPECT_EQ(SoundStaticBufferCreate((const uint8_t*)c.image.data(), (uint32_t)c.image.size(), &b), c.ok ? 1 : 0)
        << c.what;
    if (!c.ok) {
      EXPECT_EQ(b, nullptr) << c.what;
      continue;
    }
    ASSERT_EQ(SoundBufferPlay(&b, 10000, 0, 0), 1);
    EXPECT_EQ(MixFrames(8), BothSides(kSamples)) << c.what;
    PcmBufferRelease(b);
  }
}

TEST(SoundStaticBuffer, PlayRestartsFromTheBeginningAndLoopsWhenAsked) {
  soundtest::ManualSound sound;
  const std::string image = Riff("WAVE", FmtChunk(1, 22050) + DataChunk());
  PcmBuffer* b = nullptr;
  ASSERT_EQ(SoundStaticBufferCreate((const uint8_t*)image.data(), (uint32_t)image.size(), &b), 1);

  ASSERT_EQ(SoundBufferPlay(&b, 10000, 0, 0), 1);
  // Five of the eight frames are used up, so a play that merely went on would begin with -6000.
  MixFrames(5);
  ASSERT_EQ(SoundBufferPlay(&b, 10000, 0, 0), 1);  // already playing: from the start again
  EXPECT_EQ(MixFrames(8), BothSides(kSamples));
  EXPECT_EQ(MixFrames(4), std::vector<int16_t>(8, 0));  // played once, then silence

  ASSERT_EQ(SoundBufferPlay(&b, 10000, 0, 1), 1);
  std::vector<int16_t> three = BothSides(kSamples);
  three.insert(three.end(), three.begin(), three.end());
  three.insert(three.end(), three.begin(), three.begin() + 16);
  EXPECT_EQ(MixFrames(24), three);
  uint32_t status = 0;
  PcmBufferGetStatus(b, &status);
  EXPECT_TRUE(status & kPcmStatusPlaying);

  // 7000 is -30 dB.
  ASSERT_EQ(SoundBufferPlay(&b, 7000, 0, 0), 1);
  // Volume counts hundredths of a decibel below 10000. 3000 down is a factor of 10^(-30/20), about
  // 0.0316, so 1000 comes out as 31 or 32.
  EXPECT_NEAR(MixFrames(1)[0], 1000 * 0.0316, 1);
  PcmBufferRelease(b);

  PcmBuffer* none = nullptr;
  EXPECT_EQ(SoundBufferPlay(&none, 10000, 0, 0), 0);
  EXPECT_EQ(SoundBufferRestore(&none), 0);
}

TEST(DxSound, WithoutADeviceInitReportsOnceAndLeavesTheGameSilent) {
  // SDL's dummy driver stands in for a machine without sound. The recorder has to begin before the
  // init, or the message box would not be caught.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MessageBoxRecorderBegin(0);
  EXPECT_EQ(DxSoundInit(0), 0);
  EXPECT_EQ(gDirectSound, nullptr);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "DxSoundInit");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "ダイレクトサウンドの初期化に失敗しました。\n\nサウンドの再生処理を停止します。");
  MessageBoxRecorderEnd();
  PcmFormat f = kSoundPrimaryFormat;
  PcmBuffer* b = nullptr;
  EXPECT_EQ(SoundStreamBufferCreate(f, 1000, &b), 0);
  DxSoundRelease();  // harmless without a device
}

}  // namespace
