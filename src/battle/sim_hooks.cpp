/*
 * Holds the one shared hook table, its entries null until filled.
 */
#include "battle/sim_hooks.h"

SimHooks gSimHooks;
