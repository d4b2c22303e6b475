// "MESSAGE": one message drawn glyph by glyph at the text speed, then the wait for the player.
#include <cstring>

#include "base/input.h"
#include "base/system_config.h"
#include "platform/input.h"
#include "scenario/message_backlog.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/scene_compose.h"
#include "scenario/screen_dimming.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"

namespace {

struct MessageArgs {
  int32_t number;                    // the read flag's index
  char name[kBacklogNameSize];
  char voice[kBacklogVoiceSize];
  int32_t line;                      // full-screen line position, -1 the window
  int32_t fontW, fontH;              // -1 the default
  uint32_t fast;                     // W
  uint32_t fade;                     // F
  uint32_t automatic;                // A
  char text[kBacklogTextSize];
};

void ReadMessageArgs(const char*& p, MessageArgs& a) {
  ReadBracketInt(&a.number, p);
  ReadBracketString(a.name, p, sizeof a.name);
  CopyMessageField(a.voice, sizeof a.voice, ReadKeyedText(p, 'V'));
  a.line = ReadKeyedInt(p, 'N');
  a.fontW = ReadKeyedInt(p, 'X');
  a.fontH = ReadKeyedInt(p, 'Y');
  a.fast = (uint32_t)ReadFlag(p, 'W');
  a.fade = (uint32_t)ReadFlag(p, 'F');
  a.automatic = (uint32_t)ReadFlag(p, 'A');
  ReadBracketString(a.text, p, sizeof a.text);
}

// This frame's input as the message sees it.
struct MessageInput {
  bool enter;    // Enter pressed, Alt not down
  bool click;    // left button released
  bool ctrl;     // held: run through every message
  bool caps;     // Caps Lock on: the same
  bool shift;    // held: go on once the voice has ended
  bool space;    // pressed: hide the window
  bool voice;    // the voice channel is playing
};

MessageInput ReadMessageInput() {
  MessageInput in;
  in.enter = KeyIsPressed(kVkReturn) && !KeyIsDown(kVkMenu);
  in.click = gMouse.leftReleased != 0;
  in.ctrl = KeyIsDown(kVkControl) != 0;
  in.caps = KeyToggleState(kVkCapital) != 0;
  in.shift = KeyIsDown(kVkShift) != 0;
  in.space = KeyIsPressed(kVkSpace) != 0;
  in.voice = SoundChannelIsPlaying(gVoiceChannel) != 0;
  return in;
}

bool HasReadFlag(int32_t number) { return number >= 0 && number < kReadFlagCount; }

int32_t GlyphDelay() { return (int32_t)(gSystemConfig.textSpeed / 30); }

// The message is over: the window keeps its text until the next one.
int FinishMessage(ScriptScene& scene, int32_t number) {
  scene.messageActive = 0;
  scene.messageShown = 0;
  scene.textDone = 0;
  if (HasReadFlag(number)) scene.readFlags[number] = 1;
  SoundVoiceStop();
  return 1;
}

void StartMessage(ScriptScene& scene, const MessageArgs& a, const MessageInput& in, uint32_t state) {
  const bool window = a.line < 0;
  if (a.voice[0] && !in.ctrl && !in.caps && (state == 0 || state == 1 || state == 3)) {
    SoundVoicePlay(a.voice, (int)a.fade);
  }
  scene.glyphDelay = GlyphDelay();
  if (!window) {
    scene.windowOn = 0;
    if (scene.dimmed && scene.backlogLine[BacklogLatest(scene)] >= a.line) {
      ShowDimmedScene(scene);  // a new page
    } else if (!scene.dimmed) {
      DimScreen(scene, a.line);
      RedrawBacklogPage(scene, a.line, 1);
    }
  } else {
    DimScreen(scene, -1);
    if (!scene.windowOn) MessageWinOn(scene);
    RestoreMessageFrame();
    ComposeScene(scene, scene.workScreen);
    DrawWorkScreen();
  }
  BacklogWriteEntry(scene, a.text, a.name, a.voice, a.fade, a.line, a.fontW, a.fontH);
  scene.textX = kMessageTextLeft;
  scene.textY = MessageLineY(a.line);
  scene.messageActive = 1;
  scene.messageShown = 1;
  scene.fast = a.fast;
  scene.messageText = scene.backlogText[scene.backlogWriteIndex];
  scene.textDone = 0;
  ScanRubyLines(scene, scene.messageText);
  scene.lineIndex = 0;
  scene.messageFontW = a.fontW == -1 ? scene.defaultFontW : a.fontW;
  scene.messageFontH = a.fontH == -1 ? scene.defaultFontH : a.fontH;
  if (window) {
    DrawSpeakerName(scene, scene.workScreen, a.name);
    DrawSpeakerName(scene, &gMessageFrame, a.name);
  }
  BacklogAdvance(scene);
}

// Window text goes onto the canvas as well, so that the composition can show the window with its
// text without drawing the glyphs again; the canvas pass leaves the text state where it was.
void DrawText(ScriptScene& scene, const MessageArgs& a, bool whole) {
  if (a.fontW != -1 || a.fontH != -1) SetTextStyleSize(&scene.textStyle, scene.messageFontW, scene.messageFontH);
  if (a.line < 0) {
    MessageTextState saved = SaveMessageTextState(scene);
    while (!DrawGlyphStep(scene, &gMessageFrame) && whole) {
    }
    RestoreMessageTextState(scene, saved);
  }
  while (!DrawGlyphStep(scene, scene.workScreen) && whole) {
  }
  SetTextStyleSize(&scene.textStyle, scene.defaultFontW, scene.defaultFontH);
}

int DrawStep(ScriptScene& scene, const MessageArgs& a, const MessageInput& in, uint32_t state) {
  bool oneStep = !in.enter && !in.click && !in.ctrl && !in.caps && gSystemConfig.textSpeed != 0 &&
                 ((!in.shift && !scene.fast) || in.voice);
  if (oneStep) {
    DrawText(scene, a, false);
    if (scene.textDone) scene.glyphDelay = 0;
    return 0;
  }
  DrawText(scene, a, true);
  if (state == 2 || state == 4) return FinishMessage(scene, a.number);
  scene.textDone = 1;
  return 0;
}

int WaitStep(ScriptScene& scene, const MessageArgs& a, const MessageInput& in, uint32_t state) {
  if (scene.hidden) {
    bool show = in.space || in.enter || KeyIsReleased(kVkEscape) || in.click || gMouse.rightReleased ||
                state != 0;
    if (!show) return 0;
    // Shown again without going on: the click that did it must not count for the message.
    scene.hidden = 0;
    scene.messageShown = 1;
    gWaitMouseRelease = 1;
    ComposeScene(scene, scene.workScreen);
    if (a.line >= 0) {
      scene.workScreen->BlitDibBrightness(scene.workScreen, 128);
      RedrawBacklogPage(scene, a.line, 0);
    }
    return 0;
  }
  bool keepWaiting = !in.enter && !in.click && !in.ctrl && !in.caps && ((state == 0 && !in.shift) || in.voice);
  if (keepWaiting) {
    if ((in.space && state == 0) || scene.hideRequest) {
      scene.hideRequest = 0;
      scene.hidden = 1;
      ComposeSceneLayers(scene, scene.workScreen);
    }
    return 0;
  }
  scene.fast = 0;
  return FinishMessage(scene, a.number);
}

}  // namespace

