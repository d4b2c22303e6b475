// qk-map: writes a battle map file "MAP_%02d.DAT" from a text description, with the game's own
// map record code. One statement a line; '#' starts a comment.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "battle/map_file.h"
#include "tool_files.h"

namespace {

// Reads the description into a header, cells and placements, and hands the three to MapFileEncode
// for the bytes of the file. Parse works in one pass, so order matters: the size statement
// allocates the cells that the grid, cell and unit statements depend on, and a later statement
// overwrites what an earlier one set. Grid statements pull their rows from the same stream and
// advance the same line counter, which keeps later messages on the right line. Nothing is written
// unless the whole description parses.
const char kTool[] = "qk-map";

const char kUsage[] =
    "usage: qk-map DESCRIPTION.txt OUT.DAT\n"
    "description statements (one a line, '#' comments):\n"
    "  version N                 file version 1..5 (default 5)\n"
    "  size W H                  cells across (x) and deep (z); required before the cells\n"
    "  textures N | trees N | buildings N | sky N\n"
    "  water NUMBER LEVEL U V    water picture, surface height, scroll per frame\n"
    "  ambient 0xAARRGGBB\n"
    "  light TYPE then 25 numbers: diffuse, specular, ambient (r g b a each), position,\n"
    "        direction (x y z each), range, falloff, three attenuations, theta, phi\n"
    "  heights                   then H lines of W flat cell heights, z = 0 first\n"
    "  floor                     then H lines of W floor tiles (0..15), z = 0 first\n"
    "  cell X Z FIELD VALUE...   fields: h0 h1 h2 h3 floor layer1 layer2 edge1 edge2\n"
    "                            diagonal noentry event kind id base rotation\n"
    "  unit X Z FACING SIDE TYPE [AI1 AI2 AI3]   a placement; units number from 1\n"
    "  free N                    N placements without a unit (slots the map leaves empty)\n";

// cells is stored row by row, at z * width + x, and being empty is how Parse knows that no size
// was given yet. placements starts with one blank entry, so the first unit statement lands at
// index 1.
struct Description {
  MapFileHeader header = {};
  std::vector<MapCell> cells;
  std::vector<MapPlacement> placements = {MapPlacement{}};  // entry 0 is never a unit
};

// The constant false lets a caller report and leave in one return statement.
bool Fail(int line, const std::string& message, std::string& error) {
  error = "line " + std::to_string(line) + ": " + message;
  return false;
}

// Consumes one line for each z straight from the stream; values past the width are ignored, too
// few are an error. A height goes to all four corners of its cell, so a cell statement that sets
// h0..h3 has to come after the grid or it is overwritten.
bool ReadGrid(std::istream& in, int& line, Description& d, bool heights, std::string& error) {
  for (uint32_t z = 0; z < d.header.height; z++) {
    std::string text;
    if (!std::getline(in, text)) return Fail(line, "the grid ends early", error);
    line++;
    std::istringstream row(text);
    for (uint32_t x = 0; x < d.header.width; x++) {
      double v;
      if (!(row >> v)) return Fail(line, "a row needs " + std::to_string(d.header.width) + " values", error);
      MapCell& c = d.cells[z * d.header.width + x];
      if (heights)
        for (float& h : c.heights) h = static_cast<float>(v);
      else
        c.floorTile = static_cast<uint8_t>(v);
    }
  }
  return true;
}

// Stores the value and returns true through the comma operator; false means the name matched
// nothing. The byte table holds pointers into this very cell, so it is built anew for each call.
bool SetCellField(MapCell& c, const std::string& field, double v) {
  const char* names[] = {"h0", "h1", "h2", "h3"};
  for (int i = 0; i < 4; i++)
    if (field == names[i]) return c.heights[i] = static_cast<float>(v), true;
  struct { const char* name; uint8_t* byte; } bytes[] = {
      {"floor", &c.floorTile}, {"layer1", &c.layerTile[0]}, {"layer2", &c.layerTile[1]},
      {"edge1", &c.layerEdge[0]}, {"edge2", &c.layerEdge[1]}, {"diagonal", &c.diagonal},
      {"noentry", &c.noEntry}, {"event", &c.eventNumber}, {"kind", &c.propKind}, {"id", &c.propId}};
  for (auto& b : bytes)
    if (field == b.name) return *b.byte = static_cast<uint8_t>(v), true;
  if (field == "base") return c.propBaseHeight = static_cast<float>(v), true;
  if (field == "rotation") return c.propRotation = static_cast<float>(v), true;
  return false;
}

bool Parse(std::istream& in, Description& d, std::string& error) {
  MapFileHeader& h = d.header;
  h.version = 5;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    line++;
    // Cut before the first word is read, so a line holding only a comment has no word and is
    // skipped like a blank one.
    if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream s(text);
    std::string word;
    if (!(s >> word)) continue;
    const bool sized = !d.cells.empty();
    if (word == "version") {
      if (!(s >> h.version) || h.version < 1 || h.version > 5) return Fail(line, "version 1..5", error);
    } else if (word == "size") {
      if (sized) return Fail(line, "the size is given once", error);
      // With at most 255 cells a side the largest coordinate is 254, which fits the bytes a
      // placement is filled with.
      if (!(s >> h.width >> h.height) || h.width < 1 || h.height < 1 || h.width > 255 || h.height > 255)
        return Fail(line, "size W H, each 1..255", error);
      d.cells.assign(static_cast<size_t>(h.width) * h.height, MapCell{});
    } else if (word == "textures") {
      s >> h.textureSet;
    } else if (word == "trees") {
      s >> h.treeSet;
    } else if (word == "buildings") {
      s >> h.buildingSet;
    } else if (word == "sky") {
      s >> h.skyNumber;
    } else if (word == "water") {
      if (!(s >> h.waterNumber >> h.waterLevel >> h.waterSpeedU >> h.waterSpeedV))
        return Fail(line, "water NUMBER LEVEL U V", error);
    } else if (word == "ambient") {
      std::string v;
      s >> v;
      // Base 0 makes strtoul go by the prefix, so 0xFF808080 is read as hexadecimal and a plain
      // number as decimal.
      h.ambient = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 0));
    } else if (word == "light") {
      float f[25];
      if (!(s >> h.light.type)) return Fail(line, "light TYPE and 25 numbers", error);
      for (float& v : f)
        if (!(s >> v)) return Fail(line, "light TYPE and 25 numbers", error);
      Light3D& l = h.light;
      l.diffuse = {f[0], f[1], f[2], f[3]};
      l.specular = {f[4], f[5], f[6], f[7]};
      l.ambient = {f[8], f[9], f[10], f[11]};
      l.position = {f[12], f[13], f[14]};
      l.direction = {f[15], f[16], f[17]};
      l.range = f[18], l.falloff = f[19], l.attenuation0 = f[20], l.attenuation1 = f[21];
      l.attenuation2 = f[22], l.theta = f[23], l.phi = f[24];
    } else if (word == "heights" || word == "floor") {
      // Without a size the height is 0, so ReadGrid would take no rows and they would be parsed as
      // statements.
      if (!sized) return Fail(line, "size first", error);
      if (!ReadGrid(in, line, d, word == "heights", error)) return false;
    } else if (word == "cell") {
      uint32_t x, z;
      // The bounds are checked before the cell is indexed: on a map 10 wide, cell 3 2 is element 2
      // * 10 + 3 = 23.
      if (!sized || !(s >> x >> z) || x >= h.width || z >= h.height) return Fail(line, "cell X Z inside the map", error);
      std::string field;
      double v;
      while (s >> field) {
        if (!(s >> v) || !SetCellField(d.cells[z * h.width + x], field, v))
          return Fail(line, "unknown cell field or missing value: " + field, error);
      }
    } else if (word == "unit") {
      unsigned v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      int n = 0;
      while (n < 8 && s >> v[n]) n++;
      // n counts the numbers that could be read. Five means no AI values, which then stay 0; six
      // or seven is refused as an incomplete set.
      if (!sized || (n != 5 && n != 8) || v[0] >= h.width || v[1] >= h.height || v[2] > 7)
        return Fail(line, "unit X Z FACING SIDE TYPE [AI1 AI2 AI3], inside the map, facing 0..7", error);
      d.placements.push_back({1, static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                              static_cast<uint8_t>(v[3]), static_cast<uint8_t>(v[4]), static_cast<uint8_t>(v[5]),
                              static_cast<uint8_t>(v[6]), static_cast<uint8_t>(v[7])});
    } else if (word == "free") {
      unsigned n = 0;
      if (!(s >> n) || n > 255) return Fail(line, "free N, 0..255", error);
      // Blank entries use up unit numbers: after two units, free 3 takes 3 to 5 and the next unit
      // is 6.
      d.placements.insert(d.placements.end(), n, MapPlacement{});
    } else {
      return Fail(line, "unknown statement: " + word, error);
    }
  }
  if (d.cells.empty()) return Fail(line, "no size given", error);
  // Counts the blank entry 0 as well, so two units and free 3 give 6.
  h.placementCount = static_cast<uint32_t>(d.placements.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  // The count is tested first, so argv[1] is not compared when no argument was given.
  if (argc != 3 || !std::strcmp(argv[1], "--help")) {
    std::fputs(kUsage, argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 1;
  }
  std::string text;
  if (!ReadToolFile(argv[1], text)) return ToolFail(kTool, std::string("cannot read ") + argv[1]);
  std::istringstream in(text);
  Description d;
  std::string error;
  if (!Parse(in, d, error)) return ToolFail(kTool, std::string(argv[1]) + ": " + error);
  std::vector<uint8_t> file;
  MapFileEncode(d.header, d.cells.data(), d.placements.data(), &file);
  if (!WriteToolFile(argv[2], std::string(file.begin(), file.end()))) return ToolFail(kTool, std::string("cannot write ") + argv[2]);
  return 0;
}
