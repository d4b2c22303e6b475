// The text form of a layer mesh, one directive a line ("#" starts a comment):
//
//   model NAME groups G entries E        the header (once, first)
//   entry G E                            the entry the layers below go into
//   layer FIELD VALUES...                a new layer (used, visible, default fields otherwise)
//     kind N  mesh NAME  texture NAME  amf NAME  anim N  slot N  parent N  visible 0|1  zwrite 0|1
//     zenable 0|1  colourop N  billboard N  cull N  shade N  lighting 0|1  sub GROUP ENTRY
//     centre X Y Z  plane N  filter N  size W H  uv U0 U1 U2 U3 V0 V1 V2 V3
//     diffuse R G B A  ambient R G B A  specular R G B A  emissive R G B A  power P
//   loop FRAME                           the last layer's track loops from FRAME
//   key FRAME FIELD VALUES...            a key of the last layer's track
//   base FIELD VALUES...                 the last layer's base key
//     pos X Y Z  rot X Y Z  scale X Y Z  alpha A  uv U V  a R G B A  b R G B A  c R G B A
//     visible 0|1  lit 0|1
//
// A layer without keys keeps one unused key (its base key serves).
#pragma once
#include <string>

#include "graphics/d3d/layer_mesh_model.h"

// Builds the model (and the header to write) from the text; false with a message naming the line.
bool ReadLayerMeshSource(const std::string& text, LayerMeshModel* model, LayerMeshHeader* header,
                         std::string* error);
