/*
 * Converts a running scene to and from a fixed-layout byte block, with integers as little-endian
 * words and texts in fixed-size fields. ScriptSaveState clears the block, writes it field by field
 * and lets the strategy code add its own part behind it. ScriptRestoreState checks the bytes,
 * reloads the script and compares the stored offsets with the reloaded text. Only then do the
 * Restore helpers copy fields and reload pictures, followed by snow, message frame, composed
 * picture, music and strategy block. Both directions share the StateOffset table, so a field
 * changed on one side has to change on the other.
 */
#include "scenario/script_state_save.h"

#include <cstring>

#include "base/byte_order.h"
#include "scenario/message_window.h"
#include "scenario/save_file.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_images.h"
#include "scenario/script_scene.h"
#include "scenario/snow.h"
#include "scenario/strategy_entries.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"

namespace {

// Offsets of the stored script part.
enum StateOffset : uint32_t {
  // These numbers are the record's format: moving one makes existing records read wrongly. Array
  // lengths follow from the distances, for example F holds (1056 - 32) / 4 = 256 words.
  kName = 0,
  kF = 32,
  kW = 1056,
  kV = 2080,
  kC = 3104,
  kNeedsEntry = 4128,
  kReturnFlag = 4132,
  // This stack and the four after it take 2048 bytes each, that is 512 words, stored in full
  // whatever the current depth.
  kGosubReturn = 4136,
  kWhileSlots = 6184,
  kGosubDepths = 8232,
  kWhileDepths = 10280,
  kCaseValues = 12328,
  kCounters = 14376,  // case counter, while depth, gosub depth, brace depth
  kTextPos = 14392,
  kQuoted = 14400,
  kWindowOn = 15424,
  kMessageActive = 15428,
  kMessageShown = 15432,
  kTextDone = 15436,
  kMessageFont = 15440,
  kPlaceWords = 15456,
  kBustupShown = 15468,
  kBustupX = 15480,
  kBustupY = 15492,
  kBustupRed = 15504,
  kBustupGreen = 15516,
  kBustupBlue = 15528,
  kBustupNames = 15540,
  kBackgroundLayer = 15612,
  kReservedWords = 15616,
  kBgmName = 15748,
  // The backlog is stored as parallel arrays, not as one record per entry: entry 2 has its text at
  // 15772 + 2 * 320 = 16412 and its name at 47772 + 2 * 24 = 47820.
  kBacklogText = 15772,
  kBacklogName = 47772,
  kBacklogVoice = 50172,
  kBacklogFade = 54172,
  kBacklogLine = 54572,
  // Unlike the fade and line arrays, this one holds two words per entry, width then height, hence
  // the step of 8 where it is used.
  kBacklogFont = 54972,
  kBacklogWriteIndex = 55772,
  kBacklogCount = 55776,
  kLastCommand = 55780,
  kLayerNames = 55784,
  kLayerKinds = 56024,
  kLayerReserved = 56064,
  kSnowAmount = 56104,
  kBgmPercent = 56108,
};
// Only the end of the layout is tested: 56108 + 4 = 56112. Two fields overlapping in the middle
// would still compile.
static_assert(kBgmPercent + 4 == kScriptStateBytes, "script part layout");
// Saving and restoring take the field size from gBgmName itself; a larger array would run past
// 15748 + 24 = 15772 into the first backlog text.
static_assert(sizeof gBgmName == 24, "the stored BGM name");

// Negative values survive the trip through uint32_t: -1 is stored as 0xFFFFFFFF, and GetWords
// casts it back to -1.
template <typename T>
void PutWords(uint8_t* out, const T* words, int count) {
  for (int i = 0; i < count; ++i) StoreU32LE(out + 4 * i, (uint32_t)words[i]);
}
template <typename T>
void GetWords(const uint8_t* in, T* words, int count) {
  for (int i = 0; i < count; ++i) words[i] = (T)LoadU32LE(in + 4 * i);
}
void PutWord(uint8_t* out, uint32_t value) { StoreU32LE(out, value); }

// A text up to and including its NUL; the rest of the field stays zero.
void PutText(uint8_t* out, const char* text, size_t size) {
  // At most size - 1 bytes are copied, so the NUL stays inside the field: a 24-byte field keeps up
  // to 23 characters and a longer text is cut. The zeros behind it come from the memset in
  // ScriptSaveState.
  size_t n = strnlen(text, size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}
// A stored text ends inside its field (checked before a restore).
void GetText(const uint8_t* in, char* text, size_t size) { std::memcpy(text, in, size); }
// The search stops at the field's size, so a missing NUL is noticed without running on into the
// next field.
bool TextEnds(const uint8_t* in, size_t size) { return std::memchr(in, 0, size) != nullptr; }

uint32_t Word(const uint8_t* state, uint32_t offset) { return LoadU32LE(state + offset); }

// A file may hold any word where a font size or a colour share goes: a glyph larger than the screen
// cannot show, and a share beyond 25500 % turns every channel white as it is. Out of range, the
// default takes their place.
constexpr int32_t kFontSizeMax = 600, kColourPercentMax = 25500;
// The word is read as signed, so 0xFFFFFFFF becomes -1 and fails the lower bound. RestoreBacklog
// passes -1 as the fallback, which keeps that marker as it is.
int32_t FontSize(const uint8_t* state, uint32_t offset, int32_t fallback) {
  const int32_t size = (int32_t)Word(state, offset);
  return size >= 1 && size <= kFontSizeMax ? size : fallback;
}
// Both limits are themselves valid, so a share of 0 is kept; a stored 30000 or a negative share
// becomes 100.
int32_t ColourPercent(const uint8_t* state, uint32_t offset) {
  const int32_t percent = (int32_t)Word(state, offset);
  return percent >= 0 && percent <= kColourPercentMax ? percent : 100;
}

// The stack offsets and the text position of the state, against the reloaded script text.
bool OffsetsFit(const uint8_t* state, const ScriptScene& scene) {
  // An offset equal to textSize, the end of the text, is accepted. The comparison is unsigned, so
  // a stored negative value counts as very large.
  if (Word(state, kTextPos) > scene.textSize) return false;
  // Both depths must have passed ScriptStateCheck, since they bound the loops below: a larger one
  // would read beyond the 512 stored words. Slots at or above the depth are not compared, although
  // RestoreInterpreter copies them too.
  uint32_t gosubs = Word(state, kCounters + 8), whiles = Word(state, kCounters + 4);
  for (uint32_t i = 0; i < gosubs; ++i)
    if (Word(state, kGosubReturn + 4 * i) > scene.textSize) return false;
  for (uint32_t i = 0; i < whiles; ++i)
    if (Word(state, kWhileSlots + 4 * i) > scene.textSize) return false;
  return true;
}

void RestoreInterpreter(ScriptScene& scene, const uint8_t* state) {
  GetText(state + kName, scene.scriptName, sizeof scene.scriptName);
  GetWords(state + kF, scene.F, kScriptVarCount);
  GetWords(state + kW, scene.W, kScriptVarCount);
  GetWords(state + kV, scene.V, kScriptVarCount);
  GetWords(state + kC, scene.C, kScriptVarCount);
  scene.needsEntry = Word(state, kNeedsEntry);
  scene.returnFlag = Word(state, kReturnFlag);
  GetWords(state + kGosubReturn, scene.gosubReturn, kScriptStackSize);
  GetWords(state + kWhileSlots, scene.whileSlots, kScriptStackSize);
  GetWords(state + kGosubDepths, scene.gosubDepths, kScriptStackSize);
  GetWords(state + kWhileDepths, scene.whileDepths, kScriptStackSize);
  GetWords(state + kCaseValues, scene.caseValues, kScriptStackSize);
  scene.caseCount = Word(state, kCounters);
  scene.whileDepth = Word(state, kCounters + 4);
  scene.gosubDepth = Word(state, kCounters + 8);
  scene.braceDepth = Word(state, kCounters + 12);
  // The saved position is an offset, and ScriptAt turns it into a pointer into the text the scene
  // holds now, so the script has to be loaded before this runs.
  scene.textPos = ScriptAt(scene, Word(state, kTextPos));
  GetText(state + kQuoted, scene.quotedText, sizeof scene.quotedText);
}

void RestoreWindowAndBustups(ScriptScene& scene, const uint8_t* state) {
  scene.windowOn = Word(state, kWindowOn);
  scene.messageActive = Word(state, kMessageActive);
  // Not final: RestoreBacklog sets this again and may clear it, so it has to run after this
  // function.
  scene.messageShown = Word(state, kMessageShown);
  scene.textDone = Word(state, kTextDone);
  scene.messageFontW = FontSize(state, kMessageFont, scene.defaultFontW);
  scene.messageFontH = FontSize(state, kMessageFont + 4, scene.defaultFontH);
  GetWords(state + kPlaceWords, scene.placeWords, 3);
  GetWords(state + kBustupShown, scene.bustupShown, kBustupSlotCount);
  GetWords(state + kBustupX, scene.bustupX, kBustupSlotCount);
  GetWords(state + kBustupY, scene.bustupY, kBustupSlotCount);
  // The colours and the name are stored in the scene before BustupLoad, which is given the slot
  // and its colours but no name.
  for (int slot = 0; slot < kBustupSlotCount; ++slot) {
    scene.bustupRed[slot] = ColourPercent(state, kBustupRed + 4 * slot);
    scene.bustupGreen[slot] = ColourPercent(state, kBustupGreen + 4 * slot);
    scene.bustupBlue[slot] = ColourPercent(state, kBustupBlue + 4 * slot);
    GetText(state + kBustupNames + kLayerNameSize * slot, scene.bustupNames[slot], kLayerNameSize);
    // A picture that cannot be reloaded keeps the slot's previous contents.
    BustupLoad(scene, slot, scene.bustupRed[slot], scene.bustupGreen[slot], scene.bustupBlue[slot]);
  }
  scene.backgroundLayer = Word(state, kBackgroundLayer);
  GetWords(state + kReservedWords, scene.reservedWords, 32);
  // Progress inside a command is not part of the record. A command such as a scroll takes a step
  // counter of 0 as its first call, so it begins anew instead of continuing halfway.
  scene.stepCounter = 0;
  scene.waitCounter = 0;
  scene.hideRequest = 0;
  scene.hidden = 0;
  scene.fast = 0;
  scene.firstCall = 1;
}

void RestoreBacklog(ScriptScene& scene, const uint8_t* state) {
  for (int i = 0; i < kBacklogSize; ++i) {
    GetText(state + kBacklogText + kBacklogTextSize * i, scene.backlogText[i], kBacklogTextSize);
    GetText(state + kBacklogName + kBacklogNameSize * i, scene.backlogName[i], kBacklogNameSize);
    GetText(state + kBacklogVoice + kBacklogVoiceSize * i, scene.backlogVoice[i], kBacklogVoiceSize);
    // An entry without a size of its own (-1) shows in the default one.
    scene.backlogFontW[i] = FontSize(state, kBacklogFont + 8 * i, -1);
    scene.backlogFontH[i] = FontSize(state, kBacklogFont + 8 * i + 4, -1);
  }
  GetWords(state + kBacklogFade, scene.backlogFade, kBacklogSize);
  GetWords(state + kBacklogLine, scene.backlogLine, kBacklogSize);
  scene.lastCommandIndex = (int32_t)Word(state, kLastCommand);
  uint32_t writeIndex = Word(state, kBacklogWriteIndex), count = Word(state, kBacklogCount);
  // A nonzero command index leaves the backlog position as stored. Otherwise the newest entry is
  // taken back by one step, wrapping at the front: write index 0 with count 5 becomes index 99
  // with count 4. Without this the repeated command would add its entry a second time.
  if (scene.lastCommandIndex != 0) {
    scene.backlogWriteIndex = writeIndex;
    scene.backlogCount = count;
    scene.messageShown = Word(state, kMessageShown);
  } else {
    // Saved during "MESSAGE", which runs again and writes its entry anew.
    scene.backlogWriteIndex = writeIndex == 0 ? kBacklogSize - 1 : writeIndex - 1;
    scene.backlogCount = count == 0 ? 0 : count - 1;
    scene.messageShown = 0;
  }
}

void RestoreLayers(ScriptScene& scene, const uint8_t* state) {
  scene.dimmed = 0;
  for (int layer = 0; layer < kSceneLayerCount; ++layer)
    GetText(state + kLayerNames + kLayerNameSize * layer, scene.layerNames[layer], kLayerNameSize);
  // Names, kinds and reserved words of all layers are in place before the first LayerLoad, which
  // receives only the scene and a layer number.
  GetWords(state + kLayerKinds, scene.layerKinds, kSceneLayerCount);
  GetWords(state + kLayerReserved, scene.layerReserved, kSceneLayerCount);
  // A picture that cannot be reloaded keeps the layer's previous contents.
  for (int layer = 0; layer < kSceneLayerCount; ++layer) LayerLoad(scene, layer);
}

}  // namespace

void ScriptSaveState(const ScriptScene& scene, uint8_t* state) {
  // PutText relies on this for the bytes behind each NUL, and the gaps between fields, such as the
  // 4 bytes before kQuoted, get a fixed value as well.
  std::memset(state, 0, kScriptStateBytes);
  PutText(state + kName, scene.scriptName, sizeof scene.scriptName);
  PutWords(state + kF, scene.F, kScriptVarCount);
  PutWords(state + kW, scene.W, kScriptVarCount);
  PutWords(state + kV, scene.V, kScriptVarCount);
  PutWords(state + kC, scene.C, kScriptVarCount);
  PutWord(state + kNeedsEntry, scene.needsEntry);
  PutWord(state + kReturnFlag, scene.returnFlag);
  PutWords(state + kGosubReturn, scene.gosubReturn, kScriptStackSize);
  PutWords(state + kWhileSlots, scene.whileSlots, kScriptStackSize);
  PutWords(state + kGosubDepths, scene.gosubDepths, kScriptStackSize);
  PutWords(state + kWhileDepths, scene.whileDepths, kScriptStackSize);
  PutWords(state + kCaseValues, scene.caseValues, kScriptStackSize);
  // The order is part of the format: OffsetsFit and RestoreInterpreter expect the while depth at
  // +4 and the gosub depth at +8, and ScriptStateCheck bounds the first three words.
  const uint32_t counters[4] = {scene.caseCount, scene.whileDepth, scene.gosubDepth, scene.braceDepth};
  PutWords(state + kCounters, counters, 4);
  // A pointer would mean nothing after the script is loaded again, so the distance from the text
  // start is stored. With no position or no text it is 0.
  PutWord(state + kTextPos, scene.textPos && scene.textStart ? ScriptOffset(scene, scene.textPos) : 0);
  PutText(state + kQuoted, scene.quotedText, sizeof scene.quotedText);
  PutWord(state + kWindowOn, scene.windowOn);
  // Written as 0 whatever the scene holds, so a scene restored from this record starts without an
  // active message.
  PutWord(state + kMessageActive, 0);
  PutWord(state + kMessageShown, scene.messageShown);
  PutWord(state + kTextDone, scene.textDone);
  PutWord(state + kMessageFont, (uint32_t)scene.messageFontW);
  PutWord(state + kMessageFont + 4, (uint32_t)scene.messageFontH);
  PutWords(state + kPlaceWords, scene.placeWords, 3);
  PutWords(state + kBustupShown, scene.bustupShown, kBustupSlotCount);
  PutWords(state + kBustupX, scene.bustupX, kBustupSlotCount);
  PutWords(state + kBustupY, scene.bustupY, kBustupSlotCount);
  PutWords(state + kBustupRed, scene.bustupRed, kBustupSlotCount);
  PutWords(state + kBustupGreen, scene.bustupGreen, kBustupSlotCount);
  PutWords(state + kBustupBlue, scene.bustupBlue, kBustupSlotCount);
  for (int slot = 0; slot < kBustupSlotCount; ++slot)
    PutText(state + kBustupNames + kLayerNameSize * slot, scene.bustupNames[slot], kLayerNameSize);
  PutWord(state + kBackgroundLayer, scene.backgroundLayer);
  PutWords(state + kReservedWords, scene.reservedWords, 32);
  PutText(state + kBgmName, gBgmName, sizeof gBgmName);
  for (int i = 0; i < kBacklogSize; ++i) {
    PutText(state + kBacklogText + kBacklogTextSize * i, scene.backlogText[i], kBacklogTextSize);
    PutText(state + kBacklogName + kBacklogNameSize * i, scene.backlogName[i], kBacklogNameSize);
    PutText(state + kBacklogVoice + kBacklogVoiceSize * i, scene.backlogVoice[i], kBacklogVoiceSize);
    PutWord(state + kBacklogFont + 8 * i, (uint32_t)scene.backlogFontW[i]);
    PutWord(state + kBacklogFont + 8 * i + 4, (uint32_t)scene.backlogFontH[i]);
  }
  PutWords(state + kBacklogFade, scene.backlogFade, kBacklogSize);
  PutWords(state + kBacklogLine, scene.backlogLine, kBacklogSize);
  PutWord(state + kBacklogWriteIndex, scene.backlogWriteIndex);
  PutWord(state + kBacklogCount, scene.backlogCount);
  PutWord(state + kLastCommand, (uint32_t)scene.lastCommandIndex);
  for (int layer = 0; layer < kSceneLayerCount; ++layer)
    PutText(state + kLayerNames + kLayerNameSize * layer, scene.layerNames[layer], kLayerNameSize);
  PutWords(state + kLayerKinds, scene.layerKinds, kSceneLayerCount);
  PutWords(state + kLayerReserved, scene.layerReserved, kSceneLayerCount);
  PutWord(state + kSnowAmount, (uint32_t)gSnowAmount);
  PutWord(state + kBgmPercent, gBgmVolumePercent);
  // The memset above ends where this block begins, at byte 56112, so the block's contents are up
  // to this call alone.
  StrategyWriteSaveBlock(state + kScriptStateBytes);
}

int ScriptStateCheck(const uint8_t* state) {
  // Each row describes count fields of size bytes in succession. The sizes must match those the
  // Restore helpers copy, and the literal ones (32, 1024, 24) do not follow a changed array by
  // themselves.
  const struct {
    uint32_t offset, size, count;
  } texts[] = {
      {kName, 32, 1},
      {kQuoted, 1024, 1},
      {kBustupNames, kLayerNameSize, kBustupSlotCount},
      {kBgmName, 24, 1},
      {kBacklogText, kBacklogTextSize, kBacklogSize},
      {kBacklogName, kBacklogNameSize, kBacklogSize},
      {kBacklogVoice, kBacklogVoiceSize, kBacklogSize},
      {kLayerNames, kLayerNameSize, kSceneLayerCount},
  };
  for (const auto& t : texts)
    for (uint32_t i = 0; i < t.count; ++i)
      if (!TextEnds(state + t.offset + t.size * i, t.size)) return 0;
  // These are depths, not indexes, so a full stack of 512 passes. The brace depth in the fourth
  // word is not compared.
  for (uint32_t i = 0; i < 3; ++i)
    if (Word(state, kCounters + 4 * i) > (uint32_t)kScriptStackSize) return 0;
  // The write index names a slot and must stay below the backlog size, 0 to 99, while the count
  // may reach 100 when the backlog is full.
  if (Word(state, kBacklogWriteIndex) >= (uint32_t)kBacklogSize) return 0;
  if (Word(state, kBacklogCount) > (uint32_t)kBacklogSize) return 0;
  return 1;
}

int ScriptRestoreState(ScriptScene& scene, const uint8_t* state) {
  // Has to come first: ScriptLoad reads the name as a C string, and OffsetsFit loops up to the
  // stored depths.
  if (!ScriptStateCheck(state)) return 0;
  // The saved position and stacks belong to the saved script: when it cannot be loaded again, or
  // no longer holds them, nothing of them is applied.
  if (!ScriptLoad(scene, (const char*)state + kName)) return 0;
  if (!OffsetsFit(state, scene)) return 0;
  RestoreInterpreter(scene, state);
  RestoreWindowAndBustups(scene, state);
  RestoreBacklog(scene, state);
  RestoreLayers(scene, state);
  gBgmVolumePercent = Word(state, kBgmPercent);
  // Only the signed amount is stored, not the flakes, so the reset argument of 1 makes SnowUpdate
  // scatter a new set.
  SnowSet((int32_t)Word(state, kSnowAmount), 1);
  SnowUpdate();  // the flakes get their places before the scene is composed
  RestoreMessageFrame();
  // Follows the bust-ups, layers and snow so that the picture shows their restored state; without
  // a composeLayer there is nothing to draw into.
  if (scene.composeLayer) ComposeScene(scene, scene.composeLayer);
  char bgm[sizeof gBgmName];
  GetText(state + kBgmName, bgm, sizeof bgm);
  // Music that cannot be started has shown its box; the game is restored all the same.
  SoundBgmPlay(bgm, 1, 0);
  StrategyReadSaveBlock(state + kScriptStateBytes);
  return 1;
}
