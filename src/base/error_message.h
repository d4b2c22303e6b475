// The two reporters every subsystem shows its failures through.
#pragma once

// Formats printf-style (at most 510 characters), shows a modal OK box titled `title` ("ERROR" when
// null or empty), writes "title : text" to the debugger output, and returns 0 so that a caller can
// return the reporter's result as its own failure.
int ErrorMessage(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The plain warning box: formatted text of at most 1024 characters, no default title, no debugger
// output. Returns 0.
int MessageBoxF(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
