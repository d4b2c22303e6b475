// What the player sees: the work screen reaches the window through the 3D device every frame, with
// the demo's system images; without the message window's image the game does not start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "base/pak_archive.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/paths.h"
#include "qk_process.h"

namespace {

using e2e::GameInstall;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string DemoSystemArchive() {
  const char* game = std::getenv("QK_GAME_DIR");
  return qktest::ReadHostFile(std::string(game ? game : "game") + "/Pack/SYSTEM.pak");
}

TEST(ScreenE2e, ThePresentedFrameIsTheWorkScreen) {
  GameInstall install;
  std::string demo = DemoSystemArchive();
  ASSERT_FALSE(demo.empty()) << "the demo game's SYSTEM.pak is missing: build the target 'game'";
  ASSERT_TRUE(qktest::WriteHostFile(install.gameDir() + "/Pack/SYSTEM.pak", demo));
  std::string capture = install.file("frame.bmp");
  // A mode without a screen (10) leaves the pattern on the work screen.
  e2e::QkOptions options;
  options.env = {{"QK_TEST_PATTERN", "1"}, {"QK_TEST_GAME_MODE", "10"}};
  options.input = "5 capture frame.bmp\n6 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;

  DibSurface frame, work;
  ASSERT_TRUE(e2e::LoadBmp(capture, frame));
  ASSERT_TRUE(e2e::LoadBmp(capture + ".work.bmp", work));
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  ASSERT_EQ(work.width, 800);
  ASSERT_EQ(work.height, 600);
  int wrong = 0;
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      uint32_t want = qktest::Pixel(work, x, y), got = qktest::Pixel(frame, x, y);
      colours.insert(want);
      if (got != want && wrong++ < 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " for " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(colours.size(), 10000u);  // the pattern, not a blank screen
}

TEST(ScreenE2e, WithoutTheMessageFrameStartUpEndsWithMinusOne) {
  GameInstall install;
  std::string path = HostToGamePath(install.gameDir() + "/Pack/SYSTEM.pak");
  ASSERT_EQ(WriteArchive(path.c_str(), {{"SYSTEM.TXT", "e2e"}}), 1);
  e2e::QkResult r = e2e::RunQk(install, {});
  EXPECT_EQ(r.exitCode, -1) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, U8(u8"システムＣＧ: ファイルが見つかりません。\nMessageFrame")), 1u) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, U8(u8"ERROR: システムグラフィックの設定中にエラーが発生しました。")), 1u);
  EXPECT_TRUE(r.frames.empty());  // no frame ran
}

}  // namespace
