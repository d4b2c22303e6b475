#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <SDL.h>

#include "platform/d3dx.h"
#include "platform/device3d.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

// Without a display nobody can answer: a question must not read as agreed to (a retry prompt would
// otherwise repeat for ever, a confirmation would go ahead unasked).
TEST(MessageBox, HeadlessBoxesAreAnsweredAsNobodyAgreeing) {
  ::setenv("QK_HEADLESS", "1", 1);
  struct Case {
    unsigned style;
    int answer;
  } cases[] = {{kMbOk, kIdOk}, {kMbOk | kMbIconHand, kIdOk}, {kMbOkCancel, kIdCancel}, {kMbYesNo, kIdNo},
               {kMbYesNo | kMbIconQuestion | kMbSystemModal, kIdNo}};
  for (const Case& c : cases) EXPECT_EQ(ShowMessageBox("text", "title", c.style), c.answer) << c.style;
}

TEST(MessageBox, TheRecorderKeepsEachBoxAndGivesItsScriptedAnswer) {
  MessageBoxRecorderBegin(kIdYes);
  EXPECT_EQ(ShowMessageBox("本文", "題", kMbYesNo), kIdYes);
  MessageBoxRecorderEnd();
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "題");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "本文");
  EXPECT_EQ(MessageBoxRecorded()[0].style, (unsigned)kMbYesNo);
}

namespace drawn {

std::vector<MessageBoxPicture>& Pictures() {
  static std::vector<MessageBoxPicture> pictures;
  return pictures;
}
void Keep(const MessageBoxPicture& picture) { Pictures().push_back(picture); }

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The box of dark pixels within rows [top, bottom).
Ink InkBetween(const MessageBoxPicture& p, int top, int bottom) {
  Ink ink;
  for (int y = top; y < bottom && y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      unsigned v = p.pixels[(size_t)y * p.width + x];
      if (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) > 3 * 96) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

class DrawnBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QK_HEADLESS", "0", 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Pictures().clear();
    MessageBoxTestSetDrawnHook(Keep);
  }
  void TearDown() override {
    MessageBoxTestSetDrawnHook(nullptr);
    ::setenv("QK_HEADLESS", "1", 1);
  }
  // Types the keys, shows the box, and gives its answer.
  static int Answer(const char* text, unsigned style, std::initializer_list<int> keys) {
    for (int vk : keys) {
      SendKeyEvent(vk, 0);
      SendKeyEvent(vk, 1);
    }
    return ShowMessageBox(text, "題", style);
  }
};

// The text comes out in the Japanese face: a long-vowel bar is a wide flat stroke, a full-width
// vertical bar a tall thin one, each on its own row when the text breaks the line.
TEST_F(DrawnBox, TheTextIsDrawnInJapaneseGlyphsRowByRow) {
  ASSERT_EQ(Answer("ーー\n｜", kMbOk, {kVkReturn}), kIdOk);
  ASSERT_FALSE(Pictures().empty());
  const MessageBoxPicture& p = Pictures().front();
  Ink bar = InkBetween(p, 20, 42);
  Ink stroke = InkBetween(p, 42, 64);
  ASSERT_GT(bar.right, 0) << "no ink in the first row";
  ASSERT_GT(stroke.right, 0) << "no ink in the second row";
  EXPECT_GT(bar.width(), 4 * bar.height());
  EXPECT_GT(stroke.height(), 4 * stroke.width());
  EXPECT_GT(bar.width(), 16);  // two full-width characters
}

TEST_F(DrawnBox, KeysPickTheAnswerOfEachBoxType) {
  struct Case {
    const char* what;
    unsigned style;
    std::initializer_list<int> keys;
    int answer;
  } cases[] = {
      {"Enter takes OK", kMbOk, {kVkReturn}, kIdOk},
      {"Esc on a plain box is OK", kMbOk | kMbIconHand, {kVkEscape}, kIdOk},
      {"Enter takes the default Yes", kMbYesNo, {kVkReturn}, kIdYes},
      {"Right then Enter takes No", kMbYesNo, {kVkRight, kVkReturn}, kIdNo},
      {"N answers No", kMbYesNo, {'N'}, kIdNo},
      {"Y answers Yes", kMbYesNo, {kVkTab, 'Y'}, kIdYes},
      {"Esc cancels", kMbOkCancel, {kVkEscape}, kIdCancel},
      {"Tab, Tab comes round to OK", kMbOkCancel, {kVkTab, kVkTab, kVkSpace}, kIdOk},
      {"letters do nothing on OK/Cancel", kMbOkCancel, {'Y', kVkLeft, kVkReturn}, kIdCancel},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer("本文", c.style, c.keys), c.answer) << c.what;
}

