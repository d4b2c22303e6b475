// Movie decoding: pictures follow the clock, the end is posted once, the sound track reaches the
// device only when attached, and files that are no movie (or that name other files) are refused.
#include "platform/movie.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "movie_writer.h"
#include "platform/clock.h"
#include "platform/sound_device.h"
#include "support/test_support.h"
#include "window_fixture.h"

namespace {

constexpr uint32_t kNotify = 0x0500;

std::string WriteTestMovie(const qktest::TempDir& dir, double seconds, int withSound, int width = 160,
                           const char* name = "MOVIE1.pak", int channels = 2) {
  MovieSpec spec;
  spec.width = width;
  spec.height = 120;
  spec.seconds = seconds;
  spec.withSound = withSound;
  spec.channels = channels;
  const std::string path = dir.file(name);
  std::string error;
  EXPECT_EQ(WriteMovie(path.c_str(), spec, &error), 1) << error;
  return path;
}

// Every picture of the movie as the decoder gives it, turned into BGRA rows by the plain BT.601
// formula: what the player's pictures must show, whatever the scaler does.
std::vector<std::vector<uint8_t>> DecoderPictures(const std::string& path, int* width, int* height) {
  std::vector<std::vector<uint8_t>> pictures;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return pictures;
  avformat_find_stream_info(format, nullptr);
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(c, format->streams[index]->codecpar);
  avcodec_open2(c, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  auto clamp = [](double v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); };
  auto receive = [&] {
    while (avcodec_receive_frame(c, f) == 0) {
      *width = f->width;
      *height = f->height;
      std::vector<uint8_t> bgra((size_t)f->width * f->height * 4);
      for (int y = 0; y < f->height; ++y)
        for (int x = 0; x < f->width; ++x) {
          const double l = 1.164 * (f->data[0][y * f->linesize[0] + x] - 16);
          const double u = f->data[1][y / 2 * f->linesize[1] + x / 2] - 128;
          const double v = f->data[2][y / 2 * f->linesize[2] + x / 2] - 128;
          uint8_t* p = &bgra[((size_t)y * f->width + x) * 4];
          p[0] = clamp(l + 2.018 * u);
          p[1] = clamp(l - 0.813 * v - 0.391 * u);
          p[2] = clamp(l + 1.596 * v);
          p[3] = 255;
        }
      pictures.push_back(std::move(bgra));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index) {
      avcodec_send_packet(c, packet);
      receive();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(c, nullptr);
  receive();
  av_frame_free(&f);
  av_packet_free(&packet);
  avcodec_free_context(&c);
  avformat_close_input(&format);
  return pictures;
}

// The colour (0xRRGGBB) in the lower half of the newest picture, away from the bar.
uint32_t PictureColour(MovieStream* m) {
  const uint8_t* px;
  uint32_t stride;
  int32_t w, h;
  if (!MovieStreamFrame(m, &px, &stride) || !MovieStreamVideoSize(m, &w, &h)) return 0xFFFFFFFF;
  const uint8_t* p = px + (size_t)(h * 3 / 4) * stride + (size_t)(w / 2) * 4;
  return (uint32_t)p[2] << 16 | p[1] << 8 | p[0];
}

class MovieStreamTest : public qktest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ClockSetManual(true, 5000);
  }
  void TearDown() override {
    MovieStreamClose(movie_);
    ClockSetManual(false);
    WindowTest::TearDown();
  }
  // Steps the clock until the end is queued; the position then, or 0 when it never came.
  uint32_t RunToEnd(uint32_t stepMs, SoundDevice* mixer = nullptr) {
    for (int i = 0; i < 1000; ++i) {
      ClockAdvance(stepMs);
      if (mixer) {
        std::vector<int16_t> out(2 * 44100 * stepMs / 1000);
        SoundDeviceMix(mixer, out.data(), (uint32_t)out.size() / 2);
      }
      MovieStreamAdvance(movie_);
      int32_t code;
      intptr_t p1, p2;
      if (MovieStreamGetEvent(movie_, &code, &p1, &p2)) {
        EXPECT_EQ(code, kMovieEventComplete);
        return MovieStreamPositionMs(movie_);
      }
    }
    return 0;
  }
  qktest::TempDir dir_;
  MovieStream* movie_ = nullptr;
};

TEST_F(MovieStreamTest, PicturesFollowTheClockAndTheEndIsPostedOnce) {
  ASSERT_EQ(MovieStreamOpen(WriteTestMovie(dir_, 2.0, 1).c_str(), &movie_), 1);
  int32_t w = 0, h = 0;
  ASSERT_EQ(MovieStreamVideoSize(movie_, &w, &h), 1);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(MovieStreamHasAudio(movie_), 1);
  EXPECT_NEAR((double)MovieStreamDurationMs(movie_), 2000.0, 150.0);

  const uint8_t* px;
  uint32_t stride;
  EXPECT_EQ(MovieStreamFrame(movie_, &px, &stride), 0);  // nothing decoded yet
  MovieStreamSetNotify(movie_, kNotify);
  ASSERT_EQ(MovieStreamRun(movie_), 1);
  EXPECT_EQ(MovieStreamAdvance(movie_), 1);
  EXPECT_PRED2(MovieColourClose, PictureColour(movie_), kMovieColours[0]);
  EXPECT_EQ(MovieStreamAdvance(movie_), 0);  // the clock has not moved: no new picture

  ClockAdvance(1200);
  EXPECT_EQ(MovieStreamAdvance(movie_), 1);
  EXPECT_PRED2(MovieColourClose, PictureColour(movie_), kMovieColours[1]);

  // A stopped movie holds its place.
  ASSERT_EQ(MovieStreamStop(movie_), 1);
  const uint32_t held = MovieStreamPositionMs(movie_);
  ClockAdvance(5000);
  EXPECT_EQ(MovieStreamPositionMs(movie_), held);
  EXPECT_EQ(MovieStreamAdvance(movie_), 0);
  ASSERT_EQ(MovieStreamRun(movie_), 1);

  const uint32_t end = RunToEnd(40);
  EXPECT_GE(end, 1900u);
  EXPECT_LE(end, 2200u);
  for (int i = 0; i < 5; ++i) {
    ClockAdvance(100);
    MovieStreamAdvance(movie_);
  }
  WindowPumpMessages();
  EXPECT_EQ(qktest::RecordedOf(kNotify).size(), 1u);
}

// Widths that are not a multiple of 16 are where the conversion's wide steps end inside a row: every
// column of every picture must still be the decoder's, and nothing written past the picture.
TEST_F(MovieStreamTest, EveryPictureMatchesTheDecoderAtAnyWidth) {
  for (int width : {162, 168, 200, 424}) {
    SCOPED_TRACE(width);
    const std::string path = WriteTestMovie(dir_, 0.5, 0, width);
    int refWidth = 0, refHeight = 0;
    const std::vector<std::vector<uint8_t>> reference = DecoderPictures(path, &refWidth, &refHeight);
    ASSERT_FALSE(reference.empty());
    ASSERT_EQ(refWidth, width);

    ASSERT_EQ(MovieStreamOpen(path.c_str(), &movie_), 1);
    ASSERT_EQ(MovieStreamRun(movie_), 1);
    size_t shown = 0;
    for (int step = 0; step < 100 && shown < reference.size(); ++step) {
      if (MovieStreamAdvance(movie_)) {
        const uint8_t* px;
        uint32_t stride;
        ASSERT_EQ(MovieStreamFrame(movie_, &px, &stride), 1);
        ASSERT_GE(stride, (uint32_t)width * 4);
        const std::vector<uint8_t>& want = reference[shown];
        int worst = 0, worstX = 0, worstY = 0;
        for (int y = 0; y < refHeight; ++y)
          for (int x = 0; x < width * 4; ++x) {
            const int d = std::abs((int)px[(size_t)y * stride + x] - (int)want[((size_t)y * width) * 4 + x]);
            if (d > worst) worst = d, worstX = x / 4, worstY = y;
          }
        EXPECT_LE(worst, 12) << "picture " << shown << " at " << worstX << "," << worstY;
        ++shown;
      }
      ClockAdvance(40);
    }
    EXPECT_EQ(shown, reference.size());
    MovieStreamClose(movie_);
    movie_ = nullptr;
  }
}

// Two movies joined into one file: the second one's timestamps start again and its sound has one
// channel where the first had two. Every picture still shows in turn, and the sound plays on to the
// end.
TEST_F(MovieStreamTest, AJoinedMovieShowsEveryPictureAndPlaysItsSoundToTheEnd) {
  const std::string joined = dir_.file("JOINED.pak");
  ASSERT_TRUE(qktest::WriteHostFile(
      joined, qktest::ReadHostFile(WriteTestMovie(dir_, 1.0, 1, 160, "stereo.pak", 2)) +
                  qktest::ReadHostFile(WriteTestMovie(dir_, 1.0, 1, 160, "mono.pak", 1))));
  int w, h;
  const size_t pictures = DecoderPictures(joined, &w, &h).size();
  ASSERT_GE(pictures, 48u);

  SoundDevice* device = nullptr;
  SoundDeviceManualMixing(true);
  ASSERT_EQ(SoundDeviceCreate(&device), 1);
  ASSERT_EQ(SoundDeviceSetFormat(device, {kPcmFormatTag, 2, 44100, 44100 * 4, 4, 16}), 1);
  ASSERT_EQ(MovieStreamOpen(joined.c_str(), &movie_), 1);
  ASSERT_EQ(MovieStreamAttachAudio(movie_, device), 1);
  ASSERT_EQ(MovieStreamSetVolume(movie_, 0), 1);
  ASSERT_EQ(MovieStreamRun(movie_), 1);
  size_t shown = 0;
  double loudestLate = 0;  // of the mixed output in the second movie's time
  uint32_t end = 0;
  for (int step = 0; step < 200 && !end; ++step) {
    shown += MovieStreamAdvance(movie_);
    int32_t code;
    intptr_t p1, p2;
    if (MovieStreamGetEvent(movie_, &code, &p1, &p2)) end = MovieStreamPositionMs(movie_);
    ClockAdvance(40);
    std::vector<int16_t> out(2 * 1764);
    SoundDeviceMix(device, out.data(), 1764);
    double sum = 0;
    for (int16_t v : out) sum += (double)v * v;
    if (MovieStreamPositionMs(movie_) > 1200 && MovieStreamPositionMs(movie_) < 1800)
      loudestLate = std::max(loudestLate, std::sqrt(sum / out.size()));
  }
  EXPECT_EQ(shown, pictures);
  EXPECT_GT(loudestLate, 2000.0);
  EXPECT_GE(end, 1900u);
  EXPECT_LE(end, 2300u);
  MovieStreamClose(movie_);
  movie_ = nullptr;
  SoundDeviceRelease(device);
  SoundDeviceManualMixing(false);
}

TEST_F(MovieStreamTest, FilesThatAreNoMovieAreRefused) {
  WriteTestMovie(dir_, 1.0, 0);
  struct Case {
    const char* what;
    std::string name, bytes;
  } cases[] = {
      {"missing", "none.pak", ""},
      {"empty", "empty.pak", std::string()},
      {"noise", "noise.pak", std::string(4096, '\x5A')},
      // A list naming the good movie: the player takes one file alone, never what it refers to.
      {"concat list", "list.pak", "ffconcat version 1.0\nfile MOVIE1.pak\n"},
  };
  // The list's relative name would resolve against the current folder.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  for (const Case& c : cases) {
    const std::string path = dir_.file(c.name);
    if (c.name != "none.pak") {
      ASSERT_TRUE(qktest::WriteHostFile(path, c.bytes));
    }
    MovieStream* m = nullptr;
    EXPECT_EQ(MovieStreamOpen(path.c_str(), &m), 0) << c.what;
    EXPECT_EQ(m, nullptr) << c.what;
    MovieStreamClose(m);
  }
  EXPECT_EQ(chdir(cwd), 0);
  std::free(cwd);
}

