// The configuration screen: sliders dragged and keyed into their settings, the volumes they apply,
// the option and display pairs, and closing back to the caller with the settings written.
#include "scenario/config_mode.h"

#include <gtest/gtest.h>

#include "mode_screen_fixture.h"
#include "platform/input.h"
#include "scenario/system_file.h"
#include "sound/sound_channel.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_volume.h"

namespace {

using screentest::Pixel;

constexpr uint32_t kBackColour = 0x204060;
constexpr uint32_t kPartColour = 0x808080;
const int32_t kSliderY[kSliderCount] = {159, 215, 272, 328, 384, 440};

int gToggles = 0;
void FakeToggle() {
  ++gToggles;
  gFullScreen = !gFullScreen;
}

int Config(int init) { return ConfigMode(init); }

class ConfigModeTest : public screentest::ModeScreenTest {
 protected:
  void SetUp() override {
    ModeScreenTest::SetUp();
    gAppFrameEntries.toggleFullScreen = FakeToggle;
    gFullScreen = 0;
    gToggles = 0;
    Loose("ConfigBack", screentest::Tga(800, 600, kBackColour));
    Loose("ConfigPart", screentest::Tga(224, 248, kPartColour));
  }
  void TearDown() override {
    gConfigBack.ReleaseDibSurface();
    gConfigPart.ReleaseDibSurface();
    gFullScreen = 0;
    ModeScreenTest::TearDown();
  }
  // Enters the screen from the caller mode and runs its opening frame.
  void Open(int32_t caller = kModeTitle) {
    SetGameMode(caller);
    ASSERT_EQ(ConfigMode(1), 1);
    ASSERT_EQ(Step(Config), 1);
    ASSERT_EQ(gConfigState, 1);
  }
  static int32_t SliderMouseY(int32_t k) { return kSliderY[k] + 8; }
};

TEST_F(ConfigModeTest, OpensWithTheSettingsOnTheSlidersAndTheChoicesInForceDisabled) {
  gSystemConfig.optionC = 0;
  Open();
  EXPECT_EQ(gGameMode, kModeConfig);
  const int32_t expected[kSliderCount] = {108, 124, 93, 77, 124, 124};  // text speed 50 reversed
  for (int32_t k = 0; k < kSliderCount; ++k) EXPECT_EQ(gConfigSlider[k], expected[k]) << k;
  // Effects (off in these tests) and C are off, B and D on; the window is in force.
  const int32_t disabled[10] = {0, 1, 1, 0, 0, 1, 1, 0, 1, 0};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(gConfigButtons[i].disabled, disabled[i]) << i;
  // The slider is drawn as its value stands: the knob reaches x + value + 27.
  const int32_t y = kSliderY[kSliderBgm] + 4;
  EXPECT_EQ(Pixel(gWorkScreen, 480 + 108 + 27, y), kPartColour);
  EXPECT_EQ(Pixel(gWorkScreen, 480 + 108 + 28, y), kBackColour);
}

TEST_F(ConfigModeTest, DraggingASliderSetsItsSettingClampedToTheSliderRange) {
  struct Case {
    int32_t slider;
    int32_t pressX, dragX;
    int32_t value;
    uint32_t SystemConfig::*field;
    uint32_t setting;
  } cases[] = {
      {kSliderBgm, 600, 480 + 25 + 60, 60, &SystemConfig::bgmVolume, 60},
      {kSliderVoice, 600, 481, 0, &SystemConfig::voiceVolume, 0},  // left of the zero point
      {kSliderSe, 600, 671, 155, &SystemConfig::seVolume, 155},    // past the right end
      {kSliderTextSpeed, 600, 481, 0, &SystemConfig::textSpeed, 100},
      {kSliderTextSpeed, 600, 671, 155, &SystemConfig::textSpeed, 0},
      {kSliderTextSpeed, 600, 480 + 25 + 100, 100, &SystemConfig::textSpeed, 35},
      {kSliderBattleVoice, 600, 480 + 25 + 31, 31, &SystemConfig::battleVoiceVolume, 31},
      {kSliderBattleSe, 600, 480 + 25 + 1, 1, &SystemConfig::battleSeVolume, 1},
  };
  Open();
  for (const Case& c : cases) {
    const int32_t y = SliderMouseY(c.slider);
    Mouse(c.pressX, y, 1, 1);
    ASSERT_EQ(Step(Config), 1);
    EXPECT_EQ(gConfigSlider[c.slider], c.pressX - 505) << c.slider;  // the press already moves it
    Mouse(c.dragX, y, 0, 1);
    ASSERT_EQ(Step(Config), 1);
    EXPECT_EQ(gConfigSlider[c.slider], c.value) << c.slider;
    EXPECT_EQ(gSystemConfig.*c.field, c.setting) << c.slider;
    Mouse(c.dragX, y, 0, 0, 1);
    ASSERT_EQ(Step(Config), 1);
    EXPECT_EQ(gConfigSlider[c.slider], c.value) << c.slider;
  }
  // A mouse that merely passes over a slider leaves it alone.
  Mouse(520, SliderMouseY(kSliderBgm));
  ASSERT_EQ(Step(Config), 1);
  EXPECT_EQ(gSystemConfig.bgmVolume, 60u);
}

TEST_F(ConfigModeTest, HeldArrowsMoveTheHoveredSliderTwoAFrameWithinRange) {
  Open();
  Mouse(600, SliderMouseY(kSliderTextSpeed));
  ASSERT_EQ(Step(Config), 1);
  KeySetState(kVkRight, kKeyPressed);  // enters keyboard mode on the hovered slider and moves it
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Step(Config), 1);
  EXPECT_EQ(gConfigGroup.keyboardMode, 1);
  EXPECT_EQ(gConfigSlider[kSliderTextSpeed], 77 + 6);
  EXPECT_EQ(gSystemConfig.textSpeed, (155u - 83) * 100 / 155);
  EXPECT_EQ(gConfigChangedByKey, 1);
  KeySetState(kVkRight, kKeyReleased);
  ASSERT_EQ(Step(Config), 1);
  EXPECT_EQ(gConfigChangedByKey, 0);
  KeySetState(kVkLeft, kKeyPressed);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Step(Config), 1);
  EXPECT_EQ(gConfigSlider[kSliderTextSpeed], 0);
  EXPECT_EQ(gSystemConfig.textSpeed, 100u);
  // Other sliders kept their values.
  EXPECT_EQ(gSystemConfig.bgmVolume, 108u);
  EXPECT_EQ(gSystemConfig.battleSeVolume, 124u);
}

