/*
 * Runs one script choice as a small state machine: SelectWordCommand is called again until it
 * returns 1, and each call reads the arguments anew and then works on the stage in gChoiceStage.
 * Three surfaces carry the picture: the scene's composeLayer is the background behind the buttons,
 * workScreen is what the player sees, and gSceneWorkScreens[0] keeps the undarkened scene for the
 * fade back. ChoiceBuild has to run before ChoiceUpdate, since it places the buttons, paints their
 * pictures and sets up the group. The scene's firstCall starts the machine and is set again at the
 * end.
 */
#include "scenario/choice_command.h"

#include "base/error_message.h"
#include "graphics/gdi/glyph_text.h"
#include "scenario/message_backlog.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_reset.h"
#include "scenario/scene_transition.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"

namespace {

// A pitch of 120 holds two looks of 60 rows one above the other; on screen a spacing of 63 leaves
// 3 rows between neighbouring buttons.
constexpr int32_t kItemHeight = 60, kItemPitch = 120, kItemSpacing = 63;
constexpr int32_t kTextX = 40, kTextY = 16;
constexpr uint32_t kTextDim = 0xA0A0A0, kTextLit = 0xFFFFFF;
constexpr int32_t kFadeKind = 1, kFadeSpeed = 20;
constexpr uint32_t kHalfBrightness = 128;
constexpr DibRect kSelectFrameRect = {0, 0, 527, 119};

// The x and y given here are only start values, because ChoiceBuild overwrites them for the
// choices in use. For k = 2 the normal look starts at row 240 and the hovered and pressed looks
// share row 300.
ButtonRecord ChoiceButton(int32_t k) {
  ButtonRecord b{};
  b.x = 136;
  b.y = 64 * k;
  b.w = 528;
  b.h = kItemHeight;
  b.look[kLookNormal][1] = kItemPitch * k;
  b.look[kLookHover][1] = b.look[kLookPressed][1] = kItemPitch * k + kItemHeight;
  b.neighbour[kButtonUp] = k == 0 ? kChoiceMax - 1 : k - 1;
  b.neighbour[kButtonDown] = k == kChoiceMax - 1 ? 0 : k + 1;
  b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
  b.source = &gChoiceScreen;
  return b;
}

// The choices' background: the scene without the text layer darkened to half, the window over it.
void ComposeChoiceBackground(ScriptScene& scene) {
  DibSurface* layer = scene.composeLayer;
  ComposeBackground(scene, layer);
  ComposeBustups(scene, layer);
  // The layer is darkened onto itself, so the order matters: what is drawn before this line is
  // dimmed, and the message window drawn after it keeps its full brightness.
  layer->BlitDibBrightness(layer, kHalfBrightness);
  ComposeMessageWindow(scene, layer);
}

// The question (the newest backlog entry) back on the window canvas, whole.
void RedrawQuestion(ScriptScene& scene) {
  RestoreMessageFrame();
  const uint32_t latest = BacklogLatest(scene);
  DrawSpeakerName(scene, &gMessageFrame, scene.backlogName[latest]);
  DrawMessageTextWhole(scene, &gMessageFrame, scene.backlogText[latest], kMessageTextLeft, MessageLineY(-1),
                       scene.messageFontW, scene.messageFontH);
}

// The arguments, read on every call: x, y, the variable, the count (at most nine) and the texts.
void ReadChoiceArgs(ScriptScene& scene, const char*& args) {
  ReadBracketInt(&scene.choiceX, args);
  ReadBracketInt(&scene.choiceY, args);
  ReadBracketInt(&scene.choiceVariable, args);
  int32_t count = 0;
  ReadBracketInt(&count, args);
  // Reported on the first call only, as the arguments are read again on every frame.
  if (count > kChoiceMax && scene.firstCall) ErrorMessage("大変！", "そんなに設定できません！");
  scene.choiceCount = count < 0 ? 0 : count > kChoiceMax ? kChoiceMax : count;
  // Runs over the count as written, not the limited one, so that args ends behind the last text.
  // With a count of 11, texts 9 and 10 are read and dropped.
  for (int32_t k = 0; k < count; ++k) {
    char text[256];
    ReadBracketString(text, args, sizeof text);
    if (k < kChoiceMax) CopyMessageField(scene.choiceTexts[k], kChoiceTextSize, text);
  }
}

}  // namespace

