// "FUNCTION" and "SIMULATION": their integer arguments up to the command's end, the road taken
// while the strategy part or the battle is not there, and the running and finished results of an
// installed entry.
#include "scenario/bridge_commands.h"

#include <vector>

#include "base/app_frame.h"
#include "scenario/bridge_entries.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

// Both recorders are handed to the commands as plain function pointers and have no test object to
// write to, so they report through these two globals: the arguments of the latest call, and the
// number of calls left before the fake screen says it is finished.
std::vector<int32_t> gSeen;
int gCallsLeft = 0;

// Counts down before comparing. With gCallsLeft at 3 the results are 0, 0, 1; with 1 the first
// call already returns 1.
int RecordingScreen(const int32_t args[kFunctionArgCount]) {
  gSeen.assign(args, args + kFunctionArgCount);
  return --gCallsLeft <= 0;
}

int RecordingBattle(const int32_t args[kSimulationArgCount]) {
  gSeen.assign(args, args + kSimulationArgCount);
  return 1;
}

class BridgeCommandTest : public SceneCommandTest {
 protected:
  // The entries are program-wide, so they go back to null here. Otherwise the tests that expect
  // the strategy part or the battle to be absent would call a recorder left by an earlier test.
  void TearDown() override {
    gScriptBridgeEntries = {nullptr, nullptr};
    gSkipScreenDraw = 0;
    SceneCommandTest::TearDown();
  }
  // One call; *rest is what follows the arguments read.
  int Call(int (*handler)(ScriptScene&, const char*&), const char* args, std::string* rest = nullptr) {
    const char* p = args;
    int result = handler(*scene_, p);
    if (rest) *rest = p;
    return result;
  }
};

TEST_F(BridgeCommandTest, FunctionWithoutTheStrategyPartSetsV0AndIsDone) {
  // A nonzero start value, so that the 0 checked below can only come from the command's own write.
  scene_->V[0] = 7;
  std::string rest;
  EXPECT_EQ(Call(FunctionScriptCommand, "[3][1][2];$NEXT", &rest), 1);
  EXPECT_EQ(scene_->V[0], 0);
  EXPECT_EQ(rest, ";$NEXT");
  EXPECT_EQ(gSkipScreenDraw, 0u) << "nothing drew the frame instead of the work screen";
}

TEST_F(BridgeCommandTest, ArgumentsStopAtTheCommandsEndAndMissingOnesAreZero) {
  gScriptBridgeEntries.subFrameFunc = RecordingScreen;
  gScriptBridgeEntries.simulationCommand = RecordingBattle;
  struct Case {
    int (*handler)(ScriptScene&, const char*&);
    const char* args;
    std::vector<int32_t> values;
  };
  // FUNCTION passes on ten values and SIMULATION eleven, so the rows with one argument too many
  // lose their last one. In the first row [9] stands behind the semicolon and must not be read.
  // Neighbouring rows expect different values, so a stale gSeen from the row before would fail.
  const Case cases[] = {
      {FunctionScriptCommand, "[4];[9]", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {FunctionScriptCommand, "[1][2][3][4][5][6][7][8][9][10][11];", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {SimulationScriptCommand, "[2][-5][6];", {2, -5, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
      {SimulationScriptCommand, "[1][2][3][4][5][6][7][8][9][10][11][12];", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Lets RecordingScreen finish on its first call, so both handlers can be expected to return 1.
    // RecordingBattle does not look at the counter.
    gCallsLeft = 1;
    EXPECT_EQ(Call(c.handler, c.args), 1);
    EXPECT_EQ(gSeen, c.values);
  }
}

TEST_F(BridgeCommandTest, FunctionRunsUntilTheScreenFinishes) {
  gScriptBridgeEntries.subFrameFunc = RecordingScreen;
  gCallsLeft = 3;
  EXPECT_EQ(Call(FunctionScriptCommand, "[5][1];"), 0);
  EXPECT_EQ(gSkipScreenDraw, 1u) << "the screen draws the frame itself";
  EXPECT_EQ(Call(FunctionScriptCommand, "[5][1];"), 0);
  EXPECT_EQ(Call(FunctionScriptCommand, "[5][1];"), 1);
}

TEST_F(BridgeCommandTest, SimulationWithoutTheBattleIsDone) {
  std::string rest;
  // The arguments are stepped over even though no entry takes them, so the script goes on at the
  // semicolon.
  EXPECT_EQ(Call(SimulationScriptCommand, "[0][1];", &rest), 1);
  EXPECT_EQ(rest, ";");
}

}  // namespace
}  // namespace commandtest
