// The screen surfaces of the 2D side and the system images: the visible work screen that the screen
// texture shows, the copies the cross-fade and the system screens work with, the message window's
// canvas, the choice window and the snowflakes; loading a system image by name, and showing the
// work screen through the 3D device.
#pragma once
#include "graphics/gdi/dib_surface.h"

// Screen-size unless said otherwise.
extern DibSurface gWorkScreen;        // 32 bits: the visible screen, bound to gScreenTexture
extern DibSurface gOldScreen;         // 24 bits: the screen at the start of a cross-fade
extern DibSurface gNextScreen;        // 24 bits: the picture a cross-fade moves to
extern DibSurface gBaseBackScreen;    // 24 bits: the screen taken when a base mode was left
extern DibSurface gMenuBackScreen;    // 24 bits: the system menu's screen behind a sub-screen
extern DibSurface gRecordBackScreen;  // 24 bits: the save and load screens' background
extern DibSurface gMessageFrame;      // "MessageFrame": the message window and its click-wait icons
extern DibSurface gSelectFrame;       // "SelectFrame": the choice window
extern DibSurface gSnowPart;          // "SnowPart": the snowflakes' frames
extern DibSurface gThumbnailScreen;   // 24 bits, 100x75: the save thumbnail
extern DibSurface gSceneWorkScreens[2];  // 24 bits; [0] keeps the screen behind the choices
extern DibSurface gChoiceScreen;      // 24 bits, SelectFrame's width x (that width / 3) * 20

constexpr int32_t kThumbnailWidth = 100, kThumbnailHeight = 75;

// Replaces the surface with the system image "name": the loose file "<game>\Data\Graphic\<name>.tga"
// when there is one, else "<name>.tga" of the SYSTEM archive. A missing or broken image is reported
// ("システムＣＧ") and gives 0; an empty name gives 0 at once.
int LoadSystemImage(DibSurface* surface, const char* name);
// The work screen bound to the screen texture, the five screen-size copies and "MessageFrame".
// Run by the start-up chain; a failure is reported and the program ends.
int CreateSystemScreens();
// "SelectFrame", "SnowPart", the thumbnail, the two scene work surfaces and the choice surface.
// Run while the logo shows; a failure is reported and the program ends.
int LoadSystemGraphics();
// Every surface, the work screen last, then the screen texture (window destruction).
void ReleaseSystemScreens();
// What the story's menus made and the title does not show (the system menu's screen and panel, the
// yes/no box's, the save and load screens', the backlog's and the configuration's images; they load
// again when they open next), and the screen texture made anew:
// the GL names a scene's fades and animations took for it, and each name's copy of what it holds,
// go back, and the title shows through one. Run once the title's menu stands. 0 when the texture
// cannot be made.
int ReleaseStoryScreens();
// Uploads the work screen and draws it as the frame's one quad; 0 when any step fails.
int DrawWorkScreen();
