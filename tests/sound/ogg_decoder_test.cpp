/*
 * Checks the Ogg Vorbis decoder against streams that ToneOgg encodes on the spot. The reference is
 * DecodeAll, the plain decoding of a whole stream: reads in pieces, loops, joined files and the
 * WAVE image are compared with it byte for byte. Damaged or unsuitable streams must be refused at
 * opening, while one that merely stops early opens and ends in silence. Lengths are in bytes of
 * 16-bit samples, so half a second of 22050 Hz mono is 22050 bytes.
 */
#include "sound/ogg_decoder.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/byte_order.h"
#include "sound_fixtures.h"

namespace {

using soundtest::DecodeAll;
using soundtest::ToneOgg;

// Owns one decoder record for a test. The record starts zeroed and is closed before its memory is
// freed; the close also runs after an Open that was refused.
struct Decoder {
  OggDecoder* d = (OggDecoder*)std::calloc(1, sizeof(OggDecoder));
  ~Decoder() {
    OggDecoderClose(d);
    std::free(d);
  }
  int Open(const std::string& ogg, int loop = 0) {
    return OggDecoderOpen(d, (const uint8_t*)ogg.data(), (uint32_t)ogg.size(), (uint32_t)loop);
  }
  std::string Read(uint32_t n) {
    // Filled with 0x55 first, so that bytes the decoder fails to write cannot pass for silence.
    std::string out(n, '\x55');
    EXPECT_EQ(OggDecoderRead(d, out.data(), n), 1);
    return out;
  }
};

int16_t Value(const std::string& pcm, size_t index) {
  int16_t v;
  std::memcpy(&v, pcm.data() + 2 * index, 2);
  return v;
}

TEST(OggDecoder, FormatAndLengthComeFromTheStream) {
  struct Case {
    int channels, rate;
    double seconds;
  };
  for (const Case c : {Case{1, 22050, 0.5}, Case{2, 44100, 1.3}}) {
    Decoder dec;
    ASSERT_EQ(dec.Open(ToneOgg(c.seconds, c.rate, c.channels, 440)), 1);
    const PcmFormat& f = dec.d->format;
    EXPECT_EQ(f.formatTag, kPcmFormatTag);
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.samplesPerSec, (uint32_t)c.rate);
    EXPECT_EQ(f.blockAlign, c.channels * 2);
    EXPECT_EQ(f.avgBytesPerSec, (uint32_t)(c.rate * c.channels * 2));
    EXPECT_EQ(f.bitsPerSample, 16);
    // 1.3 s at 44100 Hz is 57330 frames; at 4 bytes a stereo frame that makes 229320 bytes.
    EXPECT_EQ(dec.d->totalBytes, (uint32_t)std::lround(c.seconds * c.rate) * c.channels * 2);
  }
}

TEST(OggDecoder, RefusesWhatIsNoPlayableVorbisStream) {
  const std::string good = ToneOgg(0.3, 22050, 1, 440);
  std::string notVorbis = good;
  notVorbis.replace(notVorbis.find("vorbis"), 6, "vorbiz");  // the identification header's mark
  // Keeps what comes before the second page mark: the identification header is there, but the
  // comment and codebook headers, without which Vorbis cannot be decoded, are gone.
  std::string oneHeaderPage = good.substr(0, good.find("OggS", 4));
  std::string garbage(4000, 'x');
  Decoder a, b, c, d, e;
  EXPECT_EQ(a.Open(notVorbis), 0);
  EXPECT_EQ(b.Open(oneHeaderPage), 0);
  EXPECT_EQ(c.Open(garbage), 0);
  EXPECT_EQ(d.Open(std::string()), 0);
  // A second of 96 kHz stereo would not fit the delivery buffer.
  EXPECT_EQ(e.Open(ToneOgg(0.2, 96000, 2, 440)), 0);
}

TEST(OggDecoder, RefusesALengthTheFileCannotHold) {
  std::string ogg = ToneOgg(0.3, 22050, 1, 440);
  const size_t last = ogg.rfind("OggS");
  // The granule position starts at byte 6 of a page header and counts samples in Vorbis. This
  // value claims 268435456 of them, where 0.3 s has 6615.
  StoreU32LE((uint8_t*)ogg.data() + last + 6, 0x10000000);  // the last page's granule, damaged
  Decoder dec;
  EXPECT_EQ(dec.Open(ogg), 0);
}

