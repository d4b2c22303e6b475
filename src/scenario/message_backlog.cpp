/*
 * Keeps past messages in a ring of kBacklogSize entries inside the scene and redraws the page the
 * newest one belongs to. BacklogWriteEntry fills the slot at the write index without moving on, so
 * writing again replaces it until BacklogAdvance is called. The newest finished entry is therefore
 * the one just before the write index.
 */
#include "scenario/message_backlog.h"

#include <cstring>

#include "platform/sjis.h"
#include "scenario/message_text.h"

// Cuts only between whole characters: with capacity 4, two double-byte characters leave just the
// first, as both plus the terminator need 5 bytes. Null text gives an empty field; capacity must
// be at least 1.
void CopyMessageField(char* field, uint32_t capacity, const char* text) {
  uint32_t n = 0;
  if (text) {
    while (text[n]) {
      uint32_t length = SjisIsLeadByte((unsigned char)text[n]) && text[n + 1] ? 2 : 1;
      if (n + length > capacity - 1) break;
      n += length;
    }
    std::memcpy(field, text, n);
  }
  field[n] = '\0';
}

namespace {

// Adding kBacklogSize - 1 steps back without the unsigned index wrapping below 0.
uint32_t Previous(uint32_t index) { return (index + kBacklogSize - 1) % kBacklogSize; }

}  // namespace

uint32_t BacklogLatest(const ScriptScene& scene) { return Previous(scene.backlogWriteIndex); }

void BacklogWriteEntry(ScriptScene& scene, const char* text, const char* name, const char* voice,
                       uint32_t fade, int32_t line, int32_t fontW, int32_t fontH) {
  uint32_t i = scene.backlogWriteIndex % kBacklogSize;
  CopyMessageField(scene.backlogText[i], kBacklogTextSize, text);
  CopyMessageField(scene.backlogName[i], kBacklogNameSize, name);
  CopyMessageField(scene.backlogVoice[i], kBacklogVoiceSize, voice);
  scene.backlogFade[i] = fade;
  scene.backlogLine[i] = line;
  scene.backlogFontW[i] = fontW;
  scene.backlogFontH[i] = fontH;
}

void BacklogAdvance(ScriptScene& scene) {
  if (scene.backlogCount < kBacklogSize - 1) ++scene.backlogCount;
  scene.backlogWriteIndex = (scene.backlogWriteIndex + 1) % kBacklogSize;
}

void DrawBacklogEntry(ScriptScene& scene, DibSurface* target, uint32_t index) {
  index %= kBacklogSize;
  DrawMessageTextWhole(scene, target, scene.backlogText[index], kMessageTextLeft, MessageLineY(scene.backlogLine[index]),
                       scene.backlogFontW[index], scene.backlogFontH[index]);
}

// With mode 1, a newest entry whose line is outside 0 to n - 1 draws nothing and n comes back
// unchanged; otherwise the write index is returned.
int32_t RedrawBacklogPage(ScriptScene& scene, int32_t n, int mode) {
  const uint32_t latest = BacklogLatest(scene);
  if (mode == 1 && (scene.backlogLine[latest] < 0 || scene.backlogLine[latest] >= n)) return n;
  // Back from the newest entry while each earlier one stands on a line above the one after it.
  uint32_t first = latest, onPage = 1;
  while (onPage < scene.backlogCount) {
    uint32_t before = Previous(first);
    if (scene.backlogLine[before] < 0 || scene.backlogLine[before] >= scene.backlogLine[first]) break;
    first = before;
    ++onPage;
  }
  for (uint32_t i = first;; i = (i + 1) % kBacklogSize) {
    DrawBacklogEntry(scene, scene.workScreen, i);
    if (i == latest) break;
  }
  return (int32_t)scene.backlogWriteIndex;
}
