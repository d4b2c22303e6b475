// The blinking click-wait icon that the main loop lays over the work screen around its upload.
#pragma once
#include <cstdint>

struct ScriptScene;

extern uint32_t gClickIconFrame;  // 0..7
extern uint32_t gClickIconTime;   // clock value of the last frame change

// show 1 keeps what lies under the icon in "MessageFrame" and draws the icon onto the work screen;
// show 0 puts that back. Only while a message (or "KEYWAIT") waits for the player in the scene
// player or the scene replay.
void DrawClickWaitIcon(ScriptScene& scene, int show);
