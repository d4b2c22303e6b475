// The strategy part as the scenario layer reaches it: a save read back into the game takes down a
// screen that was still running, so that the loaded script builds its own afresh.
#include <gtest/gtest.h>

#include <vector>

#include "app/strategy_link.h"
#include "scenario/save_file.h"
#include "scenario/strategy_entries.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"

namespace {

TEST(StrategyLink, ReadingASaveBlockReleasesARunningScreen) {
  RegisterStrategyEntries();
  std::vector<uint8_t> block(kStrategyStateBytes, 0);
  block[0] = 0x41;  // the first letter of person 0's name
  gSubFrameRunning = 1;
  gSubFrameStep = 12;
  StrategyReadSaveBlock(block.data());
  EXPECT_EQ(gSubFrameRunning, 0u);
  EXPECT_EQ(gSubFrameStep, 0);
  EXPECT_EQ(gSubFrameSave.persons[0].name[0], 0x41) << "the block is read all the same";
}

}  // namespace
