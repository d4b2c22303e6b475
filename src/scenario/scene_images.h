// The scene's pictures: backgrounds and CGs into the layers, bust-ups into their slots. Each comes
// from its archive first (BG, CG, BUSTUP) and from the loose file under "<game>\Data\Graphic" when
// the archive is not open or lacks it. A missing or broken picture gives 0 with no message and
// leaves the layer or slot as it was.
#pragma once
#include <cstdint>

class DibSurface;
struct ScriptScene;

// Layer k's named picture (0..9): kind 1 the entry "<name>.bmp" of the BG archive, else loose
// "BG\<name>.bmp"; kind 0 the CG picture as CgLoadToSurface. A layer takes the picture's size,
// except the work screen and the composition, old-picture and darkening layers: a picture of
// another size than theirs is refused (0). An empty name gives 1.
int LayerLoad(ScriptScene& scene, int32_t layer);
// Slot 0..2's named bust-up: the entry "<name>.cps" of the BUSTUP archive, else loose
// "Bu\<name>.tga", copied into the slot surface at 0, 0; its rectangle (limited to the screen) and
// the colour percentages are stored, and a percentage other than 100 scales that channel. An empty
// name gives 1.
int BustupLoad(ScriptScene& scene, int32_t slot, int32_t red, int32_t green, int32_t blue);
// A bust-up's image file image as a new malloc'ed block (free it with std::free): the entry
// "<name>.cps" of the BUSTUP archive, decoded, else the loose "Bu\<name>.tga". Null when neither.
uint8_t* ReadBustupImage(const char* name, uint32_t* size);
// Layer 2 takes layer 1's picture, name, kind and reserved word, and becomes the background.
void CommitBackground(ScriptScene& scene);
// A CG picture into any surface: the entry "<name>.cps" of the CG archive, else loose
// "CG\<name>.bmp". The surface takes the picture's size, except the work screen, the cross-fade's
// screens and the scene's screen-sized layers: a picture of another size than theirs is refused. A
// null or empty name gives 0.
int CgLoadToSurface(DibSurface* surface, const char* name);
