// The message window: the "MESSAGE" command that shows one message glyph by glyph and waits for the
// player, the speaker name, and the window's on, off and clear states.
#pragma once
#include <cstdint>

struct ScriptScene;
class DibSurface;

// How the current message runs: 0 normal, 1 and 2 skip of read messages (2 also without voice and
// without waiting), 3 automatic (goes on when the voice ends), 4 skip of every message.
extern uint32_t gMessageReadState;
// 1 after the hidden window came back: the next message waits until the left button is left alone.
extern uint32_t gWaitMouseRelease;

// "MESSAGE" [number][speaker][V voice][N line][X w][Y h][W][F][A][text]: 1 when the message is
// finished, 0 while it is drawn or waits (the command runs again next frame).
int MessageCommand(ScriptScene& scene, const char*& args);

// "MESSAGEWINON", "MESSAGEWINOFF", "MESSAGECLEAR".
void MessageWinOn(ScriptScene& scene);
void MessageWinOff(ScriptScene& scene);
void MessageClear(ScriptScene& scene);

// Puts the clean window picture back onto the window canvas of "MessageFrame".
void RestoreMessageFrame();

// The speaker's name centred over the window's name plate; nothing for an empty name.
void DrawSpeakerName(ScriptScene& scene, DibSurface* target, const char* name);