// The desktop sends the keys to the box's own window, which has the focus while it is open.
TEST_F(DrawnBox, KeysSentToTheBoxWindowAnswerIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // the queue takes events once video is up
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = 0;  // not the game's window
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_Y;
    e.key.keysym.sym = SDLK_y;
    SDL_PushEvent(&e);
  }
  // Should the box not take them, Escape answers it otherwise.
  EXPECT_EQ(Answer("本文", kMbYesNo, {kVkEscape}), kIdYes);
  SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
}

// A box shown while the game draws with its 3D device, on a desktop whose window surfaces SDL draws
// through GL: once it has gone, the device still draws and reads back on its own context.
TEST_F(DrawnBox, TheDeviceDrawsOnItsOwnContextAfterABox) {
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
  ASSERT_EQ(WindowCreate("QK test", 0, 0, 800, 600, kWsClipChildren | kWsCaption, WindowDefaultProc), 1);
  WindowShow(kSwShow);
  Graphics3D* g = Graphics3DCreate();
  PresentParams3D p = {};
  p.windowed = 1;
  p.backBufferCount = 1;
  p.swapEffect = SWAPEFFECT_DISCARD;
  Device3D* d = nullptr;
  ASSERT_TRUE(Graphics3DCreateDevice(g, 0, DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING, &p, &d));
  // What the device holds: a texture made before the box, and the back buffer's picture.
  Texture3D* texture = nullptr;
  ASSERT_TRUE(Device3DCreateTexture(d, 8, 8, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &texture));
  ASSERT_EQ(Answer("本文", kMbOk, {kVkReturn}), kIdOk);
  ASSERT_FALSE(Pictures().empty());

  EXPECT_TRUE(Device3DClear(d, 0, nullptr, CLEAR_TARGET, 0xFF336699u, 1.0f, 0));
  Surface3D* target = nullptr;
  Surface3D* image = nullptr;
  ASSERT_TRUE(Device3DGetRenderTarget(d, &target));
  ASSERT_TRUE(Device3DCreateImageSurface(d, 800, 600, FORMAT_A8R8G8B8, &image));
  EXPECT_TRUE(LoadSurface3DFromSurface(image, nullptr, target, nullptr, FILTER_NONE, 0));
  LockedRect3D lr;
  ASSERT_TRUE(Surface3DLockRect(image, &lr, nullptr, LOCK_READONLY));
  EXPECT_EQ(*static_cast<uint32_t*>(lr.bits) & 0xFFFFFF, 0x336699u);
  Surface3DUnlockRect(image);
  EXPECT_TRUE(Texture3DLockRect(texture, 0, &lr, nullptr, 0));
  EXPECT_TRUE(Texture3DUnlockRect(texture, 0));
  EXPECT_TRUE(Device3DSetTexture(d, 0, texture));

  Surface3DRelease(image);
  Surface3DRelease(target);
  Texture3DRelease(texture);
  Device3DRelease(d);
  Graphics3DRelease(g);
  WindowDestroy();
  ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// Each type has its buttons in a row below the text, labelled.
TEST_F(DrawnBox, TheButtonsOfTheTypeAreDrawnAndLabelled) {
  struct Case {
    unsigned style;
    int buttons;
  } cases[] = {{kMbOk, 1}, {kMbOkCancel, 2}, {kMbYesNo, 2}};
  for (const Case& c : cases) {
    Pictures().clear();
    Answer("本文", c.style, {kVkEscape});
    ASSERT_FALSE(Pictures().empty());
    const MessageBoxPicture& p = Pictures().front();
    // Count the runs of labelled ink along the footer's middle rows.
    Ink footer = InkBetween(p, p.height - 30, p.height - 10);
    ASSERT_GT(footer.right, 0) << c.style;
    int runs = 0;
    bool inRun = false;
    int gap = 0;
    for (int x = 0; x < p.width; ++x) {
      bool ink = false;
      for (int y = footer.top; y <= footer.bottom; ++y) {
        unsigned v = p.pixels[(size_t)y * p.width + x];
        ink |= ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) <= 3 * 96;
      }
      if (ink) {
        if (!inRun) ++runs;
        inRun = true;
        gap = 0;
      } else if (++gap > 24) {
        inRun = false;
      }
    }
    EXPECT_EQ(runs, c.buttons) << c.style;
  }
}

}  // namespace drawn

}  // namespace
