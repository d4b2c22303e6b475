#include "battle/build_message.h"

#include <cstring>

#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "battle/sim_camera.h"
#include "graphics/d3d/text_texture.h"

namespace {

TextTexture gBuildMessage;
TextureObject gBuildMessageBackground;  // kept for a background picture; nothing loads one

}  // namespace

int ShowBuildMessage(const char* text) {
  // The client area is the window's picture size.
  const float x = ((float)gScreenWidth - 8.0f * (float)std::strlen(text)) * 0.5f;
  const float y = ((float)gScreenHeight - 24.0f) * 0.5f;
  if (!Device3DBeginScene(gD3DDevice)) return 0;
  const int drawn = TextTextureDrawText(&gBuildMessage, x, y, 0xFFFFFFFFu, text);
  if (!Device3DEndScene(gD3DDevice) || !drawn) return 0;
  return SimPresent();
}

void ReleaseBuildMessage() {
  TextTextureRelease(&gBuildMessage);
  TextureObjectRelease(&gBuildMessageBackground);
}