TEST_F(MovieStreamTest, TheSoundTrackPlaysOnlyWhenAttached) {
  SoundDevice* device = nullptr;
  SoundDeviceManualMixing(true);
  ASSERT_EQ(SoundDeviceCreate(&device), 1);
  ASSERT_EQ(SoundDeviceSetFormat(device, {kPcmFormatTag, 2, 44100, 44100 * 4, 4, 16}), 1);
  auto loudness = [&] {
    std::vector<int16_t> out(2 * 4410);
    SoundDeviceMix(device, out.data(), 4410);
    double sum = 0;
    for (int16_t s : out) sum += (double)s * s;
    return std::sqrt(sum / out.size());
  };
  const std::string path = WriteTestMovie(dir_, 1.0, 1);

  ASSERT_EQ(MovieStreamOpen(path.c_str(), &movie_), 1);
  ASSERT_EQ(MovieStreamRun(movie_), 1);
  MovieStreamAdvance(movie_);
  EXPECT_LT(loudness(), 1.0);
  MovieStreamClose(movie_);

  ASSERT_EQ(MovieStreamOpen(path.c_str(), &movie_), 1);
  ASSERT_EQ(MovieStreamAttachAudio(movie_, device), 1);
  ASSERT_EQ(MovieStreamSetVolume(movie_, 0), 1);
  ASSERT_EQ(MovieStreamRun(movie_), 1);
  MovieStreamAdvance(movie_);
  EXPECT_GT(loudness(), 2000.0);  // the tone, at 12000 peak
  // The end waits for the sound to play out, and comes once it has.
  EXPECT_GE(RunToEnd(20, device), 900u);
  MovieStreamClose(movie_);
  movie_ = nullptr;
  SoundDeviceRelease(device);
  SoundDeviceManualMixing(false);
}

}  // namespace
