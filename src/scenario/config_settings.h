// What the configuration sliders change: the settings they stand for, applied at once to the sound
// channels, and the sample sound each volume slider plays.
#pragma once
#include <cstdint>

// The sliders, in screen order.
enum ConfigSlider : int32_t {
  kSliderBgm = 0,
  kSliderVoice = 1,
  kSliderSe = 2,
  kSliderTextSpeed = 3,
  kSliderBattleVoice = 4,
  kSliderBattleSe = 5,
  kSliderCount = 6,
};

constexpr int32_t kSliderMax = 155;

// The slider position of the setting in force (the text speed 0..100 is shown reversed on 0..155).
int32_t ConfigSliderValue(int32_t slider);
// Stores a slider position 0..155 into its setting and applies it at once.
void ConfigApply(int32_t slider, int32_t value);
// Plays the sample sound of a slider; the BGM and text-speed sliders have none.
void ConfigSample(int32_t slider);
