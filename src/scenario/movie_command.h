// "MOVIE": a movie file played over the game with the system menu off.
#pragma once

struct ScriptScene;

// "MOVIE" [name][[C]]: plays the movie, which only [C] lets a click or key stop. A window closed
// during the movie ends the program with exit code -5.
int MovieCommand(ScriptScene& scene, const char*& args);
