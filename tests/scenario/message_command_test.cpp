// "MESSAGE": the glyph pace, completing and advancing, skipping, hiding, the backlog it fills and
// the speaker name it draws.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/gdi/glyph_text.h"
#include "message_fixture.h"
#include "scenario/message_backlog.h"
#include "scenario/message_text.h"
#include "scenario/screen_dimming.h"

namespace messagetest {
namespace {

// Pixels of the screen rows [top, bottom] that are not `raw`.
int CountOther(const DibSurface& s, int32_t top, int32_t bottom, int32_t left, uint32_t raw) {
  int n = 0;
  for (int32_t y = top; y <= bottom; ++y) {
    const uint8_t* row = s.ScreenRow(y);
    for (int32_t x = left; x < s.width; ++x) {
      const uint8_t* p = row + 4 * x;
      uint32_t v = p[0] | (p[1] << 8) | ((uint32_t)p[2] << 16);
      if (v != raw) ++n;
    }
  }
  return n;
}

TEST_F(MessageTest, TextSpeedSetsTheGlyphPace) {
  const std::string args = "[1][][0123456789]";
  struct Case {
    uint32_t speed;
    std::vector<int> drawn;  // bytes drawn after each frame
  } cases[] = {
      {0, {10, 10}},                          // all at once
      {20, {1, 2, 3, 4, 5, 6}},               // no delay: a glyph a frame
      {45, {1, 1, 2, 2, 3, 3, 4, 4}},         // every second frame
      {100, {1, 1, 1, 1, 2, 2, 2, 2, 3}},     // every fourth frame
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    gSystemConfig.textSpeed = c.speed;
    for (size_t f = 0; f < c.drawn.size(); ++f) {
      EXPECT_EQ(Frame(args), 0) << "speed " << c.speed << " frame " << f + 1;
      EXPECT_EQ(Drawn(), c.drawn[f]) << "speed " << c.speed << " frame " << f + 1;
    }
  }
}

TEST_F(MessageTest, ShiftWithoutVoiceAndTheFastFlagDrawAtOnce) {
  struct Case {
    const char* what;
    const char* args;
    Input in;
  } cases[] = {
      {"shift", "[1][][012345]", {.shift = true}},
      {"fast flag", "[1][][W][012345]", {}},
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    EXPECT_EQ(Frame(c.args, c.in), 0) << c.what;
    EXPECT_EQ(Drawn(), 6) << c.what;
    EXPECT_EQ(scene_->textDone, 1u) << c.what;
  }
}

// The first Enter or click completes the text, the message then waits; the second one goes on.
TEST_F(MessageTest, FirstInputCompletesTheTextSecondAdvances) {
  const std::string args = "[12][][012345]";
  struct Case {
    const char* what;
    Input in;
    bool completes;
  } cases[] = {
      {"left click", {.click = true}, true},
      {"Enter", {.enter = true}, true},
      {"Alt+Enter is not Enter", {.enter = true, .alt = true}, false},
      {"a held button is not a click", {.leftDown = true}, false},
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    scene_->readFlags[12] = 0;
    EXPECT_EQ(Frame(args), 0) << c.what;
    EXPECT_EQ(Frame(args, c.in), 0) << c.what;
    EXPECT_EQ(scene_->textDone == 1, c.completes) << c.what;
    if (!c.completes) {
      EXPECT_LT(Drawn(), 6) << c.what;
      continue;
    }
    EXPECT_EQ(Drawn(), 6) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(args), 0) << c.what << ": waits";
    EXPECT_EQ(scene_->readFlags[12], 0) << c.what;
    EXPECT_EQ(Frame(args, c.in), 1) << c.what << ": advances";
    EXPECT_EQ(scene_->readFlags[12], 1) << c.what;
    EXPECT_EQ(scene_->messageActive, 0u) << c.what;
    EXPECT_EQ(scene_->messageShown, 0u) << c.what;
    EXPECT_EQ(scene_->textDone, 0u) << c.what;
  }
}

// Ctrl runs each message to its end and past it without any click; the glyph delay left from the
// start costs one frame more at speeds of 30 and above.
TEST_F(MessageTest, CtrlRunsThroughMessages) {
  struct Case {
    uint32_t speed;
    int frames;
  } cases[] = {{0, 2}, {20, 2}, {50, 3}, {100, 5}};
  for (const Case& c : cases) {
    SceneReset(*scene_);
    gSystemConfig.textSpeed = c.speed;
    for (int m = 0; m < 3; ++m) {
      std::string args = "[" + std::to_string(m) + "][][Vvoice][01234567]";
      EXPECT_EQ(FramesToFinish(args, 10, {.ctrl = true}), c.frames) << "speed " << c.speed;
    }
    EXPECT_EQ(scene_->backlogCount, 3u);
  }
}

// Skip modes run read messages (1, 2), messages with their voice (3) or every message (4) on
// without input; [A] makes one message automatic.
TEST_F(MessageTest, SkipModesDecideWhoWaits) {
  gSystemConfig.textSpeed = 20;  // a glyph a frame
  struct Case {
    uint32_t skipMode;
    bool read;
    const char* flags;
    int frames;      // to finish without input; -1 it keeps waiting
    uint32_t state;  // gMessageReadState
  } cases[] = {
      {0, true, "", -1, 0},   {1, false, "", -1, 0}, {1, true, "", 3, 1}, {2, false, "", -1, 0},
      {2, true, "", 2, 2},    {3, false, "", 5, 3},  {4, false, "", 5, 4}, {0, false, "[A]", 5, 3},
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    scene_->skipMode = c.skipMode;
    scene_->readFlags[5] = c.read;
    std::string args = std::string("[5][]") + c.flags + "[123]";
    EXPECT_EQ(FramesToFinish(args, 12), c.frames) << "mode " << c.skipMode << " read " << c.read << c.flags;
    EXPECT_EQ(gMessageReadState, c.state) << "mode " << c.skipMode << " read " << c.read << c.flags;
    if (c.frames > 0) { EXPECT_EQ(scene_->readFlags[5], 1); }
  }
  // Skipping every message with Ctrl finishes it in the frame it starts.
  SceneReset(*scene_);
  scene_->skipMode = 4;
  EXPECT_EQ(FramesToFinish("[6][][123]", 3, {.ctrl = true}), 1);
}

TEST_F(MessageTest, SpaceHidesTheWindowAndAnyInputShowsItWithoutAdvancing) {
  gSystemConfig.textSpeed = 0;
  const std::string args = "[3][][12]";
  const Input shows[] = {{.click = true}, {.rightClick = true}, {.enter = true}, {.space = true}};
  for (const Input& show : shows) {
    SceneReset(*scene_);
    gWaitMouseRelease = 0;
    EXPECT_EQ(Frame(args), 0);
    EXPECT_EQ(scene_->textDone, 1u);
    EXPECT_EQ(Frame(args, {.space = true}), 0);
    EXPECT_EQ(scene_->hidden, 1u);
    EXPECT_EQ(Frame(args), 0);
    EXPECT_EQ(Frame(args, show), 0);
    EXPECT_EQ(scene_->hidden, 0u);
    EXPECT_EQ(scene_->messageShown, 1u);
    // The button that showed it must be let go before a click counts again.
    EXPECT_EQ(Frame(args, {.leftDown = true}), 0);
    EXPECT_EQ(gWaitMouseRelease, 1u);
    EXPECT_EQ(Frame(args), 0);
    EXPECT_EQ(gWaitMouseRelease, 0u);
    EXPECT_EQ(Frame(args, {.click = true}), 1);
  }
  // The message bar's hide request does the same as Space.
  SceneReset(*scene_);
  EXPECT_EQ(Frame(args), 0);
  scene_->hideRequest = 1;
  EXPECT_EQ(Frame(args), 0);
  EXPECT_EQ(scene_->hidden, 1u);
  EXPECT_EQ(scene_->hideRequest, 0u);
}

TEST_F(MessageTest, BacklogKeepsTheLatestMessagesInOrder) {
  scene_->skipMode = 4;
  for (int m = 1; m <= 101; ++m) {
    std::string n = std::to_string(m);
    ASSERT_EQ(FramesToFinish("[" + n + "][name" + n + "][Vv" + n + "][text" + n + "]", 2, {.ctrl = true}), 1);
  }
  // The 101st overwrote the oldest; the count stops at 99.
  EXPECT_EQ(scene_->backlogCount, 99u);
  EXPECT_EQ(scene_->backlogWriteIndex, 1u);
  EXPECT_EQ(BacklogLatest(*scene_), 0u);
  EXPECT_STREQ(scene_->backlogText[0], "text101");
  EXPECT_STREQ(scene_->backlogName[0], "name101");
  EXPECT_STREQ(scene_->backlogVoice[0], "v101");
  EXPECT_STREQ(scene_->backlogText[1], "text2");
  EXPECT_STREQ(scene_->backlogText[99], "text100");
}

TEST_F(MessageTest, EntryTakesEveryArgument) {
  const std::string longVoice(50, 'v');
  struct Case {
    std::string args;
    const char* name;
    size_t voiceLength;
    uint32_t fade;
    int32_t line, fontW, fontH, y;
  } cases[] = {
      {"[7][ミカ][Vmika_001][N2][X16][Y32][W][F][A][本文]", "ミカ", 8, 1, 2, 16, 32, 110},
      {"[8][][本文]", "", 0, 0, -1, -1, -1, 482},
      {"[9][][V" + longVoice + "][本文]", "", 39, 0, -1, -1, -1, 482},
      {"[10][" + std::string(24, 'n') + "][本文]", "", 0, 0, -1, -1, -1, 482},  // a name too long
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    Frame(c.args);
    const int e = BacklogCurrent();
    EXPECT_STREQ(scene_->backlogText[e], "本文") << c.args;
    EXPECT_STREQ(scene_->backlogName[e], c.name) << c.args;
    EXPECT_EQ(std::string(scene_->backlogVoice[e]).size(), c.voiceLength) << c.args;
    EXPECT_EQ(scene_->backlogFade[e], c.fade) << c.args;
    EXPECT_EQ(scene_->backlogLine[e], c.line) << c.args;
    EXPECT_EQ(scene_->backlogFontW[e], c.fontW) << c.args;
    EXPECT_EQ(scene_->backlogFontH[e], c.fontH) << c.args;
    EXPECT_EQ(scene_->messageFontW, c.fontW == -1 ? 12 : c.fontW) << c.args;
    EXPECT_EQ(scene_->messageFontH, c.fontH == -1 ? 24 : c.fontH) << c.args;
    EXPECT_EQ(scene_->textY, c.y) << c.args;
    EXPECT_EQ(scene_->textStyle.font.width, 12) << c.args;  // the default is back after drawing
  }
}

TEST_F(MessageTest, MessageNumbersOutsideTheFlagsAreNeverMarked) {
  gSystemConfig.textSpeed = 0;
  for (const char* args : {"[50000][][q]", "[-1][][q]"}) {
    SceneReset(*scene_);
    EXPECT_EQ(FramesToFinish(args, 5, {.click = true}), 2) << args;
  }
  EXPECT_EQ(scene_->readFlags[0], 0);
  EXPECT_EQ(scene_->readFlags[kReadFlagCount - 1], 0);
}

// The name is centred on x 216 at y 433, on the screen and on the window canvas, in the default
// style; full-screen text has none.
TEST_F(MessageTest, SpeakerNameIsDrawnOnTheNamePlate) {
  DibSurface want;
  want.CreateDibSurface(800, 600, 32);
  TextStyle style;
  TextStyleInit(&style);
  // The scene is composed under the window first: opaque black, and an opaque black canvas.
  want.ClearDibSurface(1);
  gMessageFrame.ClearDibSurface(1);
  DrawGlyphText(&style, &want, 216 - 4 * 12 / 2, 433, "ミカ");
  Frame("[1][ミカ][あ]");
  for (const DibSurface* got : {&gWorkScreen, &gMessageFrame}) {
    int differing = 0, drawn = 0;
    for (int32_t y = 412; y < 476; ++y)
      for (int32_t x = 0; x < 800; ++x) {
        uint32_t a = ((const uint32_t*)got->ScreenRow(y))[x] & 0xFFFFFF;
        uint32_t b = ((const uint32_t*)want.ScreenRow(y))[x] & 0xFFFFFF;
        differing += a != b;
        drawn += b != 0;
      }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differing, 0);
  }
  // The window text goes onto the canvas too, so the composition can show it again.
  EXPECT_GT(CountOther(gMessageFrame, 482, 510, 0, 0), 0);
  gWorkScreen.ClearDibSurface(1);
  gMessageFrame.ClearDibSurface(1);
  SceneReset(*scene_);
  Frame("[2][ミカ][N0][あ]");
  EXPECT_EQ(CountOther(gWorkScreen, 412, 476, 0, 0), 0);
  EXPECT_GT(CountOther(gWorkScreen, 50, 77, 0, 0), 0);
  EXPECT_EQ(CountOther(gMessageFrame, 0, 599, 0, 0), 0) << "full-screen text stays off the canvas";
}

