// The movie player in the game's own window: a movie plays to its end through the window's
// notification, a press that began during the movie skips it (unless it cannot be skipped), the
// window answers nothing while the movie is let go, and a missing movie is passed over silently.
#include "sound/movie_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "base/app_frame.h"
#include "base/game_folders.h"
#include "app/dib_presenter.h"
#include "app_window_fixture.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "movie_writer.h"
#include "sound/sound_play.h"
#include "support/test_support.h"

namespace {

class MoviePlayerTest : public qktest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    RegisterDibPresenter();
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(DxCreate(0));
    std::memcpy(savedGameDir_, gGameDir, sizeof gGameDir);
    std::snprintf(gGameDir, sizeof gGameDir, "%s", dir_.path().c_str());
    gPackInGameDir[kPackMovie1] = 1;
    MovieSpec spec;
    spec.width = 160;
    spec.height = 120;
    spec.seconds = 1.5;
    std::string error;
    path_ = dir_.file("Pack/MOVIE1.pak");
    ASSERT_TRUE(qktest::WriteHostFile(path_, ""));
    ASSERT_EQ(WriteMovie(path_.c_str(), spec, &error), 1) << error;
  }
  void TearDown() override {
    MovieStop();
    std::memcpy(gGameDir, savedGameDir_, sizeof gGameDir);
    AppWindowTest::TearDown();
  }
  // Plays the test movie modally; the time it took on the test clock.
  uint32_t Play(uint32_t* flag, int* result = nullptr) {
    const uint32_t start = ClockMs();
    const int r = MoviePlayModal(gMainWindow, path_.c_str(), 0, flag);
    if (result) *result = r;
    return ClockMs() - start;
  }
  // The colour of the lower middle of what the window shows.
  uint32_t Shown() {
    DibSurface frame;
    if (!CaptureBackBuffer(&frame)) return 0xFFFFFFFF;
    const uint8_t* p = frame.ScreenRow(450) + 3 * 400;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  qktest::TempDir dir_;
  std::string path_;
  char savedGameDir_[kGamePathSize];
};

TEST_F(MoviePlayerTest, AMoviePlaysToItsEndOverTheWholeWindow) {
  uint32_t flag = 0;
  int result = 0;
  const uint32_t took = Play(&flag, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(gMovieCompleted, 1u);  // through the window's notification message
  EXPECT_EQ(gMoviePlaying, 0u);
  EXPECT_GE(took, 1400u);
  EXPECT_LE(took, 1800u);
  // The last picture, the second second's colour, stretched over the 800x600 window.
  EXPECT_PRED2(MovieColourClose, Shown(), kMovieColours[1]);
}

TEST_F(MoviePlayerTest, OnlyAPressThatBeganDuringTheMovieSkipsIt) {
  struct Case {
    const char* what;
    std::function<void()> before;  // queued before the movie opens; pumped inside it
    uint32_t unskippable;
    uint32_t skipped;
  } cases[] = {
      {"a key pressed during the movie", [] { SendKeyEvent(kVkSpace, 0); }, 0, 1},
      {"a click during the movie", [] { InjectMouseButton(kVkLButton, 1, 100, 100); }, 0, 1},
      {"Esc", [] { SendKeyEvent(kVkEscape, 0); }, 0, 1},
      {"a key held from before the movie",
       [] {
         SendKeyEvent(kVkReturn, 0);
         WindowPumpMessages();
       },
       0, 0},
      {"the left button held from before",
       [] {
         InjectMouseButton(kVkLButton, 1, 100, 100);
         WindowPumpMessages();
       },
       0, 0},
      {"Alt+Enter",
       [] {
         SendKeyEvent(kVkMenu, 0);
         SendKeyEvent(kVkReturn, 0);
       },
       0, 0},
      {"a press on an unskippable movie", [] { SendKeyEvent(kVkSpace, 0); }, 1, 0},
      {"a minimised window, even unskippable", [] { WindowTestInject(kTestMinimised); }, 1, 1},
  };
  for (const Case& c : cases) {
    KeyStateTestReset();
    WindowShow(kSwRestore);
    WindowPumpMessages();
    c.before();
    uint32_t flag = c.unskippable;
    const uint32_t took = Play(&flag);
    EXPECT_EQ(flag, c.skipped) << c.what;
    if (c.skipped)
      EXPECT_LT(took, 200u) << c.what;
    else
      EXPECT_GE(took, 1400u) << c.what;
    EXPECT_EQ(gMoviePlaying, 0u) << c.what;
  }
  KeyStateTestReset();
}

TEST_F(MoviePlayerTest, ClosingTheWindowEndsTheMovie) {
  WindowTestInject(kTestClose);
  uint32_t flag = 0;
  EXPECT_LT(Play(&flag), 200u);
  EXPECT_EQ(gMainWindow, 0u);
  EXPECT_EQ(gMoviePlaying, 0u);
}

TEST_F(MoviePlayerTest, WhileTheMovieIsLetGoTheWindowAnswersNothing) {
  gMovieReleasing = 1;
  EXPECT_EQ(WindowSendMessage(kWmClose, 0, 0), 0);
  EXPECT_EQ(WindowSendMessage(kWmPaint, 0, 0), 0);
  EXPECT_EQ(WindowExists(), 1);  // the close was not handled
  gMovieReleasing = 0;
  EXPECT_EQ(gMainWindow, 1u);
}

TEST_F(MoviePlayerTest, AFullScreenRequestWaitsForTheMovieToClose) {
  gMoviePlaying = 1;
  gFullScreenToggleRequest = 1;
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(gFullScreenToggleRequest, 1u);
  EXPECT_EQ(gFullScreen, 0u);
  gMoviePlaying = 0;
  ASSERT_EQ(AppFrameStep(), 1);
  EXPECT_EQ(gFullScreenToggleRequest, 0u);
  EXPECT_EQ(gFullScreen, 1u);
}

TEST_F(MoviePlayerTest, TheCommandPlaysByNameInWindowAndFullScreenAndBringsTheMusicBack) {
  for (int full : {0, 1}) {
    if (full) {
      gFullScreenToggleRequest = 1;
      ASSERT_EQ(AppFrameStep(), 1);
      ASSERT_EQ(gFullScreen, 1u);
    }
    std::strcpy(gBgmName, "BGM_01");
    uint32_t flag = 0;
    const uint32_t start = ClockMs();
    MoviePlay("movie1", &flag);
    EXPECT_GE(ClockMs() - start, 1400u) << full;
    EXPECT_EQ(flag, 0u) << full;
    EXPECT_STREQ(gBgmName, "BGM_01") << full;
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(MoviePlayerTest, AMissingMovieIsPassedOverSilently) {
  std::strcpy(gBgmName, "BGM_02");
  uint32_t flag = 1;
  const uint32_t start = ClockMs();
  MoviePlay("NOSUCH", &flag);
  EXPECT_LT(ClockMs() - start, 100u);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(gMoviePlaying, 0u);
  EXPECT_STREQ(gBgmName, "BGM_02");  // the music is started again all the same
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
