// qk-layermesh: writes a layer mesh file pair from its text form (layer_mesh_source.h).
//   qk-layermesh SOURCE.txt OUT       writes OUT.agb and OUT.gad
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/d3d/layer_mesh_file.h"
#include "layer_mesh_source.h"
#include "tool_files.h"

// Turns the text into a model and header in memory, encodes each into its own byte buffer, then
// writes the two files; a source that cannot be read or parsed ends the run before either file is
// touched.
int main(int argc, char** argv) {
  ToolInit();
  if (argc != 3) {
    std::fprintf(stderr, "usage: qk-layermesh SOURCE.txt OUT\n");
    return 2;
  }
  std::string source, error;
  if (!ReadToolFile(argv[1], source)) return ToolFail("qk-layermesh", std::string("cannot read ") + argv[1]);
  LayerMeshModel model = {};
  LayerMeshHeader header;
  if (!ReadLayerMeshSource(source, &model, &header, &error))
    return ToolFail("qk-layermesh", std::string(argv[1]) + ": " + error);
  uint8_t agb[kLayerMeshHeaderSize];
  EncodeLayerMeshHeader(&header, agb);
  std::vector<uint8_t> gad;
  EncodeLayerMeshGad(&model, &gad);
  ClearLayerMeshModel(&model);
  const std::string out = argv[2];
  // The byte count is passed because the header is binary: built from the pointer alone, the
  // string would stop at the first zero byte.
  if (!WriteToolFile(out + ".agb", std::string((const char*)agb, sizeof agb)) ||
      !WriteToolFile(out + ".gad", std::string(gad.begin(), gad.end())))
    return ToolFail("qk-layermesh", "cannot write " + out);
  return 0;
}
