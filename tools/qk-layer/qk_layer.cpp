// qk-layer: writes a layer mesh file pair (".agb" and ".gad") from a short text description, with
// the game's own layer mesh writers: a model of groups x entries whose entries show X meshes.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/d3d/layer_mesh_file.h"
#include "graphics/d3d/layer_mesh_model.h"
#include "tool_files.h"

namespace {

// Builds a layer mesh model in memory from a text description and writes it as two files, the
// encoded header to the .agb and the encoded model to the .gad. Make goes through the text once:
// the model line sets the sizes and builds the model, and each mesh line then fills one existing
// layer in place. Encoding waits until the last line has been read, so a malformed line leaves
// both outputs untouched.
const char kTool[] = "qk-layer";

int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-layer DESCRIPTION OUT.agb OUT.gad\n"
               "The description is a text file of lines ('#' starts a comment):\n"
               "  model GROUPS ENTRIES LAYERS   first: the model's size\n"
               "  mesh G E L FILE [X Y Z]       layer L of entry E of group G shows the X mesh FILE\n"
               "                                (found in the model's folder) at X, Y, Z\n");
  return to == stderr ? 2 : 0;
}

int Make(const std::string& in, const std::string& agb, const std::string& gad) {
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  LayerMeshHeader header;
  DefaultLayerMeshHeader(&header);
  LayerMeshModel model{};
  bool made = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream s(line);
    std::string word;
    // Blank and comment-only lines are skipped but still counted, so the reported numbers match
    // the text file.
    if (!(s >> word)) continue;
    const std::string where = in + ":" + std::to_string(number) + ": ";
    if (word == "model") {
      // The tests run from left to right, so the model is built only from three counts that were
      // read and are at least 1.
      if (!(s >> header.groupCount >> header.entriesPerGroup >> header.layersPerEntry) || header.groupCount < 1 ||
          header.entriesPerGroup < 1 || header.layersPerEntry < 1 || !BuildLayerMeshModel(&model, &header))
        return ToolFail(kTool, where + "model GROUPS ENTRIES LAYERS, each at least 1");
      made = true;
    } else if (word == "mesh") {
      int32_t g, e, l;
      std::string file;
      float x = 0, y = 0, z = 0;
      if (!made || !(s >> g >> e >> l >> file)) return ToolFail(kTool, where + "mesh G E L FILE after model");
      // The position is optional: a coordinate that is left out keeps its 0, so "mesh 0 0 0 a.x 5"
      // places the mesh at 5, 0, 0.
      s >> x >> y >> z;
      LayerMeshEntry* entry = LayerMeshEntryAt(&model, g, e);
      // The null test must come before the layer count is read. Layers count from 0, and a name
      // must leave one byte of the field for its terminating null.
      if (!entry || l < 0 || l >= entry->layerCount || file.size() >= kLayerNameSize)
        return ToolFail(kTool, where + "no such layer, or the file name is too long");
      LayerMeshLayer& layer = entry->layers[l];
      layer.sprite.used = 1;
      layer.visible = 1;
      layer.kind = kLayerXMesh;
      // Slots count from 1 here: layer 0 gets slot 1, layer 2 gets slot 3.
      layer.slot = l + 1;
      layer.lighting = 1;
      std::strncpy(layer.meshName, file.c_str(), kLayerNameSize - 1);
      layer.baseKey.visible = 1;
      layer.baseKey.alpha = 1.0f;
      layer.baseKey.position[0] = x, layer.baseKey.position[1] = y, layer.baseKey.position[2] = z;
      for (float& f : layer.baseKey.scale) f = 1.0f;
    } else {
      return ToolFail(kTool, where + "unknown line '" + line + "'");
    }
  }
  if (!made) return ToolFail(kTool, in + ": no model line");
  uint8_t head[kLayerMeshHeaderSize];
  EncodeLayerMeshHeader(&header, head);
  std::vector<uint8_t> body;
  EncodeLayerMeshGad(&model, &body);
  // The encoded bytes now live in head and body, so the model can go before the files are written.
  FreeLayerMeshModel(&model);
  if (!WriteToolFile(agb, std::string(head, head + sizeof head)) ||
      !WriteToolFile(gad, std::string(body.begin(), body.end())))
    return ToolFail(kTool, "cannot write " + agb + " or " + gad);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc != 4) return Usage(stderr);
  return Make(argv[1], argv[2], argv[3]);
}
