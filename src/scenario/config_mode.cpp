#include "scenario/config_mode.h"

#include "base/app_frame.h"
#include "base/input.h"
#include "base/main_window.h"
#include "base/system_config.h"
#include "platform/input.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/game_mode.h"
#include "scenario/screen_buttons.h"
#include "scenario/system_file.h"
#include "scenario/system_screens.h"

int32_t gConfigState = 0;
int32_t gConfigSlider[kSliderCount];
int32_t gConfigChangedByKey = 0;
ButtonGroup gConfigGroup;
ButtonRecord gConfigButtons[kConfigButtonCount];
DibSurface gConfigBack;
DibSurface gConfigPart;

namespace {

constexpr uint32_t kFadeStep = 64;
constexpr int32_t kKeyStep = 2;      // slider units a held arrow moves each frame
constexpr int32_t kGrabOffset = 25;  // the mouse's distance from the knob's zero position
const int32_t kSliderY[kSliderCount] = {159, 215, 272, 328, 384, 440};
// The slider's pictures in "ConfigPart": the bar (cut at value + 21) and the knob; both move by
// 16 for the hovered look and 32 for the held one, the bar down and the knob right.
constexpr DibRect kSliderBar = {0, 136, 191, 151};
constexpr DibRect kSliderKnob = {104, 64, 119, 79};
constexpr int32_t kKnobOffset = 12;

// The table: pairs of 56 x 32 buttons whose pictures lie in a row of four (normal, hovered,
// pressed, disabled), the sliders, and close.
void BuildButtons() {
  for (int32_t i = 0; i < kConfigSliderFirst; ++i) {
    const int32_t row = i / 2, off = i % 2;
    const int32_t sourceY = row < 4 ? off * 32 : 184 + off * 32;
    const int32_t look[4][2] = {{0, sourceY}, {56, sourceY}, {112, sourceY}, {168, sourceY}};
    SetScreenButton(&gConfigButtons[i], 112 + off * 80, 178 + row * 61, 56, 32, look, &gConfigPart);
  }
  const int32_t none[4][2] = {};
  for (int32_t k = 0; k < kSliderCount; ++k)
    SetScreenButton(&gConfigButtons[kConfigSliderFirst + k], 480, kSliderY[k], 192, 16, none, &gConfigPart);
  const int32_t close[4][2] = {{0, 64}, {0, 88}, {0, 112}, {0, 64}};
  SetScreenButton(&gConfigButtons[kConfigClose], 608, 548, 104, 24, close, &gConfigPart);
  LinkButtonRing(gConfigButtons, kConfigButtonCount);
}

bool IsSlider(int32_t index) { return index >= kConfigSliderFirst && index < (int32_t)kConfigSliderFirst + (int32_t)kSliderCount; }

void RefreshDisplayPair() {
  ButtonGroupSetDisabled(&gConfigGroup, kConfigWindow, gFullScreen == 0);
  ButtonGroupSetDisabled(&gConfigGroup, kConfigFullScreen, gFullScreen != 0);
}

void Decide(int32_t button) {
  uint32_t* options[4] = {&gSystemConfig.effects, &gSystemConfig.optionB, &gSystemConfig.optionC,
                          &gSystemConfig.optionD};
  if (button >= kConfigEffectsOn && button <= kConfigOptionDOff) {
    *options[button / 2] = button % 2 == 0 ? 1 : 0;
  } else if (button == kConfigWindow || button == kConfigFullScreen) {
    ToggleFullScreen();
  } else {
    return;
  }
  ConfigButtonsRefresh();
}

// The hovered slider follows the held mouse, or the held Left and Right keys in keyboard mode.
void SlideHovered() {
  const int32_t index = gConfigGroup.hovered;
  if (!IsSlider(index)) return;
  const int32_t k = index - kConfigSliderFirst;
  ButtonRecord& b = gConfigButtons[index];
  int32_t value = gConfigSlider[k];
  if (!gConfigGroup.keyboardMode) {
    if (b.pressed) {
      value = gMouse.x - (gConfigGroup.x + b.x) - kGrabOffset;
      if (gMouse.leftPressed) ConfigSample(k);
    }
  } else if (KeyIsDown(kVkLeft) || KeyIsDown(kVkRight)) {
    const int vk = KeyIsDown(kVkLeft) ? kVkLeft : kVkRight;
    value += vk == kVkLeft ? -kKeyStep : kKeyStep;
    if (KeyIsPressed(vk)) ConfigSample(k);
  }
  if (value < 0) value = 0;
  if (value > kSliderMax) value = kSliderMax;
  if (value != gConfigSlider[k]) {
    gConfigSlider[k] = value;
    b.dirty = 1;
    ConfigApply(k, value);
    if (gConfigGroup.keyboardMode) gConfigChangedByKey = 1;
  } else if (gConfigChangedByKey) {
    // The key was let go: the slider loses its held look.
    b.dirty = 1;
    gConfigChangedByKey = 0;
  }
}

int DrawSlider(int32_t index, DibSurface* target) {
  ButtonRecord& b = gConfigButtons[index];
  b.dirty = 0;
  if (!ButtonGroupRestoreButton(&gConfigGroup, index, target, &gConfigBack)) return 0;
  if (b.disabled) return 1;
  const int32_t value = gConfigSlider[index - kConfigSliderFirst];
  const int32_t shift = !b.hovered ? 0 : (b.pressed || gConfigChangedByKey) ? 32 : 16;
  const int32_t x = gConfigGroup.x + b.x, y = gConfigGroup.y + b.y;
  DibRect bar = {kSliderBar.left, kSliderBar.top + shift, value + 21, kSliderBar.bottom + shift};
  DibRect knob = {kSliderKnob.left + shift, kSliderKnob.top, kSliderKnob.right + shift, kSliderKnob.bottom};
  return target->BlitDibSurfaceKey(&gConfigPart, x, y, bar) &&
         target->BlitDibSurfaceKey(&gConfigPart, x + value + kKnobOffset, y, knob);
}

int ConfigOpen() {
  if (gConfigBack.IsEmpty() && !LoadSystemImage(&gConfigBack, "ConfigBack")) return 0;
  if (gConfigPart.IsEmpty() && !LoadSystemImage(&gConfigPart, "ConfigPart")) return 0;
  for (int32_t k = 0; k < kSliderCount; ++k) gConfigSlider[k] = ConfigSliderValue(k);
  gConfigChangedByKey = 0;
  if (!gNextScreen.CopyDibSurface(&gConfigBack)) return 0;
  BuildButtons();
  ButtonGroupInit(ButtonGroupEnableSound(&gConfigGroup), gConfigButtons, kConfigButtonCount, 0, 0);
  ConfigButtonsRefresh();
  if (!ConfigDraw(&gNextScreen) || !CrossFadeScreen(kFadeStep)) return 0;
  gConfigState = 1;
  return 1;
}

int ConfigFrame() {
  if (ButtonGroupUpdate(&gConfigGroup) == kButtonDecided) Decide(gConfigGroup.decided);
  // The full-screen key can switch the display while the screen is open.
  RefreshDisplayPair();
  SlideHovered();
  if (!ConfigDraw(&gWorkScreen)) return 0;
  if (!ButtonGroupCheckCancel(&gConfigGroup, kConfigClose)) return 1;
  const int faded = CrossFadeScreen(kFadeStep, gBackScreen);
  ReturnGameMode();
  // A failed write has already asked the player; the settings stay in force either way.
  SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk);
  return faded;
}

}  // namespace

int ConfigMode(int init) {
  if (init) {
    if (SetGameMode(kModeConfig)) gConfigState = 0;
    return 1;
  }
  return gConfigState == 0 ? ConfigOpen() : ConfigFrame();
}

void ConfigButtonsRefresh() {
  const uint32_t options[4] = {gSystemConfig.effects, gSystemConfig.optionB, gSystemConfig.optionC,
                               gSystemConfig.optionD};
  for (int32_t i = 0; i < 4; ++i) {
    ButtonGroupSetDisabled(&gConfigGroup, 2 * i, options[i] == 1);
    ButtonGroupSetDisabled(&gConfigGroup, 2 * i + 1, options[i] == 0);
  }
  RefreshDisplayPair();
}

int ConfigDraw(DibSurface* target) {
  for (int32_t i = 0; i < kConfigButtonCount; ++i) {
    if (IsSlider(i)) {
      if (gConfigButtons[i].dirty && !DrawSlider(i, target)) return 0;
    } else if (!ButtonGroupDrawButton(&gConfigGroup, i, target, &gConfigBack, nullptr)) {
      return 0;
    }
  }
  return 1;
}
