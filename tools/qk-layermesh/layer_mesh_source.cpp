// Reading the text form of a layer mesh into the game's own model.
#include "layer_mesh_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Parses the text form of a layer mesh into a header and a model, stopping at the first line it
// cannot use. ReadLayerMeshSource wraps each line in a cursor over its words, takes the directive
// and lets LayerField or KeyField pull their values from the same cursor. State carries over
// between lines: the model line comes first, an entry line selects an entry, and loop, base and
// key lines apply to the last layer added to it. Layers and keys grow by building a larger copy
// and replacing the old one.
class Line {
 public:
  explicit Line(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    while (in >> w) words_.push_back(w);
  }
  bool Done() const { return at_ >= words_.size(); }
  bool Word(std::string* out) {
    if (Done()) return false;
    *out = words_[at_++];
    return true;
  }
  // The word is used up even when it is no whole number; "1.5" fails because strtol stops at the
  // point.
  bool Int(int32_t* out) {
    std::string w;
    char* end = nullptr;
    if (!Word(&w)) return false;
    *out = (int32_t)std::strtol(w.c_str(), &end, 10);
    return *end == '\0';
  }
  // Values ahead of a bad word are already in out when this returns false, so callers give up on
  // the whole line.
  bool Floats(float* out, int n) {
    for (int i = 0; i < n; ++i) {
      std::string w;
      char* end = nullptr;
      if (!Word(&w)) return false;
      out[i] = std::strtof(w.c_str(), &end);
      if (*end) return false;
    }
    return true;
  }
  // The size includes the terminating null, so a name of exactly that many characters is refused
  // rather than cut.
  bool Name(char* out, size_t size) {
    std::string w;
    if (!Word(&w) || w.size() >= size) return false;
    std::memcpy(out, w.c_str(), w.size() + 1);
    return true;
  }

 private:
  std::vector<std::string> words_;
  size_t at_ = 0;
};

// Reads four floats starting at r, which relies on the components of Color4 lying next to each
// other in memory.
bool Colour(Line* l, Color4* c) { return l->Floats(&c->r, 4); }

// False means either an unknown field or a bad value; the caller reports the field's name in both
// cases.
bool LayerField(Line* l, const std::string& f, LayerMeshLayer* y) {
  int32_t n = 0;
  if (f == "kind") return l->Int(&y->kind);
  if (f == "mesh") return l->Name(y->meshName, sizeof y->meshName);
  if (f == "texture") return l->Name(y->textureName, sizeof y->textureName);
  if (f == "amf") return l->Name(y->sprite.amfName, sizeof y->sprite.amfName);
  // Int writes an int32_t, so narrower fields go through n. The comma stores the number and then
  // makes the expression true; after a failed read the field keeps its old value.
  if (f == "anim") return l->Int(&n) && (y->sprite.amfAnim = (uint16_t)n, true);
  if (f == "slot") return l->Int(&y->slot);
  if (f == "parent") return l->Int(&y->parentSlot);
  if (f == "visible") return l->Int(&n) && (y->visible = (uint8_t)n, true);
  if (f == "zwrite") return l->Int(&n) && (y->zWrite = (uint8_t)n, true);
  if (f == "zenable") return l->Int(&n) && (y->zEnable = (uint8_t)n, true);
  if (f == "colourop") return l->Int(&n) && (y->colourOp = (int16_t)n, true);
  if (f == "billboard") return l->Int(&n) && (y->billboard = (int16_t)n, true);
  if (f == "cull") return l->Int(&y->cullMode);
  if (f == "shade") return l->Int(&y->shadeMode);
  if (f == "lighting") return l->Int(&y->lighting);
  if (f == "sub") return l->Int(&y->subGroup) && l->Int(&y->subEntry);
  if (f == "centre") return l->Floats(y->centre, 3);
  if (f == "plane") return l->Floats(&y->plane, 1);
  if (f == "filter") return l->Int(&y->filter);
  if (f == "size") return l->Floats(&y->width, 1) && l->Floats(&y->height, 1);
  // All four u values come before the four v values: "uv 0 1 1 0 0 0 1 1" gives the pairs (0,0),
  // (1,0), (1,1), (0,1).
  if (f == "uv") return l->Floats(y->u, 4) && l->Floats(y->v, 4);
  if (f == "diffuse") return Colour(l, &y->material.diffuse);
  if (f == "ambient") return Colour(l, &y->material.ambient);
  if (f == "specular") return Colour(l, &y->material.specular);
  if (f == "emissive") return Colour(l, &y->material.emissive);
  if (f == "power") return l->Floats(&y->material.power, 1);
  return false;
}

bool KeyField(Line* l, const std::string& f, LayerMeshKey* k) {
  int32_t n = 0;
  if (f == "pos") return l->Floats(k->position, 3);
  if (f == "rot") return l->Floats(k->rotation, 3);
  if (f == "scale") return l->Floats(k->scale, 3);
  if (f == "alpha") return l->Floats(&k->alpha, 1);
  // On a key, "uv" takes two numbers, an offset, and not the eight a layer takes.
  if (f == "uv") return l->Floats(k->texOffset, 2);
  if (f == "a") return l->Floats(k->colourA, 4);
  if (f == "b") return l->Floats(k->colourB, 4);
  if (f == "c") return l->Floats(k->colourC, 4);
  if (f == "visible") return l->Int(&n) && (k->visible = (uint8_t)n, true);
  if (f == "lit") return l->Int(&n) && (k->lit = (uint8_t)n, true);
  return false;
}

