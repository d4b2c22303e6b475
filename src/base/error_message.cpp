/*
 * Formats a message into a fixed stack buffer, cutting what does not fit, and shows it in a modal
 * box.
 */
#include "base/error_message.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_box.h"

int ErrorMessage(const char* title, const char* format, ...) {
  if (!title || !*title) title = "ERROR";
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, 511, format ? format : "", args);  // at most 510 characters
  va_end(args);
  text[510] = 0;
  ShowMessageBox(text, title, kMbOk);
  DebugOutput(title);
  DebugOutput(" : ");
  DebugOutput(text);
  DebugOutput("\n");
  return 0;
}

int MessageBoxF(const char* title, const char* format, ...) {
  char text[1025];
  va_list args;
  va_start(args, format);
  // The size includes the NUL, so 1024 characters fit; a null format gives an empty text.
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  ShowMessageBox(text, title, kMbOk);
  return 0;
}
