// The strategy screens' copy of the mouse (gSubFrameInput), refreshed once per dispatcher call.
#pragma once

// Position and wheel delta from gMouse, then the button edges (SubFrameMouseEdges).
void SubFrameInputUpdate();
// Pressed, held and released of the left and right buttons from their physical state, against the
// state this function saw on its previous call.
void SubFrameMouseEdges();
