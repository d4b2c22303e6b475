// Showing a frame through the device: the screen texture's quad in a scene of its own, and the
// Present that waits out a lost device.
#pragma once

struct ScreenTexture;

// BeginScene, the screen texture's quad, EndScene; 0 when any of them fails.
int DrawScreenTextureScene(ScreenTexture* screen);
// Presents the frame. When Present fails the device is Reset and Present tried again; while it
// keeps failing, the program waits 500 ms and handles the window's messages between tries, so that
// the window can still be closed. 1 once presented (or without a device), 0 once the window is gone.
int PresentFrame();
