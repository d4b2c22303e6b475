// The picture commands on a scene with its work screen and message canvas, a temporary game folder
// for loose pictures, and the box recorder; commands are called as the interpreter calls them, one
// frame at a time.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/game_folders.h"
#include "message_fixture.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "support/test_support.h"
#include "support/dib_pixels.h"

namespace commandtest {

using messagetest::Input;

using qktest::Picture;
using qktest::Pixel;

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