// Full-screen text: a line position not below the last one starts a new page on the darkened
// scene; a lower one adds its line under the page.
TEST_F(MessageTest, FullScreenLinesFillAPageUntilALineGoesBack) {
  gSystemConfig.textSpeed = 0;
  const uint32_t grey = 0x808080, dimGrey = 0x404040;
  const int32_t line3Top = 50 + 30 * 3, line3Bottom = line3Top + 27;
  // The scene behind the text: a grey background.
  scene_->layerPtr[2]->FillDibRect(0, 0, 799, 599, grey);
  scene_->backgroundLayer = 2;
  EXPECT_EQ(FramesToFinish("[1][][N3][■■■]", 5, {.ctrl = true}), 2);
  EXPECT_EQ(scene_->dimmed, 1u);
  EXPECT_EQ(scene_->windowOn, 0u);
  EXPECT_GT(CountOther(gWorkScreen, line3Top, line3Bottom, 0, dimGrey), 0);

  EXPECT_EQ(FramesToFinish("[2][][N4][■]", 5, {.ctrl = true}), 2);
  EXPECT_GT(CountOther(gWorkScreen, line3Top, line3Bottom, 0, dimGrey), 0) << "line 3 stays";

  EXPECT_EQ(FramesToFinish("[3][][N0][■]", 5, {.ctrl = true}), 2);
  EXPECT_EQ(CountOther(gWorkScreen, line3Top, 599, 0, dimGrey), 0) << "a new page";
  EXPECT_GT(CountOther(gWorkScreen, 50, 77, 0, dimGrey), 0);

  // Window text brightens the scene again.
  EXPECT_EQ(FramesToFinish("[4][][■]", 5, {.ctrl = true}), 2);
  EXPECT_EQ(scene_->dimmed, 0u);
  EXPECT_EQ(CountOther(gWorkScreen, 0, 400, 0, grey), 0);
}

