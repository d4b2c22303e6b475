// The first scene, "QK_INIT", run once by the start-up chain after the screen surfaces exist: it
// registers the gallery's contents and must not wait for the player.
#pragma once

// Every gallery group to -1, the page names and speaker codes taken from the game folder's
// "Data\ScenarioData.txt" (base/scenario_tables.h), then "QK_INIT" loaded, the interpreter and the scene reset, and the
// script run. 1 when it stopped for the frame or reached its end; 0 when it cannot be loaded or a
// statement or a fault stopped it.
int RunInitScene();
