#include "scenario/bustup_commands.h"

#include <cstring>

#include "base/system_config.h"
#include "scenario/scene_command_args.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_fade.h"
#include "scenario/scene_images.h"
#include "scenario/screen_dimming.h"
#include "scenario/script_args.h"

namespace {

constexpr int32_t kScreenHeight = 600;
constexpr int32_t kDefaultMoveStep = 10;
// Where a slot waits off the screen: x off left or off right, y above or below.
constexpr int32_t kParkLeft = -400, kParkRight = 800, kParkTop = -600, kParkBottom = 600;
constexpr int kPositionCount = (int)(sizeof kBustupPositions / sizeof kBustupPositions[0]);

// Parked off the screen: a slot placed there is not faded in but slid in.
bool IsParked(const ScriptScene& scene, int32_t slot) {
  int32_t x = scene.bustupX[slot], y = scene.bustupY[slot];
  return x == kParkLeft || x == kParkRight || y == kParkTop || y == kParkBottom;
}

// The slot, the speed and up to two further slots of "BUSTUPDRAW" and "BUSTUPERASE".
struct FadeSlots {
  int32_t slot;
  int32_t speed;
  int32_t more[2];
  int moreCount;
};

FadeSlots ReadFadeSlots(const ScriptScene& scene, const char*& args) {
  FadeSlots f = {};
  ReadBracketInt(&f.slot, args);
  ReadBracketInt(&f.speed, args);
  f.speed = CommandSpeed(scene, f.speed);
  while (f.moreCount < 2 && HasArgument(args)) ReadBracketInt(&f.more[f.moreCount++], args);
  return f;
}

void ShowSlot(ScriptScene& scene, int32_t slot) {
  if (IsBustupSlot(slot)) scene.bustupShown[slot] = 1;
}

void EraseSlot(ScriptScene& scene, int32_t slot) {
  if (!IsBustupSlot(slot)) return;
  scene.bustupX[slot] = 0;
  scene.bustupY[slot] = 0;
  scene.bustupShown[slot] = 0;
  scene.bustupNames[slot][0] = 0;
}

// One slot's fade command: the running fade's step, or the start with what the command does to
// the slots first.
int RunSlotFade(ScriptScene& scene, const char*& args, bool erase) {
  FadeSlots f = ReadFadeSlots(scene, args);
  if (SceneFadeRunning(scene)) return SceneFadeStep(scene, f.speed);
  if (!IsBustupSlot(f.slot)) return 1;
  if (erase ? !scene.bustupShown[f.slot] : !scene.bustupNames[f.slot][0]) return 1;
  if (IsParked(scene, f.slot)) {
    if (erase) EraseSlot(scene, f.slot);
    else ShowSlot(scene, f.slot);
    return 1;
  }
  DimScreen(scene, -1);
  void (*change)(ScriptScene&, int32_t) = erase ? EraseSlot : ShowSlot;
  change(scene, f.slot);
  for (int i = 0; i < f.moreCount; ++i) change(scene, f.more[i]);
  return SceneFadeStart(scene, f.speed);
}

// Where a target of "BUSTUPMOVEY" puts the picture's top: 0 its last row on the screen's last,
// 1 below the screen, 2 above it; any other value is a pixel y.
int32_t VerticalTarget(const ScriptScene& scene, int32_t slot, int32_t target) {
  int32_t bottom = scene.bustupRects[slot].bottom;
  switch (target) {
    case 0: return kScreenHeight - 1 - bottom;
    case 1: return kScreenHeight;
    case 2: return -1 - bottom;
    default: return target;
  }
}

int32_t HorizontalTarget(int32_t target) {
  return target >= 0 && target < kPositionCount ? kBustupPositions[target] : target;
}

// One frame of a slide of *coordinate toward the target.
int RunSlide(ScriptScene& scene, int32_t* coordinate, int32_t target, int32_t step) {
  // A step below 1 would never arrive: it takes the default.
  if (step <= 0) step = kDefaultMoveStep;
  if (gSystemConfig.effects || SceneSkipping(scene)) step *= 2;
  int32_t& c = *coordinate;
  if (c < target) c = target - c > step ? c + step : target;
  else if (c > target) c = c - target > step ? c - step : target;
  ComposeScene(scene, scene.workScreen);
  return c == target ? 1 : 0;
}

struct MoveArgs {
  int32_t slot, target, step;
};

MoveArgs ReadMoveArgs(const char*& args) {
  MoveArgs m = {};
  ReadBracketInt(&m.slot, args);
  ReadBracketInt(&m.target, args);
  ReadBracketInt(&m.step, args);
  return m;
}

}  // namespace