TEST_F(ConfigModeTest, ApplyingAVolumeSetsItsChannelsAtOnce) {
  soundtest::ManualSound sound;
  const std::string ogg = soundtest::ToneOgg(3.0, 22050, 1, 440);
  const int playing[] = {0, 4, 6, 16, 26};
  for (int c : playing) ASSERT_EQ(SoundChannelPlay(soundtest::HeapCopy(ogg), (uint32_t)ogg.size(), c, 9000, 0, 0), 1) << c;
  gBgmVolumePercent = 50;
  struct Case {
    int32_t slider, value;
    int channel;
    uint32_t volume;
  } cases[] = {
      {kSliderBgm, 155, 0, 8500},         // the script's share of the music counts
      {kSliderVoice, 0, 4, 0},            // silence
      {kSliderBattleVoice, 31, 16, 7600},
      {kSliderBattleSe, 155, 6, 10000},
      {kSliderSe, 31, 26, 9000},          // script effects playing keep their volume
  };
  for (const Case& c : cases) {
    ConfigApply(c.slider, c.value);
    EXPECT_EQ(gSoundChannels[c.channel].volume, c.volume) << c.slider;
  }
  EXPECT_EQ(SoundSeVolumeGet(), 7600u);  // the next effects take the new setting
  gBgmVolumePercent = 100;
  for (int c : playing) SoundChannelStop(c);
}

TEST_F(ConfigModeTest, DecidingAPairSwitchesItAndSwapsTheLooks) {
  Open();
  Click(Config, 112 + 28, 178 + 16);  // effects on
  EXPECT_EQ(gSystemConfig.effects, 1u);
  EXPECT_EQ(gConfigButtons[kConfigEffectsOn].disabled, 1);
  EXPECT_EQ(gConfigButtons[kConfigEffectsOff].disabled, 0);
  Click(Config, 192 + 28, 178 + 16);  // and off
  EXPECT_EQ(gSystemConfig.effects, 0u);
  EXPECT_EQ(gConfigButtons[kConfigEffectsOn].disabled, 0);
  EXPECT_EQ(gConfigButtons[kConfigEffectsOff].disabled, 1);
  Click(Config, 192 + 28, 239 + 16);  // option B off
  EXPECT_EQ(gSystemConfig.optionB, 0u);
  Click(Config, 112 + 28, 239 + 16);  // and on again
  EXPECT_EQ(gSystemConfig.optionB, 1u);
  Click(Config, 192 + 28, 422 + 16);  // full screen
  EXPECT_EQ(gToggles, 1);
  EXPECT_EQ(gConfigButtons[kConfigWindow].disabled, 0);
  EXPECT_EQ(gConfigButtons[kConfigFullScreen].disabled, 1);
  Click(Config, 192 + 28, 422 + 16);  // the choice in force cannot be decided again
  EXPECT_EQ(gToggles, 1);
  // The full-screen key switched back while the screen is open: the looks follow.
  gFullScreen = 0;
  ASSERT_EQ(Step(Config), 1);
  EXPECT_EQ(gConfigButtons[kConfigWindow].disabled, 1);
  EXPECT_EQ(gConfigButtons[kConfigFullScreen].disabled, 0);
}

TEST_F(ConfigModeTest, ClosingReturnsToTheCallerAndWritesTheSettings) {
  enum Way { kEsc, kRightClick, kCloseButton };
  struct Case {
    int32_t caller;
    Way way;
  } cases[] = {{kModeTitle, kEsc}, {kModeMenu, kRightClick}, {kModeScenario, kCloseButton}};
  for (const Case& c : cases) {
    gGameMode = gBaseMode = gCallerMode = -1;
    Open(c.caller);
    ConfigApply(kSliderBgm, 42);
    if (c.way == kCloseButton) {
      Click(Config, 608 + 50, 548 + 12);
    } else {
      if (c.way == kEsc) KeySetState(kVkEscape, kKeyReleased);
      else gMouse.rightReleased = 1;
      ASSERT_EQ(Step(Config), 1);
    }
    EXPECT_EQ(gGameMode, c.caller) << c.caller;
    const std::string file = qktest::ReadHostFile(save_.file("System.dat"));
    ASSERT_EQ(file.size(), kSystemFileBytes) << c.caller;
    EXPECT_EQ((uint8_t)file[kSystemSignatureBytes + 16], 42) << c.caller;  // the BGM volume
    std::remove(save_.file("System.dat").c_str());
  }
}

TEST_F(ConfigModeTest, AMissingImageEndsTheProgram) {
  std::remove(game_.file("Data/Graphic/ConfigPart.tga").c_str());
  SetGameMode(kModeTitle);
  ASSERT_EQ(ConfigMode(1), 1);
  EXPECT_EQ(Step(Config), 0);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

}  // namespace