// Appends a default layer (used and visible) and its track to the entry.
bool AddLayer(LayerMeshEntry* e) {
  LayerMeshEntry grown = {};
  if (!InitLayerMeshEntry(&grown, e->layerCount + 1)) return false;
  for (int32_t i = 0; i < e->layerCount; ++i) {
    grown.layers[i] = e->layers[i];
    if (!CopyLayerTrack(&grown.tracks[i], &e->tracks[i])) return false;
  }
  // The old arrays go only after everything is copied. The assignment then hands the arrays of
  // grown to the entry, so grown must not be freed as well.
  FreeLayerMeshEntry(e);
  *e = grown;
  LayerMeshLayer& y = e->layers[e->layerCount - 1];
  y.sprite.used = 1;
  y.visible = 1;
  // Any keys the new track came with are dropped before it is allocated again with a count of 0.
  FreeLayerKeys(&e->tracks[e->layerCount - 1]);
  return AllocLayerKeys(&e->tracks[e->layerCount - 1], 0);
}

}  // namespace

bool ReadLayerMeshSource(const std::string& text, LayerMeshModel* model, LayerMeshHeader* header,
                         std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // Points into the model itself. AddLayer replaces the contents of the entry but not its address,
  // so the selection stays valid as layers are added.
  LayerMeshEntry* entry = nullptr;
  bool haveModel = false;
  // Captures the line number by reference, so the message names the line being read at the time of
  // the call.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    const size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.resize(hash);
    Line l(raw);
    std::string directive;
    if (!l.Word(&directive)) continue;
    if (directive == "model") {
      DefaultLayerMeshHeader(header);
      // Entries start without layers, since each layer line appends its own.
      header->layersPerEntry = 0;
      std::string g, e;
      // The words "groups" and "entries" are required as they stand, as in "model ship groups 2
      // entries 3".
      if (!l.Name(header->name, sizeof header->name) || !l.Word(&g) || g != "groups" ||
          !l.Int(&header->groupCount) || !l.Word(&e) || e != "entries" || !l.Int(&header->entriesPerGroup))
        return fail("model NAME groups G entries E");
      if (!BuildLayerMeshModel(model, header)) return fail("cannot build the model");
      haveModel = true;
      continue;
    }
    if (!haveModel) return fail("the model line comes first");
    if (directive == "entry") {
      int32_t g, e;
      if (!l.Int(&g) || !l.Int(&e) || !(entry = LayerMeshEntryAt(model, g, e))) return fail("no such entry");
      continue;
    }
    if (!entry) return fail("an entry line comes before its layers");
    if (directive == "layer") {
      if (!AddLayer(entry)) return fail("out of memory");
      // Taken only after AddLayer, which moves the layers to a new array.
      LayerMeshLayer* y = &entry->layers[entry->layerCount - 1];
      std::string f;
      // Each field consumes its own values, so the next word here is again a field name: in "slot
      // 2 size 4 5" the loop sees "slot", then "size".
      while (l.Word(&f))
        if (!LayerField(&l, f, y)) return fail("bad layer field " + f);
      continue;
    }
    // Without this test the index layerCount - 1 below would be -1.
    if (entry->layerCount == 0) return fail(directive + " before any layer");
    LayerMeshLayer* y = &entry->layers[entry->layerCount - 1];
    LayerMeshTrack* t = &entry->tracks[entry->layerCount - 1];
    if (directive == "loop") {
      if (!l.Int(&t->loopStart)) return fail("loop FRAME");
    } else if (directive == "key" || directive == "base") {
      LayerMeshKey k;
      NewLayerKey(&k);
      // Only a key line has a frame number before its fields; a base line sets the layer's base
      // key and leaves the track alone.
      if (directive == "key" && !l.Int(&k.frame)) return fail("key FRAME ...");
      std::string f;
      while (l.Word(&f))
        if (!KeyField(&l, f, &k)) return fail("bad key field " + f);
      if (directive == "base") {
        y->baseKey = k;
        continue;
      }
      // The first key takes the unused one's place; later keys grow the track.
      int32_t used = 0;
      while (used < t->keyCount && t->keys[used].frame != -1) ++used;
      // A frame of -1 marks an unused key. A track with one such key gives used = 0 and is filled
      // in place; the next key finds used = 1 = keyCount and grows the track to 2.
      if (used == t->keyCount) {
        // Copying the struct keeps the track's other values, such as loopStart. The pointer is
        // cleared because the old key array still belongs to t and is read below.
        LayerMeshTrack grown = *t;
        grown.keys = nullptr;
        if (!AllocLayerKeys(&grown, t->keyCount + 1)) return fail("out of memory");
        for (int32_t i = 0; i < t->keyCount; ++i) grown.keys[i] = t->keys[i];
        FreeLayerKeys(t);
        *t = grown;
      }
      t->keys[used] = k;
      // The key went into the first unused or newly added place whatever its frame, so the track
      // is sorted after each insertion.
      SortLayerTrack(t);
    } else {
      return fail("unknown directive " + directive);
    }
  }
  // The number reported here is that of the last line read, or 0 for an empty text.
  if (!haveModel) return fail("no model line");
  return true;
}
