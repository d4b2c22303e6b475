/*
 * Settles how a modal box gets its answer, trying the sources in a fixed order. An active recorder
 * comes first, then the list in the environment, then the refusing answer when headless, and last
 * the drawn window. The echo to stderr comes before all of these, so the text is out even if the
 * window then blocks.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/message_box_internal.h"
#include "platform/sjis.h"

namespace {

bool gRecording = false;
int gRecordAnswer = 0;
bool gRecordEcho = true;
std::vector<MessageBoxRecord> gRecords;

// The low four bits pick the button set; icon and modality flags sit above them. Style 0x24
// (question icon, Yes/No) masks to 4 and gives kIdYes.
int DefaultAnswer(unsigned style) {
  switch (style & 0xF) {
    case kMbOkCancel:
      return kIdOk;
    case kMbYesNo:
      return kIdYes;
    default:
      return kIdOk;
  }
}

// What a box that nobody can answer gives: nothing is agreed to, so a question gets its refusing
// answer (a retry prompt cannot repeat for ever, a confirmation does not go ahead).
int UnansweredAnswer(unsigned style) {
  switch (style & 0xF) {
    case kMbOkCancel:
      return kIdCancel;
    case kMbYesNo:
      return kIdNo;
    default:
      return kIdOk;
  }
}

// The next of the answers QK_TEST_BOX_ANSWERS lists; 0 when there is none (left).
int ListedAnswer() {
  // Counts the entries used so far in the process. With "yes,no" and next at 1, the loop steps
  // past the comma at 3 and reads "no" from 4.
  static size_t next = 0;
  const char* list = std::getenv("QK_TEST_BOX_ANSWERS");
  if (!list) return 0;
  std::string text = list;
  size_t at = 0;
  for (size_t i = 0; i < next && at != std::string::npos; ++i) {
    at = text.find(',', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= text.size()) return 0;
  // Counted before the word is checked, so an unknown or empty entry still uses up its turn.
  ++next;
  std::string word = text.substr(at, text.find(',', at) - at);
  if (word == "ok") return kIdOk;
  if (word == "cancel") return kIdCancel;
  if (word == "yes") return kIdYes;
  if (word == "no") return kIdNo;
  return 0;
}

bool Headless() {
  const char* h = std::getenv("QK_HEADLESS");
  if (h && *h && std::strcmp(h, "0") != 0) return true;
  // Comes after QK_HEADLESS, which therefore beats the hook, and before the driver test, which the
  // hook overrides.
  if (MessageBoxTestHooked()) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

int ShowMessageBox(const char* sjisText, const char* sjisTitle, unsigned style) {
  std::string text, title;
  if (!gRecording || gRecordEcho) {
    text = SjisToUtf8(sjisText ? sjisText : "");
    title = SjisToUtf8(sjisTitle ? sjisTitle : "");
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
  }
  if (gRecording) {
    gRecords.push_back({sjisTitle ? sjisTitle : "", sjisText ? sjisText : "", style});
    return gRecordAnswer ? gRecordAnswer : DefaultAnswer(style);
  }
  if (int listed = ListedAnswer()) return listed;
  if (Headless()) return UnansweredAnswer(style);
  int answer = ShowDrawnMessageBox(sjisText ? sjisText : "", SjisToUtf8(sjisTitle ? sjisTitle : ""), style);
  // 0 means no window could be had.
  return answer > 0 ? answer : UnansweredAnswer(style);
}

void DebugOutput(const char* sjisText) {
  const char* on = std::getenv("QK_DEBUG_OUTPUT");
  if (!on || std::strcmp(on, "1") != 0) return;
  std::fputs(SjisToUtf8(sjisText ? sjisText : "").c_str(), stderr);
}

void MessageBoxRecorderBegin(int answer) {
  gRecording = true;
  gRecordAnswer = answer;
  gRecords.clear();
}

// The records stay readable until the next begin or clear.
void MessageBoxRecorderEnd() { gRecording = false; }

const std::vector<MessageBoxRecord>& MessageBoxRecorded() { return gRecords; }

void MessageBoxRecorderClear() { gRecords.clear(); }

void MessageBoxRecorderSetEcho(bool on) { gRecordEcho = on; }
