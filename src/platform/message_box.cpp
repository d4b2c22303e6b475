#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sjis.h"

namespace {

bool gRecording = false;
int gRecordAnswer = 0;
bool gRecordEcho = true;
std::vector<MessageBoxRecord> gRecords;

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

bool Headless() {
  const char* h = std::getenv("QK_HEADLESS");
  if (h && *h && std::strcmp(h, "0") != 0) return true;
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
  if (Headless()) return UnansweredAnswer(style);

  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  switch (style & 0xF) {
    case kMbOkCancel:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdOk, "OK"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdCancel, "Cancel"};
      count = 2;
      break;
    case kMbYesNo:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"};
      count = 2;
      break;
    default:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk,
                    "OK"};
      count = 1;
      break;
  }
  unsigned icon = style & 0xF0;
  Uint32 flags = icon == kMbIconHand ? SDL_MESSAGEBOX_ERROR
                 : icon == kMbIconExclamation ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
  SDL_MessageBoxData data{};
  data.flags = flags;
  data.window = SDL_GetKeyboardFocus();
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int answer = 0;
  if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) return UnansweredAnswer(style);
  return answer;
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

void MessageBoxRecorderEnd() { gRecording = false; }

const std::vector<MessageBoxRecord>& MessageBoxRecorded() { return gRecords; }

void MessageBoxRecorderClear() { gRecords.clear(); }

void MessageBoxRecorderSetEcho(bool on) { gRecordEcho = on; }
