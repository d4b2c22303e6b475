// The pump's side of the keyboard and mouse state.
#pragma once
#include <SDL.h>

#include <cstdint>

// The virtual key of a desktop key (its position and its meaning in the current layout); the left
// and right modifier codes for Shift, Ctrl and Alt. 0 for keys the game has no code for.
int VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, int numLock);

// The key or mouse button an event moves, with down set when it goes down; 0 for other events.
int InputEventKey(const SDL_Event& event, bool* down);

// Turns a keyboard, mouse or typed-key event into the window message it gives, updating the key
// state on the way. 1 when there is a message to deliver.
int TranslateInputEvent(const SDL_Event& event, uint32_t* message, uintptr_t* wParam, intptr_t* lParam);