int MessageCommand(ScriptScene& scene, const char*& args) {
  if (gWaitMouseRelease) {
    if (gMouse.leftPressed || gMouse.leftDown || gMouse.leftReleased) return 0;
    gWaitMouseRelease = 0;
  }
  MessageArgs a;
  ReadMessageArgs(args, a);
  MessageInput in = ReadMessageInput();

  uint32_t state = 0;
  const bool read = HasReadFlag(a.number) && scene.readFlags[a.number];
  switch (scene.skipMode) {
    case 1:
    case 2:
      if (read) {
        state = scene.skipMode;
        scene.fast = 1;
      }
      break;
    case 3:
    case 4:
      state = scene.skipMode;
      break;
    default:
      break;
  }
  if (a.automatic) state = 3;
  gMessageReadState = state;

  if (!scene.messageActive) {
    StartMessage(scene, a, in, state);
  } else if (!in.enter && !in.click && !scene.fast) {
    if (scene.glyphDelay > 0) {
      --scene.glyphDelay;
      if (!scene.textDone) return 0;
      if (!scene.hideRequest && !in.space) return 0;
      gMouse.leftPressed = 1;
      scene.glyphDelay = 0;
    }
    if (!scene.textDone) scene.glyphDelay = GlyphDelay();
  }
  return scene.textDone ? WaitStep(scene, a, in, state) : DrawStep(scene, a, in, state);
}
