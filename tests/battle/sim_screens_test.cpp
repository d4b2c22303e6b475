#include "battle/sim_picture.h"
#include "battle/sim_screens.h"
#include "sim_fixture.h"

namespace {

using SimScreens = SimFixture;

int gFadeDrawn = 0;  // frames drawn: the fade's count

// Without a battle frame to draw on, or without their pictures, the title and result screens end
// at once; the result screen hands the scene back either way.
TEST_F(SimScreens, EndWithoutFrameOrPictures) {
  gSkipScreenDraw = 0;
  EXPECT_EQ(Sim({2, 1}), 1);
  EXPECT_EQ(gSkipScreenDraw, 1u);
  gSkipScreenDraw = 1;
  EXPECT_EQ(Sim({4, 0}), 1);
  EXPECT_EQ(gSkipScreenDraw, 0u) << "scene screen restored";

  gSimHooks.drawFrame = [](int32_t, int32_t) { return 1; };
  gSimMapNumber = 42;  // no such pictures
  EXPECT_EQ(Sim({2, 1}), 1);
  EXPECT_EQ(gSimScreenStep, 0);
  V()[0] = 1;
  EXPECT_EQ(Sim({4, 0}), 1);
  EXPECT_EQ(gSimScreenStep, 0);
  for (const SimPicture& p : gSimPicture) EXPECT_EQ(p.shown, 0u);
  // A result code without a picture ends the screen as well.
  V()[0] = 3;
  EXPECT_EQ(Sim({4, 0}), 1);
}

// Without the title shown the operation waits for the colour quad's fade, which only advances
// as the battle is drawn.
TEST_F(SimScreens, TitleWithoutShowDrawsUntilTheFadeHasEnded) {
  gFadeDrawn = 0;
  gSimHooks.drawFrame = [](int32_t, int32_t) { return ++gFadeDrawn, 1; };
  gSimHooks.fadeFinished = [] { return (int)(gFadeDrawn >= 3); };
  int calls = 1;
  while (!Sim({2, 0}) && calls < 10) ++calls;
  EXPECT_EQ(calls, 3) << "one drawn frame a call, ending with the fade";
  EXPECT_EQ(gSimScreenStep, 0);
  // Skipping the result screen ends operation 4 at once.
  EXPECT_EQ(Sim({4, 1}), 1);
}

}  // namespace