int BustupLoadCommand(ScriptScene& scene, const char*& args) {
  int32_t slot = 0;
  char name[kLayerNameSize];
  int32_t red = 100, green = 100, blue = 100;
  ReadBracketInt(&slot, args);
  const int named = ReadPictureName(name, args);
  if (HasArgument(args)) {
    ReadBracketInt(&red, args);
    ReadBracketInt(&green, args);
    ReadBracketInt(&blue, args);
  }
  if (!named || !IsBustupSlot(slot)) return 1;
  std::memcpy(scene.bustupNames[slot], name, kLayerNameSize);
  // A missing picture leaves the slot's old picture; the script goes on.
  BustupLoad(scene, slot, red, green, blue);
  return 1;
}

int BustupInitCommand(ScriptScene& scene, const char*& args) {
  int32_t slot = 0, position = 0, vertical = 0;
  ReadBracketInt(&slot, args);
  ReadBracketInt(&position, args);
  ReadBracketInt(&vertical, args);
  if (!IsBustupSlot(slot)) return 1;
  scene.bustupShown[slot] = 0;
  // A position outside the table leaves x as it was, as a vertical value outside 0..2 leaves y.
  if (position >= 0 && position < kPositionCount) scene.bustupX[slot] = kBustupPositions[position];
  int32_t bottom = scene.bustupRects[slot].bottom;
  if (vertical == 0) scene.bustupY[slot] = kScreenHeight - bottom;
  else if (vertical == 1) scene.bustupY[slot] = kScreenHeight;
  else if (vertical == 2) scene.bustupY[slot] = -bottom;
  return 1;
}

int BustupDispFlagCommand(ScriptScene& scene, const char*& args) {
  int32_t slot = 0, flag = 0;
  ReadBracketInt(&slot, args);
  ReadBracketInt(&flag, args);
  if (IsBustupSlot(slot)) scene.bustupShown[slot] = (uint32_t)flag;
  return 1;
}

int BustupDrawCommand(ScriptScene& scene, const char*& args) { return RunSlotFade(scene, args, false); }

int BustupEraseCommand(ScriptScene& scene, const char*& args) { return RunSlotFade(scene, args, true); }

int BustupMoveXCommand(ScriptScene& scene, const char*& args) {
  MoveArgs m = ReadMoveArgs(args);
  if (!IsBustupSlot(m.slot) || !scene.bustupShown[m.slot]) return 1;
  DimScreen(scene, -1);
  return RunSlide(scene, &scene.bustupX[m.slot], HorizontalTarget(m.target), m.step);
}

int BustupMoveYCommand(ScriptScene& scene, const char*& args) {
  MoveArgs m = ReadMoveArgs(args);
  if (!IsBustupSlot(m.slot) || !scene.bustupShown[m.slot]) return 1;
  DimScreen(scene, -1);
  return RunSlide(scene, &scene.bustupY[m.slot], VerticalTarget(scene, m.slot, m.target), m.step);
}

int BustupClearCommand(ScriptScene& scene, const char*&) {
  std::memset(scene.bustupShown, 0, sizeof scene.bustupShown);
  return 1;
}