// A 6 KB comment on pages of 4 KB: the comment and codebook headers are spread over three pages;
// the stream still decodes exactly as with a short comment.
TEST(OggDecoder, HeadersSpreadOverSeveralPagesAreRead) {
  OggEncodeOptions longNote;
  longNote.note = std::string(6000, 'n');
  longNote.headerPageBytes = 4096;
  const std::string ogg = ToneOgg(0.5, 22050, 1, 440, 0.5, longNote);
  const size_t second = ogg.find("OggS", 4), third = ogg.find("OggS", second + 4);
  ASSERT_LT(third, (size_t)6000);  // the comment goes on past the second page
  const std::string plain = DecodeAll(ToneOgg(0.5, 22050, 1, 440));
  // Guards the comparison below: two empty results would be equal too.
  ASSERT_EQ(plain.size(), 22050u);
  EXPECT_EQ(DecodeAll(ogg), plain);
}

// Links joined into one file: only the first plays, and its length is the stream's length whether
// the later link is shorter or longer.
TEST(OggDecoder, AChainedStreamIsItsFirstLink) {
  OggEncodeOptions second;
  // The links of a chained Ogg stream need serial numbers of their own.
  second.serial = 0x514B0002;
  struct Case {
    double first, later;
  };
  for (const Case c : {Case{1.0, 0.3}, Case{0.3, 1.0}}) {
    SCOPED_TRACE(c.first);
    const std::string first = ToneOgg(c.first, 22050, 1, 440);
    const std::string chained = first + ToneOgg(c.later, 22050, 1, 660, 0.5, second);
    Decoder dec;
    ASSERT_EQ(dec.Open(chained), 1);
    EXPECT_EQ(dec.d->totalBytes, (uint32_t)std::lround(c.first * 22050) * 2);
    uint8_t* image = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(OggDecodeToWave((const uint8_t*)chained.data(), (uint32_t)chained.size(), &image, &size), 1);
    std::unique_ptr<uint8_t, decltype(&std::free)> hold(image, &std::free);
    // The 44 bytes skipped are the WAVE header. What follows must be the first link alone, with
    // nothing of the 660 Hz tone behind it.
    EXPECT_EQ(std::string((char*)image + 44, size - 44), DecodeAll(first));
  }
}

TEST(OggDecoder, SamplesAreEightTenthsOfFullScaleTruncated) {
  struct Case {
    float in;
    int16_t out;
  };
  // The factor is 0.8 * 32767 = 26213.6. 0.5 gives 13106.8 and is cut to 13106; -0.00003 gives
  // about -0.79 and becomes 0, where rounding would give -1. 1.26 gives about 33029, beyond 16
  // bits, and is held at 32767.
  for (const Case c : {Case{1.0f, 26213}, Case{-1.0f, -26213}, Case{0.5f, 13106}, Case{0.0f, 0},
                       Case{-0.00003f, 0}, Case{1.2f, 31456}, Case{1.26f, 32767}, Case{-1.26f, -32768},
                       Case{100.0f, 32767}}) {
    EXPECT_EQ(OggPcmSample(c.in), c.out) << c.in;
  }
}

TEST(OggDecoder, EndMetInsideAReadFadesTheLast100MsThenSilence) {
  const std::string ogg = ToneOgg(1.0, 22050, 1, 440);
  const std::string ref = DecodeAll(ogg);
  ASSERT_EQ(ref.size(), 44100u);
  Decoder dec;
  ASSERT_EQ(dec.Open(ogg), 1);
  const uint32_t head = 20000;
  // This read stops short of the end, so it must come out unfaded and leave ended at 0. The fade
  // belongs to the read that meets the end.
  EXPECT_EQ(dec.Read(head), ref.substr(0, head));
  EXPECT_EQ(dec.d->ended, 0u);
  const std::string tail = dec.Read(30000);  // meets the end after 24100 bytes
  EXPECT_EQ(dec.d->ended, 1u);

  // 24100 bytes remain: 19690 come unchanged, then 4410 fade out.
  const uint32_t rest = 44100 - head;
  const uint32_t n = 4410;  // 100 ms of 22050 Hz mono
  EXPECT_EQ(tail.substr(0, rest - n), ref.substr(head, rest - n));
  const uint32_t values = n / 2, first = (rest - n) / 2;
  for (uint32_t j = 0; j < values; ++j) {
    // A linear ramp in whole numbers: the first value keeps 2205/2205 of its strength, the last
    // 1/2205. The multiplication has to come first, as (values - j) / values alone would be 0 from
    // the second value on.
    const int expected = Value(ref, head / 2 + first + j) * (int)(values - j) / (int)values;
    ASSERT_EQ(Value(tail, first + j), expected) << j;
  }
  EXPECT_EQ(tail.substr(rest), std::string(30000 - rest, '\0'));
  EXPECT_EQ(dec.Read(5000), std::string(5000, '\0'));
}

