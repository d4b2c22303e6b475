// Hooks for the end-to-end tests, switched on by environment variables; without them they do
// nothing:
//   QK_TEST_FRAMES_FILE    appends one line per main-loop pass: "<ms> <active> <mode> <fullscreen>"
//   QK_TEST_QUIT_AFTER_MS  closes the window, as the quit confirmation does, once that many
//                          milliseconds have passed since the loop began
//   QK_TEST_GAME_MODE      the game mode the loop starts in
//   QK_TEST_MINIMISE       1: the window is minimised when the loop begins
//   QK_TEST_PATTERN        1: the work screen is filled with a pattern of distinct colours when the
//                          loop begins
//   QK_TEST_CAPTURE_FILE   at the pass given by QK_TEST_CAPTURE_FRAME (default 5), the frame last
//                          presented is written there as a BMP, and the work screen beside it as
//                          "<file>.work.bmp"
//   QK_TEST_CLICK          "x,y": a left click there, pressed at the pass given by
//                          QK_TEST_CLICK_FRAME (default 30) and released two passes later
#pragma once

// Once, after the start-up chain.
void TestHookStart();
// Every main-loop pass, after the pump step.
void TestHookFrame();
