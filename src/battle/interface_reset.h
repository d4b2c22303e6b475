// The state the battle's windows, menus and running sequences keep from frame to frame.
#pragma once

// Puts it back as a battle's first frame finds it: no window or menu open, no action, special
// attack, cut-in, flash, drag or damage number under way, no effect, nothing under the mouse.
// Every road into a battle passes through here (its start, a continue or a load, a restart),
// however the last battle ended: a window left open would draw from a picture the battle's end
// freed and take the next battle's input. The command state is the turn start's to set, which
// every road runs after this.
void ResetBattleInterface();
