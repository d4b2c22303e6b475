#include "title_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// What the first roads through a run leave in use for good, 7.5 MB at most: after the first new
// game and battle 5.5 to 7 MB (the new game's picture of the screen for the saves, the strategy
// part's faces, a unit texture, glyphs of the gauges' digits, the GL driver's own), after the first
// script end of a battle left through its menu 1.2 MB more. A battle whose unit sprites are not
// released leaves 17 MB, one whose release is skipped 47 MB.
constexpr double kFirstRoadsKeepKb = 9 * 1024;
// What a battle may add to the bytes in use once every road of the run has been taken (0.1 MB).
constexpr double kLaterBattleKb = 1024;

}  // namespace

std::vector<MemoryLine> ReadMemory(const std::string& path) {
  std::vector<MemoryLine> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    MemoryLine m;
    if (s >> m.pass >> m.residentKb >> m.anonKb >> m.inUseKb) lines.push_back(m);
  }
  return lines;
}

void DrawOnTheProgramsThread(std::map<std::string, std::string>* env) { (*env)["LP_NUM_THREADS"] = "0"; }

void ExpectTitlesHoldTheirMemory(const std::vector<MemoryLine>& titles) {
  // The figures of every title, for the run's log.
  for (const MemoryLine& m : titles)
    std::printf("title at pass %d: resident %.1f MB, anonymous %.1f MB, in use %.1f MB\n", m.pass, m.residentKb / 1024,
                m.anonKb / 1024, m.inUseKb / 1024);
  ASSERT_GE(titles.size(), 4u) << "the first title and one after each of three battles";
  // By the second battle's end every road of the run has been taken once: the first battle's end
  // and the second's beginning. The anonymous pages the first battle made the program keep are
  // the measure of the rest.
  const MemoryLine &first = titles[0], &afterFirstBattle = titles[1];
  ASSERT_GT(first.inUseKb, 0.0);
  for (size_t i = 1; i < titles.size(); ++i) {
    const MemoryLine& m = titles[i];
    EXPECT_LE(m.inUseKb, first.inUseKb + kFirstRoadsKeepKb)
        << "after battle " << i << ": " << m.inUseKb / 1024 << " MB in use against " << first.inUseKb / 1024;
    EXPECT_LE(m.residentKb, first.residentKb * 1.25)
        << "after battle " << i << ": " << m.residentKb / 1024 << " MB resident against " << first.residentKb / 1024;
  }
  for (size_t i = 2; i < titles.size(); ++i) {
    const MemoryLine& m = titles[i];
    if (i >= 3)
      EXPECT_LE(m.inUseKb, titles[i - 1].inUseKb + kLaterBattleKb)
          << "battle " << i << " left " << (m.inUseKb - titles[i - 1].inUseKb) / 1024 << " MB in use";
    EXPECT_LE(m.anonKb, afterFirstBattle.anonKb * 1.05)
        << "after battle " << i << ": " << m.anonKb / 1024 << " MB anonymous against " << afterFirstBattle.anonKb / 1024
        << " after the first";
  }
}

}  // namespace e2e
