// Presenting a DIB surface straight to the window. The window shows nothing but the 3D device's
// frame, so "drawing to the window" means: the rectangle is laid onto the frame on show and the
// frame presented at once. The rest of the picture stays as the window showed it.
#pragma once

// Fills gDibPresenter (graphics/gdi/dib_surface.h). Presenting fails until the device exists and
// once the window is gone.
void RegisterDibPresenter();
