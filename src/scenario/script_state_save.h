// The scenario's part of a save record: the script's name, position, variables and stacks, the
// message window and backlog, bust-ups, picture layers, music and snow (56,112 bytes, little-endian,
// texts NUL-padded), followed by the strategy part's block. Offsets in the stacks and the text
// position count from the start of the script text, so they stay valid when the script is loaded
// again.
#pragma once
#include <cstdint>

struct ScriptScene;

// Fills the kSaveStateBytes of state (see save_file.h) from the scene and the strategy block.
void ScriptSaveState(const ScriptScene& scene, uint8_t* state);

// Rebuilds the scene from state: reloads the saved script, takes over its variables, stacks and
// window, reloads the bust-ups and layers, restarts the music and copies the strategy block back.
// A state that does not hold together (a text without its end, a stack depth or backlog index out of range) is
// refused before anything changes; when the saved script cannot be loaded again nothing is applied.
// Result: 1 when the scene was rebuilt (music that cannot be started shows its box and is no
// failure here), 0 when the state was refused.
int ScriptRestoreState(ScriptScene& scene, const uint8_t* state);

// 1 when the state's fields hold together (see above), without the script text.
int ScriptStateCheck(const uint8_t* state);
