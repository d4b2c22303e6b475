#include <gtest/gtest.h>

#include "strategy/hotel_wheel.h"

namespace {

TEST(HotelWheel, TurnsTheShorterWayAndSnapsOnTheTarget) {
  struct Case {
    const char* what;
    int32_t count, from, to, fast;
    double firstAngle;    // after one frame
    int32_t framesToArrive;
    double target;
  } cases[] = {
      // step 90, 90 / 6 = 15 a frame; 0 -> 270 is 90 degrees backwards
      {"four, next", 4, 0, 1, 0, 345.0, 7, 270.0},
      {"four, back", 4, 0, 3, 0, 15.0, 7, 90.0},
      // step 72, trunc(12 - 7.5) = 4 frames
      {"five", 5, 0, 1, 0, 342.0, 5, 288.0},
      // step 22.5, at least 4 frames: 5.625 a frame; half way round fast at 8 a frame: 23 frames
      {"sixteen", 16, 0, 15, 0, 5.625, 5, 22.5},
      {"sixteen fast, half way", 16, 0, 8, 1, 8.0, 23, 180.0},
  };
  for (const Case& c : cases) {
    HotelWheel w;
    ResetHotelWheel(&w, c.count);
    TurnHotelWheelTo(&w, c.from, 0);
    while (w.turning) RotateHotelWheel(&w);
    TurnHotelWheelTo(&w, c.to, c.fast);
    RotateHotelWheel(&w);
    EXPECT_NEAR(w.current, c.firstAngle, 1e-9) << c.what;
    int32_t frames = 1;
    while (w.turning && frames < 100) {
      EXPECT_FALSE(w.arrived) << c.what;
      RotateHotelWheel(&w);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToArrive) << c.what;
    EXPECT_TRUE(w.arrived) << c.what;
    EXPECT_NEAR(w.current, c.target, 1e-9) << c.what;
  }
}

TEST(HotelWheel, StepsWrapAndWaitForTheTurn) {
  HotelWheel w;
  ResetHotelWheel(&w, 1);
  EXPECT_EQ(TurnHotelWheelBy(&w, 1), 0);  // one candidate: the wheel stands
  EXPECT_FALSE(w.turning);

  ResetHotelWheel(&w, 5);
  ASSERT_EQ(TurnHotelWheelBy(&w, -1), 1);
  EXPECT_EQ(w.selected, 4);
  EXPECT_EQ(TurnHotelWheelBy(&w, 1), 0);  // still turning
  EXPECT_EQ(w.selected, 4);
  while (w.turning) RotateHotelWheel(&w);
  ASSERT_EQ(TurnHotelWheelBy(&w, 1), 1);
  EXPECT_EQ(w.selected, 0);
}

}  // namespace
