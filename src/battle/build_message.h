// The centred message the battle shows over the last picture while it builds its screen.
#pragma once

int ShowBuildMessage(const char* text);
// At window destruction: the message's texture and the background picture's.
void ReleaseBuildMessage();
