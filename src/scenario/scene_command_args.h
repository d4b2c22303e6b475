// Argument forms shared by the picture commands: picture names, slot and layer numbers, optional
// trailing arguments and the speed as the player's skipping changes it.
#pragma once
#include <cstdint>

#include "scenario/script_scene.h"

// "[name]" into a name field of kLayerNameSize bytes (at most 23 bytes). A longer name is refused
// whole, as a cut one could name another picture: 0, with an empty field, and the command leaves
// the name it would replace as it was. A missing or unreadable argument gives an empty name (1).
int ReadPictureName(char* field, const char*& args);

// 1 when the next argument is there (a "[" stands at args).
inline bool HasArgument(const char* args) { return *args == '['; }

inline bool IsBustupSlot(int32_t slot) { return slot >= 0 && slot < kBustupSlotCount; }
inline bool IsSceneLayer(int32_t layer) { return layer >= 0 && layer < kSceneLayerCount; }

// 1 while the player skips: the scene's skip mode is set or Ctrl is held.
bool SceneSkipping(const ScriptScene& scene);

// A fade speed as it runs: doubled while the player skips.
int32_t CommandSpeed(const ScriptScene& scene, int32_t speed);
