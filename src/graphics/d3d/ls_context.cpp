// The Ls layer's context.
#include "graphics/d3d/ls_context.h"

LsContext gLsContext = {nullptr, 1, {}};
