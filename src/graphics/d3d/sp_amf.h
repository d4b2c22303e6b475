// Flip-book sprites of layer meshes: the shared table of AMF sets and LPC sheets that every layer
// naming the same files uses, and the redraw of a layer's sprite texture.
#pragma once
#include <cstdint>

#include "graphics/d3d/amf_animation.h"

constexpr int32_t kSpAmfMax = 128;
constexpr uint32_t kSpNameSize = 24;
constexpr uint16_t kSpNone = 0xFFFF;

// The sprite fields of a layer record: its used byte, the ".amf" file name and the four indexes
// that loading fills.
struct SpAmfLayer {
  uint8_t used;                 // 0: layer not in use
  char amfName[kSpNameSize];    // NUL-terminated; empty = no sprite
  int16_t amfSet;               // index in gSpAmfSet
  uint16_t amfAnim;             // animation number; kSpNone = none
  int16_t amfSheet;             // index in gSpLpcSheets
  uint16_t amfTexture;          // index in gTextureList; kSpNone = none
};

extern AmfSet gSpAmfSet[kSpAmfMax];
extern char gSpAmfNames[kSpAmfMax][kSpNameSize];  // empty = free entry
extern char gSpLpcNames[kSpAmfMax][kSpNameSize];
extern uint8_t* gSpLpcSheets[kSpAmfMax];          // owned

// Finds or loads the layer's set (gLsContext's data path + amfName), its sheet (+ name + ".lpc")
// and its texture (textureName + ".tga", already in gTextureList). 1, or 0 after the limit or
// texture box, or when a file cannot be read.
int LoadSpAmf(SpAmfLayer* layer);
// Redraws the layer's sprite at a tick (looping whole runs, direction 0); 0 without an animation, a
// name or a texture, else DrawAmfFrame's result.
int DrawSpAmf(const SpAmfLayer* layer, int32_t tick);
void ReleaseSpAmfAll();
// Forgets both name tables and frees the sheets (the sets keep their animations until they are
// loaded again or released); returns 0.
int ClearSpAmfNames();