uint32_t gChoiceStage = 0;
ButtonGroup gChoiceGroup;
ButtonRecord gChoiceButtons[9] = {ChoiceButton(0), ChoiceButton(1), ChoiceButton(2), ChoiceButton(3), ChoiceButton(4),
                                  ChoiceButton(5), ChoiceButton(6), ChoiceButton(7), ChoiceButton(8)};

void ChoiceDrawItem(ScriptScene& scene, DibSurface* target, const ButtonRecord& button, int32_t k, const char* text) {
  // Rectangles include their last row and column, hence the - 1.
  const DibRect under = {button.x, button.y, button.x + button.w - 1, button.y + button.h - 1};
  const int32_t top = kItemPitch * k;
  // Both looks take the pixels now under the button as their ground, so target must already hold
  // the finished background and the button its final position.
  gChoiceScreen.BlitDibSurface(target, 0, top, under);
  gChoiceScreen.BlitDibSurface(target, 0, top + kItemHeight, under);
  // One blit of 120 rows lays the frame over both looks.
  gChoiceScreen.BlitDibSurfaceKey(&gSelectFrame, 0, top, kSelectFrameRect);
  scene.textStyle.colour = kTextDim;
  DrawGlyphText(&scene.textStyle, &gChoiceScreen, kTextX, top + kTextY, text);
  scene.textStyle.colour = kTextLit;
  DrawGlyphText(&scene.textStyle, &gChoiceScreen, kTextX, top + kItemHeight + kTextY, text);
}

void ChoiceBuild(ScriptScene& scene, DibSurface* target) {
  for (int32_t k = 0; k < scene.choiceCount; ++k) {
    ButtonRecord& b = gChoiceButtons[k];
    b.x = scene.choiceX;
    // With a choice y of 100, button 2 starts at 226.
    b.y = scene.choiceY + kItemSpacing * k;
    ChoiceDrawItem(scene, target, b, k, scene.choiceTexts[k]);
  }
  ButtonGroupInit(&gChoiceGroup, gChoiceButtons, scene.choiceCount, 0, 0);
  ButtonGroupEnableSound(&gChoiceGroup);
  // The up and down links still lead to the unused records, so these are marked hidden; with three
  // choices that is 3 to 8.
  for (int32_t k = scene.choiceCount; k < kChoiceMax; ++k) gChoiceButtons[k].hidden = 1;
  ButtonGroupDraw(&gChoiceGroup, target, nullptr, nullptr);
}

int ChoiceUpdate(ScriptScene& scene, DibSurface* target) {
  int result = kButtonNothing;
  ButtonGroupStep(&gChoiceGroup, target, scene.composeLayer, nullptr, &result);
  if (result != kButtonDecided) return 0;
  const int32_t v = scene.choiceVariable;
  // A variable number out of range stores nothing, but the choice still ends.
  if (v >= 0 && v < kScriptVarCount) scene.V[v] = gChoiceGroup.decided + 1;
  return 1;
}

int SelectWordCommand(ScriptScene& scene, const char*& args) {
  ReadChoiceArgs(scene, args);
  if (scene.firstCall) {
    scene.firstCall = 0;
    gChoiceStage = 0;
  }
  switch (gChoiceStage) {
    case 0:
      RedrawQuestion(scene);
      ComposeScene(scene, scene.workScreen);
      // Kept until stage 3, which fades back to this copy.
      gSceneWorkScreens[0].CopyDibSurface(scene.workScreen);
      ComposeChoiceBackground(scene);
      ChoiceBuild(scene, scene.composeLayer);
      scene.stepCounter = 0;
      gChoiceStage = 1;
      return 0;
    case 1:
      if (SceneTransition(scene, scene.composeLayer, gFullScreenRect, kFadeKind, 0, kFadeSpeed)) {
        // ChoiceBuild drew the buttons into this layer for the fade. It is composed again without
        // them because ChoiceUpdate hands it to the group as the background.
        ComposeChoiceBackground(scene);
        gChoiceStage = 2;
      }
      return 0;
    case 2:
      if (ChoiceUpdate(scene, scene.workScreen)) gChoiceStage = 3;
      return 0;
    case 3:
      if (SceneTransition(scene, &gSceneWorkScreens[0], gFullScreenRect, kFadeKind, 0, kFadeSpeed)) gChoiceStage = 4;
      return 0;
    default:
      ComposeScene(scene, scene.workScreen);
      scene.composeLayer->CopyDibSurface(scene.workScreen);
      // Lets the next choice start at stage 0 again.
      scene.firstCall = 1;
      return 1;
  }
}
