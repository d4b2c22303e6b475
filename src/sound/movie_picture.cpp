// The movie's pictures: each new one is copied into a texture of the video's size and drawn as one
// quad stretched over the whole back buffer, then presented.
#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "platform/movie.h"
#include "sound/movie_player.h"

namespace {

// Made by the first upload and kept at that size for later pictures, so it has to be released
// before a movie of another size plays; MovieStop does this.
Texture3D* gMovieTexture = nullptr;

int UploadPicture() {
  const uint8_t* pixels;
  uint32_t stride;
  int32_t w, h;
  if (!gD3DDevice || !MovieStreamFrame(gMovieStream, &pixels, &stride) || !MovieStreamVideoSize(gMovieStream, &w, &h))
    return 0;
  if (!gMovieTexture &&
      !Device3DCreateTexture(gD3DDevice, (uint32_t)w, (uint32_t)h, 1, 0, FORMAT_X8R8G8B8, POOL_MANAGED, &gMovieTexture))
    return 0;
  LockedRect3D locked;
  if (!Texture3DLockRect(gMovieTexture, 0, &locked, nullptr, 0)) return 0;
  // Rows are copied one at a time because the texture's pitch and the frame's stride can differ; a
  // row 640 pixels wide is 2560 bytes.
  for (int32_t y = 0; y < h; ++y)
    std::memcpy((uint8_t*)locked.bits + (size_t)y * locked.pitch, pixels + (size_t)y * stride, (size_t)w * 4);
  return Texture3DUnlockRect(gMovieTexture, 0);
}

}  // namespace

int MovieDrawPicture() {
  if (!gD3DDevice || !gMovieTexture) return 0;
  Viewport3D view;
  if (!Device3DGetViewport(gD3DDevice, &view)) return 0;
  // The edges are moved by half a pixel so that texels line up with pixel centres: a view 800 wide
  // spans -0.5 to 799.5.
  const float right = (float)view.width - 0.5f, bottom = (float)view.height - 0.5f;
  const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {right, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                {-0.5f, bottom, 0, 1, 0xFFFFFFFF, 0, 1},
                                {right, bottom, 0, 1, 0xFFFFFFFF, 1, 1}};
  // A stretched picture is filtered; the states in force are put back for the game's own drawing.
  uint32_t mag = TEXF_POINT, min = TEXF_POINT;
  Device3DGetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, &mag);
  Device3DGetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, &min);
  if (!Device3DBeginScene(gD3DDevice)) return 0;
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, TEXF_LINEAR);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, TEXF_LINEAR);
  // The result is held back so that a failed draw still restores the filters and ends the scene.
  const int drawn = DrawScreenStrip(gMovieTexture, quad);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, mag);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, min);
  // Unbinds the texture, so stage 0 no longer refers to it when MovieReleasePicture frees it.
  Device3DSetTexture(gD3DDevice, 0, nullptr);
  if (!Device3DEndScene(gD3DDevice) || !drawn) return 0;
  return PresentFrame();
}

int MovieShowFrame() {
  // When the stream gives 0 here, nothing is uploaded or presented, and the modal loop tries again
  // on its next pass.
  if (!MovieStreamAdvance(gMovieStream)) return 0;
  return UploadPicture() && MovieDrawPicture();
}

void MovieReleasePicture() {
  Texture3DRelease(gMovieTexture);
  gMovieTexture = nullptr;
}
