// The picture commands on a scene with its work screen and message canvas, a temporary game folder
// for loose pictures, and the box recorder; commands are called as the interpreter calls them, one
// frame at a time.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/base/game_folders.h"
#include "message_fixture.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace commandtest {

using messagetest::Input;

// A BMP (or TGA) file image of w x h at 24 bits, every pixel `raw` (0xRRGGBB).
inline std::string Picture(int32_t w, int32_t h, uint32_t raw, int asTga) {
  DibSurface s;
  EXPECT_TRUE(s.CreateDibSurface(w, h, 24));
  s.FillDibRect(0, 0, w - 1, h - 1, raw);
  void* block = nullptr;
  uint32_t size = 0;
  EXPECT_TRUE(s.SaveDibSurface(&block, &size, asTga));
  std::string image((const char*)block, size);
  std::free(block);
  return image;
}

// 0xRRGGBB of screen pixel (x, y) of a 24- or 32-bit surface.
inline uint32_t Pixel(const DibSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.ScreenRow(y) + x * (int32_t)(s.bpp / 8);
  return p[0] | p[1] << 8 | p[2] << 16;
}

class SceneCommandTest : public messagetest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game_.path()).c_str());
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    EXPECT_TRUE(MessageBoxRecorded().empty()) << "the picture commands show no boxes";
    MessageBoxRecorderEnd();
    gGameDir[0] = 0;
    MessageTest::TearDown();
  }

  // "<game>\Data\Graphic\<folder>\<file>".
  void WriteGraphic(const std::string& folder, const std::string& file, const std::string& bytes) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/" + folder + "/" + file), bytes));
  }

  // One call of a command handler with these arguments, as one frame; the frame's input is set
  // first. The handler reads the text afresh each time, as the interpreter has it do.
  int Run(int (*handler)(ScriptScene&, const char*&), const std::string& args, const Input& in = {}) {
    SetInput(in);
    const char* p = args.c_str();
    int result = handler(*scene_, p);
    ClockAdvance(33);
    return result;
  }
  // Calls until the handler reports 1; the number of calls, or -1 after max.
  int CallsToFinish(int (*handler)(ScriptScene&, const char*&), const std::string& args, int max,
                    const Input& in = {}) {
    for (int i = 1; i <= max; ++i)
      if (Run(handler, args, in)) return i;
    return -1;
  }

  qktest::TempDir game_;
};

}  // namespace commandtest
