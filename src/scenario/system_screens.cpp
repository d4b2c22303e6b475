/*
 * Holds the shared surfaces of the 2D side and builds them in two stages, CreateSystemScreens and
 * then LoadSystemGraphics. Each stage chains its steps with &&, so the first failure skips the
 * rest and ends in SystemGraphicsFailed. Pictures are composed in gWorkScreen's memory, and
 * DrawWorkScreen carries them through gScreenTexture to the display. ReleaseStoryScreens empties a
 * subset and remakes the texture while the program runs on; ReleaseSystemScreens gives back the
 * full list at the end.
 */
#include "scenario/system_screens.h"

#include <cstdio>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/main_window.h"
#include "base/pak_archive.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "scenario/backlog_mode.h"
#include "scenario/config_mode.h"
#include "scenario/confirm_dialog.h"
#include "scenario/gallery_state.h"
#include "scenario/menu_mode.h"
#include "scenario/record_modes.h"
#include "scenario/script_command_table.h"
#include "scenario/title_mode.h"

DibSurface gWorkScreen;
DibSurface gOldScreen;
DibSurface gNextScreen;
DibSurface gBaseBackScreen;
DibSurface gMenuBackScreen;
DibSurface gRecordBackScreen;
DibSurface gMessageFrame;
DibSurface gSelectFrame;
DibSurface gSnowPart;
DibSurface gThumbnailScreen;
DibSurface gSceneWorkScreens[2];
DibSurface gChoiceScreen;

namespace {

int SystemGraphicsFailed() { return ErrorMessage("ERROR", "システムグラフィックの設定中にエラーが発生しました。"); }

// Reads gScreenWidth and gScreenHeight at the call, so both must be set before any screen is
// created.
int CreateScreenSize(DibSurface* surface, uint32_t bpp) {
  return surface->CreateDibSurface((int32_t)gScreenWidth, (int32_t)gScreenHeight, bpp);
}

}  // namespace

int LoadSystemImage(DibSurface* surface, const char* name) {
  if (!surface || !name || !*name) return 0;
  // Emptied before the read, so an image that is not found leaves no old picture behind.
  // LoadTitleImages depends on such emptiness to know what to load again.
  surface->ReleaseDibSurface();
  char path[kGamePathSize * 2];
  std::snprintf(path, sizeof path, "%s\\Data\\Graphic\\%s.tga", gGameDir, name);
  uint8_t* image = nullptr;
  uint32_t size = 0;
  if (!FileReadAll(path, &image, &size)) {
    // The buffer is reused for the bare entry name: "SnowPart" is looked up as "SnowPart.tga",
    // without folders.
    std::snprintf(path, sizeof path, "%s.tga", name);
    ReadArchiveEntry(&gSystemArchive, path, &image, &size);
  }
  // The archive call's result is not tested: a null image stands for failure, and && then keeps it
  // from reaching LoadDibSurface.
  int ok = image && surface->LoadDibSurface(image, size);
  // Freed ahead of the failure return, so the file's bytes are given back on both outcomes.
  FreeBuffer(image);
  if (!ok) return ErrorMessage("システムＣＧ", "ファイルが見つかりません。\n%s", name);
  return 1;
}

int CreateSystemScreens() {
  // The work screen must exist before the texture, which is created from it.
  int ok = CreateScreenSize(&gWorkScreen, 32) && ScreenTextureCreate(&gScreenTexture, &gWorkScreen) &&
           CreateScreenSize(&gRecordBackScreen, 24) && CreateScreenSize(&gBaseBackScreen, 24) &&
           CreateScreenSize(&gMenuBackScreen, 24) && CreateScreenSize(&gOldScreen, 24) &&
           CreateScreenSize(&gNextScreen, 24) && LoadSystemImage(&gMessageFrame, "MessageFrame");
  // A missing "MessageFrame" gives two messages: LoadSystemImage names the image, then this one
  // reports the stage.
  if (!ok) return SystemGraphicsFailed();
  // The screens are the last of the scene's resources the first script needs: its commands join
  // them here, before "QK_INIT" runs.
  InstallScriptCommandTable();
  return 1;
}

int LoadSystemGraphics() {
  // "SelectFrame" must be loaded before the last step, which takes its width. The division comes
  // first and drops the remainder: a width of 640 gives 640 / 3 = 213, and 213 * 20 = 4260 lines.
  int ok = LoadSystemImage(&gSelectFrame, "SelectFrame") && LoadSystemImage(&gSnowPart, "SnowPart") &&
           gThumbnailScreen.CreateDibSurface(kThumbnailWidth, kThumbnailHeight, 24) &&
           CreateScreenSize(&gSceneWorkScreens[0], 24) && CreateScreenSize(&gSceneWorkScreens[1], 24) &&
           gChoiceScreen.CreateDibSurface(gSelectFrame.width, gSelectFrame.width / 3 * 20, 24);
  return ok ? 1 : SystemGraphicsFailed();
}

// The list is kept by hand and includes surfaces that other screens define; a new one has to be
// added here to be released with them.
void ReleaseSystemScreens() {
  // The system screens' own images go too; the work screen last.
  DibSurface* const surfaces[] = {&gOldScreen,       &gNextScreen,          &gBaseBackScreen,
                                  &gMenuBackScreen,  &gRecordBackScreen,    &gMessageFrame,
                                  &gSelectFrame,     &gSnowPart,            &gThumbnailScreen,
                                  &gSceneWorkScreens[0], &gSceneWorkScreens[1], &gChoiceScreen,
                                  &gTitleBack1,      &gTitleBack2,          &gTitlePart,
                                  &gMenuPart,        &gMenuScreen,          &gSystemMenuBack,
                                  &gSystemMenuPart,  &gRecordPart,          &gRecordBack,
                                  &gConfigBack,      &gConfigPart,          &gReadBackPart,
                                  &gBacklogScreen,   &gGraphBack,           &gSceneBack,
                                  &gGalleryPart,     &gGalleryThumbs,       &gGalleryViewer,
                                  &gMusicBack,       &gMusicPart,           &gMusicItem,
                                  &gMusicAll,        &gWorkScreen};
  for (DibSurface* surface : surfaces) surface->ReleaseDibSurface();
  ScreenTextureRelease(&gScreenTexture.texture);
}

int ReleaseStoryScreens() {
  // gWorkScreen must stay out of this list, since the new texture is created from it below and the
  // title goes on drawing into it.
  DibSurface* const surfaces[] = {&gMenuScreen,  &gMenuPart,    &gSystemMenuBack, &gSystemMenuPart,
                                  &gRecordBack,  &gRecordPart,  &gBacklogScreen,  &gReadBackPart,
                                  &gConfigBack,  &gConfigPart};
  for (DibSurface* surface : surfaces) surface->ReleaseDibSurface();
  // The device holds the texture it drew last: it lets go of the old one first, so that its names
  // are gone by the time the title gives freed memory back.
  Device3DSetTexture(gD3DDevice, 0, nullptr);
  return ScreenTextureCreate(&gScreenTexture, &gWorkScreen);
}

int DrawWorkScreen() {
  // The upload has to come first, or the quad would show the texture's earlier contents; if it
  // fails, nothing is drawn.
  return ScreenTextureUpload(&gScreenTexture) && DrawScreenTextureScene(&gScreenTexture);
}
