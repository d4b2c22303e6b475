// Handing the screen back to the scene player after a strategy screen or a battle drew it itself.
#pragma once

// Clears gSkipScreenDraw, hides the bust-ups and the message window (ScreenClear) and composes the
// scene onto gWorkScreen.
void RestoreSceneScreen();
