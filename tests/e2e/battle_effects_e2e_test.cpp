// Battle effects as the player sees them on the demo game: an enemy archer's arrow, a small spark,
// drawn frame by frame where it flies, from the archer toward the party member it aims at; and the
// burst of a skill's hit where its arrow lands, fading as it grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qk_process.h"
#include "support/dib_pixels.h"

namespace {

// The party and the bandit sleep; an archer of the enemy side (computer mode 2) stands at (3, 0),
// two cells from the leader's partner at (1, 0), and shoots at it in its first turns. The spawn is
// SIMULATION operation 8: event area, side, type row, facing, x, z, three ai bytes, slot.
std::string ArcherScript(int typeRow, int slot) {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][1][6][999][0][0];\n\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\t$SIMULATION[6][10][10][6][999][0][0];\n"
         "\t$SIMULATION[8][0][2][" + std::to_string(typeRow) + "][6][3][0][2][0][0][" + std::to_string(slot) +
         "];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t}\n}\n";
}

// Runs the archer's battle and captures the frames of passes first..last, past its map title.
std::vector<DibSurface> ArcherFrames(int typeRow, int slot, int first, int last) {
  e2e::GameInstall install;
  install.AddScript("T_EFFECTS", ArcherScript(typeRow, slot));
  e2e::QkOptions options;
  options.startScript = "T_EFFECTS";
  options.seed = 17;
  options.input = e2e::kPastTheMapTitle;
  for (int pass = first; pass <= last; ++pass)
    options.input += std::to_string(pass) + " capture f" + std::to_string(pass) + ".bmp\n";
  options.input += std::to_string(last + 2) + " quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, "ERROR"), 0u) << r.stderrText;
  std::vector<DibSurface> shots(last - first + 1);
  for (int pass = first; pass <= last; ++pass)
    EXPECT_TRUE(e2e::LoadBmp(install.file("f" + std::to_string(pass) + ".bmp"), shots[pass - first])) << pass;
  return shots;
}

// The spark's warm white (the flash picture's core and rim, added over the map).
bool Spark(uint32_t p) {
  const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r >= 0xF0 && g >= 0xD0 && b >= 0x60 && b <= 0xE0;
}

struct Appeared {
  int count = 0;
  int left = 800, top = 600, right = -1, bottom = -1;
  // A small spot, as the spark is: no line of a sprite, no view that turned.
  bool Spot() const { return count >= 60 && right - left < 48 && bottom - top < 48; }
  // Wider than any spot: the burst of a hit.
  bool Burst() const { return count >= 400 && right - left >= 48; }
  double CentreX() const { return (left + right) / 2.0; }
  double CentreY() const { return (top + bottom) / 2.0; }
};

// The spark's pixels in the map's part of the screen that were not there in the frame before.
Appeared SparkAppeared(const DibSurface& before, const DibSurface& now) {
  Appeared a;
  for (int y = 100; y < 460; ++y)
    for (int x = 200; x < 600; ++x)
      if (Spark(qktest::Pixel(now, x, y)) && !Spark(qktest::Pixel(before, x, y))) {
        ++a.count;
        a.left = std::min(a.left, x), a.right = std::max(a.right, x);
        a.top = std::min(a.top, y), a.bottom = std::max(a.bottom, y);
      }
  return a;
}

// The light a frame adds to an earlier one in the box of radius 70 about (cx, cy): the sum of the
// rises of red + green + blue.
int64_t AddedLight(const DibSurface& before, const DibSurface& now, int cx, int cy) {
  auto sum = [](uint32_t p) { return int64_t(p >> 16) + int64_t((p >> 8) & 0xFF) + int64_t(p & 0xFF); };
  int64_t light = 0;
  for (int y = cy - 70; y < cy + 70; ++y)
    for (int x = cx - 70; x < cx + 70; ++x)
      light += std::max<int64_t>(0, sum(qktest::Pixel(now, x, y)) - sum(qktest::Pixel(before, x, y)));
  return light;
}

TEST(BattleEffectsE2e, AnArrowIsDrawnWhereItFliesFrameByFrame) {
  // Type row 2 shoots plain arrows; its first fly from about pass 215 on, each for three frames.
  const std::vector<DibSurface> shots = ArcherFrames(2, 0, 205, 245);
  ASSERT_FALSE(HasFailure());
  // Frames in which a spark shows where it was not a frame before, and where it is.
  std::vector<double> seenAt;
  int flights = 0;
  bool flying = false;
  for (size_t i = 1; i < shots.size(); ++i) {
    const Appeared a = SparkAppeared(shots[i - 1], shots[i]);
    if (a.Spot() && !flying) ++flights;
    if (a.Spot() && flights == 1) seenAt.push_back(a.CentreX());
    flying = a.Spot();
  }
  EXPECT_GE(flights, 1) << "an arrow was drawn";
  ASSERT_GE(seenAt.size(), 2u) << "over more than one frame";
  // The archer stands to the right of its target on the screen: the arrow moves left as it flies.
  for (size_t i = 1; i < seenAt.size(); ++i) EXPECT_LT(seenAt[i], seenAt[i - 1] - 5) << i;
}

TEST(BattleEffectsE2e, AWindArrowBurstsWhereItLands) {
  // Type row 19 carries the wind arrow and begins it at pass 292; the arrow flies at about pass 300,
  // and the hit's burst plays where it lands for its twelve frames.
  const std::vector<DibSurface> shots = ArcherFrames(19, 12, 290, 320);
  ASSERT_FALSE(HasFailure());
  Appeared landing;  // the arrow's last spot
  size_t beforeArrow = 0;
  std::vector<Appeared> bursts;
  for (size_t i = 1; i < shots.size(); ++i) {
    const Appeared a = SparkAppeared(shots[i - 1], shots[i]);
    if (a.Spot() && !landing.count) beforeArrow = i - 1;
    if (a.Spot() && bursts.empty()) landing = a;
    if (a.Burst() && landing.count) bursts.push_back(a);
  }
  ASSERT_GT(landing.count, 0) << "the arrow was drawn";
  ASSERT_GE(bursts.size(), 6u) << "a burst after the arrow, frame after frame";
  // It blooms one step on from the arrow's last spot along its flight (down and to the left), and
  // grows about the same place.
  const Appeared& first = bursts.front();
  EXPECT_LT(first.CentreX(), landing.CentreX());
  EXPECT_GT(first.CentreY(), landing.CentreY());
  EXPECT_LT(landing.CentreX() - first.CentreX(), 80);
  EXPECT_LT(first.CentreY() - landing.CentreY(), 80);
  int widest = 0;
  for (const Appeared& b : bursts) {
    EXPECT_NEAR(b.CentreX(), first.CentreX(), 16);
    EXPECT_NEAR(b.CentreY(), first.CentreY(), 16);
    widest = std::max(widest, b.right - b.left);
  }
  // From its first frame, some 80 wide, it widens by about a third.
  EXPECT_GT(widest, first.right - first.left + 24) << "it grows";
  // And it fades as it grows: in its last frame it adds well under half the light it added at its
  // brightest (a burst that kept its strength would be brightest last).
  std::vector<int64_t> light;
  for (size_t i = beforeArrow + 1; i < shots.size(); ++i)
    light.push_back(AddedLight(shots[beforeArrow], shots[i], (int)first.CentreX(), (int)first.CentreY()));
  const int64_t brightest = *std::max_element(light.begin(), light.end());
  size_t last = 0;
  for (size_t i = 0; i < light.size(); ++i)
    if (light[i] * 10 > brightest) last = i;
  EXPECT_LT(light[last] * 2, brightest) << "the burst's last frame";
}

}  // namespace
