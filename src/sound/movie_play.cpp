// The "MOVIE" command's whole run: the music faded out, the full screen blanked, the movie played
// modally, and the music started again.
#include <cstdio>
#include <cstring>

#include "base/game_folders.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/window.h"
#include "sound/movie_player.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"

namespace {

constexpr uint32_t kBlankFill = 0x010203;  // a colour no picture of the game leaves behind
constexpr int kBlankTries = 10;

uint32_t FirstPixel(const DibSurface& s) {
  const uint8_t* p = s.bits;
  return s.bpp == 32 ? (p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24) : (p[0] | p[1] << 8 | p[2] << 16);
}

// In full screen the desktop would show through between the game's picture and the movie's: the
// window is painted over with GDI until that shows, clearing the device between tries.
int BlankFullScreen() {
  DibSurface screen;
  CaptureBackBuffer(&screen);
  for (int i = 0; i < kBlankTries; ++i) {
    if (!screen.FillDibRect(0, 0, screen.width - 1, screen.height - 1, kBlankFill)) return 0;
    if (!screen.PresentDibSurface()) return 0;
    if (CaptureBackBuffer(&screen) && (FirstPixel(screen) & 0xFFFFFF) == kBlankFill) return 1;
    if (!Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000, 1.0f, 0))
      return 0;
    if (!Device3DBeginScene(gD3DDevice) || !Device3DEndScene(gD3DDevice)) return 0;
    PresentFrame();
  }
  return 1;
}

}  // namespace

void MoviePlay(const char* name, uint32_t* flag) {
  char music[sizeof gBgmName];
  std::memcpy(music, gBgmName, sizeof music);
  music[sizeof music - 1] = 0;
  gBgmName[0] = 0;
  SoundChannelFadeOutAll();
  if (gFullScreen && !BlankFullScreen()) return;  // the movie is skipped, the music stays off

  char path[kGamePathSize * 2];
  std::snprintf(path, sizeof path, "%s\\Pack\\%s.pak", PackRoot(kPackMovie1), name);
  const int32_t volume = (int32_t)SoundSettingVolume(gSystemConfig.bgmVolume) - 10000;
  CursorShowCount(1);
  MoviePlayModal(gMainWindow, path, volume, flag);
  CursorShowCount(0);
  if (gMainWindow) SoundBgmPlay(music, 1, 0);
}