TEST(OggDecoder, LoopingStreamGoesOnFromItsBeginningWithoutAGap) {
  const std::string ogg = ToneOgg(0.4, 22050, 2, 440);
  const std::string ref = DecodeAll(ogg);
  Decoder dec;
  ASSERT_EQ(dec.Open(ogg, 1), 1);
  // Three rounds of 35280 bytes and 100 bytes of a fourth in a single read: the decoder has to go
  // back to the beginning inside it, and neither fade nor silence may show at the joins.
  const std::string three = dec.Read((uint32_t)ref.size() * 3 + 100);
  EXPECT_EQ(three, ref + ref + ref + ref.substr(0, 100));
  EXPECT_EQ(dec.d->ended, 0u);
}

TEST(OggDecoder, LoopingLeaksNothingPerLoop) {
  const std::string ogg = ToneOgg(0.1, 22050, 1, 440);
  Decoder dec;
  ASSERT_EQ(dec.Open(ogg, 1), 1);
  const uint32_t loopBytes = dec.d->totalBytes;
  dec.Read(loopBytes * 5);  // the library's working sets are in use
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) dec.Read(loopBytes);
  const size_t after = mallinfo2().uordblks;
  // The allowance is for all 200 loops together, so a loss of 82 bytes or more per loop fails the
  // test.
  EXPECT_LT(after, before + 16384) << "memory grew by " << (after - before) << " bytes over 200 loops";
}

TEST(OggDecoder, StreamCutShortEndsWithSilence) {
  const std::string ogg = ToneOgg(5.0, 22050, 1, 440);
  const std::string cut = ogg.substr(0, ogg.size() * 7 / 10);  // in the middle of a page, no end mark
  Decoder dec;
  ASSERT_EQ(dec.Open(cut), 1);
  // Asking for 1000 bytes beyond the announced length forces the end to be met. How much sound
  // survives the cut is left open; the silent tail is what counts.
  const std::string all = dec.Read(dec.d->totalBytes + 1000);
  EXPECT_EQ(dec.d->ended, 1u);
  EXPECT_EQ(all.substr(all.size() - 1000), std::string(1000, '\0'));
  EXPECT_EQ(dec.Read(100), std::string(100, '\0'));
}

TEST(OggDecoder, WholeStreamToWaveImage) {
  const std::string ogg = ToneOgg(0.7, 44100, 2, 440);
  const std::string ref = DecodeAll(ogg);
  uint8_t* image = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(OggDecodeToWave((const uint8_t*)ogg.data(), (uint32_t)ogg.size(), &image, &size), 1);
  // The image belongs to the caller, who gives it back with free.
  std::unique_ptr<uint8_t, decltype(&std::free)> hold(image, &std::free);
  ASSERT_EQ(size, ref.size() + 44);
  EXPECT_EQ(std::string((char*)image, 4), "RIFF");
  EXPECT_EQ(LoadU32LE(image + 4), size - 8);
  EXPECT_EQ(std::string((char*)image + 8, 8), "WAVEfmt ");
  EXPECT_EQ(LoadU32LE(image + 16), 16u);
  EXPECT_EQ(LoadU16LE(image + 20), 1);       // PCM
  EXPECT_EQ(LoadU16LE(image + 22), 2);       // channels
  EXPECT_EQ(LoadU32LE(image + 24), 44100u);  // rate
  EXPECT_EQ(LoadU32LE(image + 28), 176400u);
  EXPECT_EQ(LoadU16LE(image + 32), 4);
  EXPECT_EQ(LoadU16LE(image + 34), 16);
  EXPECT_EQ(std::string((char*)image + 36, 4), "data");
  EXPECT_EQ(LoadU32LE(image + 40), (uint32_t)ref.size());
  EXPECT_EQ(std::string((char*)image + 44, ref.size()), ref);

  // Starts as a non-null mark, to show that a failed decode sets the pointer to null itself.
  uint8_t* none = (uint8_t*)1;
  EXPECT_EQ(OggDecodeToWave((const uint8_t*)"OggS", 4, &none, &size), 0);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
