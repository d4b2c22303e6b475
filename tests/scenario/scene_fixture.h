// A scene whose work screen, composition and old-picture layers are small surfaces, so that a
// composed picture or a transition frame can be checked pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/input.h"
#include "base/system_config.h"
#include "platform/input.h"
#include "scenario/script_scene.h"
#include "support/dib_pixels.h"

namespace scenetest {

using qktest::FileImage;
using qktest::Pixel;

inline void Solid(DibSurface* s, int32_t w, int32_t h, uint32_t bpp, uint32_t raw) {
  ASSERT_TRUE(s->CreateDibSurface(w, h, bpp));
  s->FillDibRect(0, 0, w - 1, h - 1, raw | (bpp == 32 ? 0xFF000000u : 0));
}

// A grey of this channel value.
constexpr uint32_t Grey(uint32_t v) { return v | v << 8 | v << 16; }

class SmallSceneTest : public ::testing::Test {
 protected:
  static constexpr int32_t kW = 64, kH = 48;
  static constexpr uint32_t kOld = 0x000000, kNew = Grey(200), kCompose = 0x0000FF;

  void SetUp() override {
    savedConfig_ = gSystemConfig;
    gSystemConfig = kSystemConfigDefaults;
    std::memset(gKeyState, 0, sizeof gKeyState);
    scene_ = std::make_unique<ScriptScene>();
    Solid(&screen_, kW, kH, 32, kOld);
    Solid(&picture_, kW, kH, 24, kNew);
    Solid(&compose_, kW, kH, 24, kCompose);
    Solid(&old_, kW, kH, 24, 0x123456);
    ScriptScene& s = *scene_;
    s.workScreen = s.layerPtr[0] = &screen_;
    s.composeLayer = s.layerPtr[7] = &compose_;
    s.oldLayer = s.layerPtr[8] = &old_;
  }
  void TearDown() override {
    std::memset(gKeyState, 0, sizeof gKeyState);
    gSystemConfig = savedConfig_;
  }

  // Pixels of the work screen that differ from `colour`.
  int CountOther(uint32_t colour) const {
    int n = 0;
    for (int32_t y = 0; y < screen_.height; ++y)
      for (int32_t x = 0; x < screen_.width; ++x) n += Pixel(screen_, x, y) != colour;
    return n;
  }

  std::unique_ptr<ScriptScene> scene_;
  DibSurface screen_, picture_, compose_, old_;
  SystemConfig savedConfig_{};
};

}  // namespace scenetest
