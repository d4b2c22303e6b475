// "System.dat" in the save folder: the settings and everything the player has unlocked across games.
// It is the plain concatenation of six blocks, stored unshifted, 56,611 bytes:
//   27      the signature: the title in Shift-JIS and a NUL
//   40      gSystemConfig (ten u32)
//   64      S[16] of the scene (gScriptScene.S)
//   50,000  the message read flags (gScriptScene.readFlags), one byte per message number
//   3,240   gCgSeenFlags, 810 u32
//   3,240   gSceneSeenFlags, 810 u32
// Loaded once at start-up (created with the defaults when missing) and written when the title is
// entered, when the configuration screen closes and when the window is destroyed.
#pragma once
#include <cstdint>

constexpr int kSeenFlagCount = 810;
constexpr uint32_t kSystemSignatureBytes = 27;
constexpr uint32_t kSystemFileBytes = 56611;

// 1 = that gallery picture / gallery scene was seen. Kept in "System.dat".
extern uint32_t gCgSeenFlags[kSeenFlagCount];
extern uint32_t gSceneSeenFlags[kSeenFlagCount];

// The retry prompt of a failed save is offered while this is set (1 at program start); a failed
// save reported by box clears it.
extern uint32_t gSystemFileRetryPrompt;

enum SystemFileMode { kSystemFileLoad = 0, kSystemFileSave = 1 };
enum SystemFileHow { kSystemFileReportBox = 1, kSystemFileRetryAsk = 2 };

// Load (0): reads "<save>\System.dat" when it exists; a short file or another signature is reported
// ("System File Load Error!") and gives 0 with the settings, flags and S left as they were. Without
// a file the values in memory are written (the file is created).
// Save (1): writes the values in memory (the old file stays whole when the write fails). On failure,
// how 1 reports by box and gives 0; how 2 asks whether to try again (OK/Cancel) while
// gSystemFileRetryPrompt is set, and Cancel gives 0.
// Any other mode gives 1.
int SystemFileAccess(int mode, int how);