// The page of the newest entry: back while each earlier entry stands on a line above the next.
TEST_F(MessageTest, RedrawBacklogPageFindsThePageStart) {
  struct Case {
    const char* what;
    uint32_t firstIndex;         // where the ring is written from
    std::vector<int32_t> lines;  // entries written in order
    int32_t n;
    int mode;
    int32_t result;              // -1: the write index
    std::vector<int32_t> drawnLines;
  } cases[] = {
      {"earlier page left out", 0, {2, 0, 1}, 2, 1, -1, {0, 1}},
      {"the next line is not below: a new page", 0, {0, 1}, 1, 1, 1, {}},
      {"window text ends a page", 0, {1, -1, 0, 1}, 3, 1, -1, {0, 1}},
      {"mode 0 takes the newest entry as on the page", 0, {3, 0, 1}, 1, 0, -1, {0, 1}},
      {"across the ring's end", 98, {4, 0, 1, 2}, 3, 1, -1, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SceneReset(*scene_);
    scene_->backlogWriteIndex = c.firstIndex;
    for (int32_t line : c.lines) {
      BacklogWriteEntry(*scene_, "■", "", "", 0, line, -1, -1);
      BacklogAdvance(*scene_);
    }
    gWorkScreen.ClearDibSurface(1);
    int32_t result = RedrawBacklogPage(*scene_, c.n, c.mode);
    EXPECT_EQ(result, c.result == -1 ? (int32_t)scene_->backlogWriteIndex : c.result) << c.what;
    for (int32_t line = 0; line < 5; ++line) {
      bool want = std::find(c.drawnLines.begin(), c.drawnLines.end(), line) != c.drawnLines.end();
      int32_t top = MessageLineY(line);
      EXPECT_EQ(CountOther(gWorkScreen, top, top + 27, 0, 0) > 0, want) << c.what << " line " << line;
    }
  }
}

TEST_F(MessageTest, SceneResetClearsTheSceneButKeepsC) {
  Frame("[1][名][N2][X16][123]");
  scene_->F[3] = scene_->W[4] = scene_->V[5] = scene_->C[6] = 9;
  scene_->bustupShown[1] = scene_->placeWords[0] = scene_->backgroundLayer = 2;
  scene_->layerNames[3][0] = 'x';
  scene_->composeLayer->FillDibRect(0, 0, 9, 9, 0xFFFFFF);
  scene_->oldLayer->FillDibRect(0, 0, 9, 9, 0xFFFFFF);
  scene_->windowOn = 1;
  gFullScreenRect = {1, 2, 3, 4};
  SceneReset(*scene_);
  EXPECT_EQ(scene_->messageActive, 0u);
  EXPECT_EQ(scene_->windowOn, 0u);
  EXPECT_EQ(scene_->dimmed, 0u);
  EXPECT_EQ(scene_->backlogCount, 0u);
  EXPECT_EQ(scene_->backlogWriteIndex, 0u);
  EXPECT_STREQ(scene_->backlogText[0], "");
  for (int i = 0; i < kBacklogSize; ++i) ASSERT_EQ(scene_->backlogLine[i], -1);
  EXPECT_EQ(scene_->backlogFontW[0], 0);
  EXPECT_EQ(scene_->F[3] + scene_->W[4] + scene_->V[5], 0);
  EXPECT_EQ(scene_->C[6], 9);
  EXPECT_EQ(scene_->bustupShown[1] + scene_->placeWords[0] + scene_->backgroundLayer, 0u);
  EXPECT_EQ(scene_->layerNames[3][0], '\0');
  EXPECT_EQ(scene_->commandIndex, -1);
  EXPECT_EQ(scene_->lastCommandIndex, -1);
  EXPECT_EQ(scene_->firstCall, 1u);
  EXPECT_EQ(scene_->composeLayer->ScreenRow(0)[0] | scene_->oldLayer->ScreenRow(0)[0], 0);
  EXPECT_EQ(gFullScreenRect.right, 799);
  EXPECT_EQ(gFullScreenRect.bottom, 599);
}

}  // namespace
}  // namespace messagetest
