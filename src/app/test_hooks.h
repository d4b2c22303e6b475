// Hooks for the end-to-end tests, switched on by environment variables; without them they do
// nothing.
//
// A pass is one pump step of the frame: every pass of the main loop, and every frame of the loops
// that pump on their own (the logo, the screen cross-fades). Passes count from 1. Everything below
// is tied to pass numbers, never to the clock, so a run does the same on a slow machine. (Only the
// script's timed waits, the click-wait icon and the 3D fades count milliseconds: a pass lasts at
// least 33 ms, so a wait of T ms is over within T / 33 + 2 passes of its start.)
//
//   QK_TEST_INPUT=FILE   the input script: one event a line, "<pass> <event> <args>", the lines in
//                        pass order; blank lines and lines starting with "#" are skipped. The events
//                        of pass N are queued at the start of pass N, before its pump, and go
//                        through the platform's event queue as the window system's own events do:
//     down X Y [left|right|middle]   a mouse button goes down at X, Y (left when not named)
//     up X Y [left|right|middle]     it goes up
//     click X Y [left|right|middle]  down at this pass, up two passes later
//     move X Y                       the mouse moves there
//     wheel N                        N notches, positive away from the user
//     key NAME                       a key goes down at this pass, up two passes later
//     keydown NAME / keyup NAME      a key goes down / up
//                                    (NAME as SDL names keys: Return, Escape, Space, Left Ctrl,
//                                    Left Alt, Up, F1, A ...; it may hold spaces)
//     capture FILE                   the frame last presented is written to FILE as a 24-bit BMP,
//                                    and the work screen beside it as "FILE.work.bmp"
//     memory FILE                    appends "<pass> <rss> <anon> <in use>" to FILE, in kB: the
//                                    program's resident memory, its anonymous part (heap and
//                                    stacks, which the system's reclaim of file pages leaves), and
//                                    the bytes the allocator has handed out and not had back
//     state                          the state lines below, after a line "pass N"
//     quit                           the window's close request, as the desktop's close button
//     await MODE                     the events after it wait until the game mode is MODE (at once
//                                    when it is): they run as many passes later as were waited, as
//                                    if this line had stood at the pass the mode came (a button or
//                                    key still down waits with them for its release)
//                        Coordinates are those of the 800x600 picture; in full screen they are
//                        mapped through the letterbox. A line that cannot be read ends the start
//                        with a message on stderr and exit code -1.
//   QK_TEST_SEED=N       seeds the C runtime generator (in place of the start-up's tick count) and
//                        GameRand's seed with N, so that a recorded run replays.
//   QK_TEST_START_SCRIPT=NAME  after the start-up chain (which runs the init scene) and the data
//                        the logo loads, the logo and the title are passed over and the scene player
//                        runs script NAME as new game does (the fade to black takes the first 33
//                        passes). NAME may be a loose "Data\Script\NAME.cs" of the game folder.
//   QK_TEST_STATE_FILE=FILE  at each "state" event and when the program ends, appends the script
//                        scene's arrays as text, one line each: "F v0 v1 ... v255", then "W ...",
//                        "V ...", then "S ..." (the strategy part's save block as it would be saved: its
//                        3129 little-endian words, persons first, then the reward total, the
//                        gained items, the battle results, the possessions and the shop stock),
//                        "C ..." last; a state event writes "pass N" before them, the end writes
//                        them alone.
//   QK_TEST_FRAMES_FILE=FILE  appends one line per pass, after its pump:
//                        "<ms> <active> <mode> <fullscreen> <command>" (command: the name of the
//                        script command that ran last, "-" when none has since the scene's reset)
//   QK_TEST_UNITS_FILE=FILE  written anew at the start; each time a battle ends (the first call of
//                        the script's "SIMULATION" operation 4), every unit record of the battle,
//                        slot 0 up to the unit count, is appended in its stored form (2688 bytes a
//                        unit, as the battle snapshot holds it). A file that cannot be written ends
//                        the start with a message on stderr and exit code -1.
//   QK_TEST_SKILLS_FILE=FILE  written anew at the start; after every call of the script's
//                        "SIMULATION", a line "<pass> <slot> <side> <skill>" for each unit that has
//                        begun a skill or an item since the call before (skill: the number of its
//                        "SKILL.CSV" record, an item's too). A file that cannot be written ends the
//                        start with a message on stderr and exit code -1.
//   (Relative file names are taken from the folder the program was started in.)
//   QK_TEST_GAME_MODE=N  the game mode the main loop starts in
//   QK_TEST_MINIMISE=1   the window is minimised when the main loop begins
//   QK_TEST_PATTERN=1    the work screen is filled with a pattern of distinct colours when the main
//                        loop begins
#pragma once

// At the program's entry: reads the variables and the input script. 0 when the script cannot be
// read (reported on stderr).
int TestHookOpen();
// In the start-up chain, where the C runtime generator is seeded.
void TestHookSeed();
// After the start-up chain, before the main loop. 0 when the start script could not be started.
int TestHookLoopStart();
// At the start of every pass, before the pump, and after its pump.
void TestHookPassStart();
void TestHookPassEnd();
// When the program ends.
void TestHookEnd();
