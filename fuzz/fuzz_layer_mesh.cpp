// The ".agb" and ".gad" readers on arbitrary bytes, then every track read evaluated over a spread of
// frames in each mode, as the renderer and picking would.
// fuzz-links: qk_d3d
#include <cstddef>
#include <cstdint>

#include "graphics/d3d/layer_key_track.h"
#include "graphics/d3d/layer_mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LayerMeshHeader header;
  ParseLayerMeshHeader(&header, data, (uint32_t)size);
  DefaultLayerMeshHeader(&header);
  header.groupCount = 2;
  LayerMeshModel model{};
  if (!BuildLayerMeshModel(&model, &header)) return 0;
  if (ParseLayerMeshGad(&model, data, (uint32_t)size)) {
    for (int32_t g = 0; g < model.groupCount; ++g) {
      LayerMeshEntry* entry = LayerMeshEntryAt(&model, g, 0);
      for (int32_t i = 0; entry && i < entry->layerCount; ++i)
        for (int32_t f = -3; f < 70; f += 7)
          for (int mode = 0; mode < 4; ++mode) {
            LayerMeshKey out;
            int32_t frame = f;
            EvaluateLayerTrackLoop(&frame, mode & 1, mode >> 1, &out, &entry->tracks[i], 0);
            frame = f;
            EvaluateLayerTrack(mode >> 1, mode & 1, &out, &entry->tracks[i], &frame);
          }
    }
  }
  FreeLayerMeshModel(&model);
  return 0;
}
