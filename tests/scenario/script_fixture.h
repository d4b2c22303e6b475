// A scene with its scripts in a temporary game folder, a command table that records its calls, the
// box recorder and a hand-driven clock.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenario/script_scene.h"
#include "support/test_support.h"

namespace scripttest {

// Every call of the recording commands, as "NAME arg arg".
extern std::vector<std::string> gCalls;
// Times the battle's snapshot flag was raised.
extern int gSnapshotDirtyCount;

// Installs the recording table:
//   REC [a][b]...  immediate; records its bracket texts
//   BLOCK [n]      blocking; records "BLOCK n first-call-flag", done on the n-th call
//   CONT [n]       continuing; the same
//   ONCE           once, then the frame ends
//   WAIT [ms]      blocking; done when ms have passed on the clock since its first call
//   SIMULATION     immediate; records itself
//   SELECTWORD     immediate; records itself
//   EMPTY          immediate, with no handler yet
void InstallRecordingCommands();

// The stored form of a script text (the text as the compiler gives it, Shift-JIS).
std::string Encode(const std::string& text);

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "<game>\Data\Script\<name>.cs".
  void WriteScript(const std::string& name, const std::string& text);
  // Writes and loads the script "TEST"; fails the test when the load fails.
  void Load(const std::string& text);
  // Runs a frame at a time (33 ms apart) until the script stops for good or maxFrames have run.
  std::vector<int> RunFrames(int maxFrames = 20);
  // Texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const;
  std::vector<std::string> BoxTitles() const;

  qktest::TempDir dir_;
  std::unique_ptr<ScriptScene> scene_;
};

// Each expected piece is found in the box of the same place, and there are as many boxes.
void ExpectBoxes(const std::vector<std::string>& texts, const std::vector<std::string>& pieces);

}  // namespace scripttest
