// "SNOW": the snowfall over the system menu and the backlog.
#pragma once

struct ScriptScene;

// "SNOW" [amount]: the number of flakes, negative rising; 0 stops the snow.
int SnowCommand(ScriptScene& scene, const char*& args);
