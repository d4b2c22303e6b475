// Movie decoding: pictures follow the clock, the end is posted once, the sound track reaches the
// device only when attached, and files that are no movie (or that name other files) are refused.
#include "platform/movie.h"

#include <gtest/gtest.h>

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

std::string WriteTestMovie(const qktest::TempDir& dir, double seconds, int withSound) {
  MovieSpec spec;
  spec.width = 160;
  spec.height = 120;
  spec.seconds = seconds;
  spec.withSound = withSound;
  const std::string path = dir.file("MOVIE1.pak");
  std::string error;
  EXPECT_EQ(WriteMovie(path.c_str(), spec, &error), 1) << error;
  return path;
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
