// The main window's procedure: raw mouse input, the full-screen requests, the window's bookkeeping
// and, at destruction, the ordered shut-down of every subsystem.
#pragma once
#include <cstdint>

intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
