// Readers and writers of the ".agb" and ".gad" images, field by field in little-endian bytes.
#include "graphics/d3d/layer_mesh_file.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/byte_order.h"

namespace {

// Moves layer mesh data between byte images and model structures, each field at a fixed offset, so
// the images depend neither on struct layout nor on the machine's byte order. On reading, the
// header's counts are bounded first; then the entries are walked with one running offset, each
// count is checked against the bytes left, and everything is parsed into temporaries before it is
// copied into the model. Writing uses the same offsets in the other direction, so a change to a
// decoder's layout has to be made in its encoder too.
void Floats(float* out, const uint8_t* p, int count) {
  for (int i = 0; i < count; ++i) out[i] = LoadF32LE(p + 4 * i);
}
// A name field, cut at its last byte when the file leaves it unterminated.
void Name(char* out, const uint8_t* p, uint32_t size) {
  // Copies the full field, so both sides must hold size bytes; whatever follows an early
  // terminator comes along unchanged.
  std::memcpy(out, p, size);
  out[size - 1] = 0;
}
void Colour(Color4* c, const uint8_t* p) {
  c->r = LoadF32LE(p), c->g = LoadF32LE(p + 4), c->b = LoadF32LE(p + 8), c->a = LoadF32LE(p + 12);
}

}  // namespace

// Fills a local header and assigns it only after the checks, so a refused image leaves the
// caller's header as it was.
int ParseLayerMeshHeader(LayerMeshHeader* header, const uint8_t* data, uint32_t size) {
  if (size < kLayerMeshHeaderSize) return 0;
  LayerMeshHeader h;
  Name(h.name, data, sizeof h.name);
  h.version = LoadU32LE(data + 24);
  h.reserved = LoadU32LE(data + 28);
  h.groupCount = LoadI32LE(data + 32);
  h.entriesPerGroup = LoadI32LE(data + 36);
  h.layersPerEntry = LoadI32LE(data + 40);
  if (h.groupCount < 0 || h.entriesPerGroup < 0 || h.layersPerEntry < 0) return 0;
  // The product is taken in 64 bits because two large 32-bit counts would overflow. The entry
  // limit is tested first, which also keeps the second product small. For example, 64 groups of 64
  // entries give 4096 and pass; with 16 layers each they reach 65536 and still pass, while 17
  // layers give 69632 and are refused.
  int64_t entries = (int64_t)h.groupCount * h.entriesPerGroup;
  if (entries > kLayerMeshMaxEntries || entries * h.layersPerEntry > kLayerMeshMaxLayers) return 0;
  *header = h;
  return 1;
}

// Reads 116 bytes without a length check, so the caller must have made sure they are there. The
// first 112 are 4-byte values, the last four single bytes.
void DecodeLayerKey(LayerMeshKey* key, const uint8_t* p) {
  key->frame = LoadI32LE(p);
  key->alpha = LoadF32LE(p + 4);
  Floats(key->texOffset, p + 8, 2);
  Floats(key->colourA, p + 16, 4);
  Floats(key->colourB, p + 32, 4);
  Floats(key->colourC, p + 48, 4);
  Floats(key->position, p + 64, 3);
  Floats(key->rotation, p + 76, 3);
  Floats(key->scale, p + 88, 3);
  Floats(key->reserved, p + 100, 3);
  key->visible = p[112];
  key->lit = p[113];
  key->reservedByte = p[114];
  key->padding = p[115];
}

void DecodeLayerRecord(LayerMeshLayer* layer, const uint8_t* p) {
  // Defaults go in first, so a field the record does not carry still has a defined value; done
  // later, this would wipe what was decoded.
  DefaultLayerMeshLayer(layer);
  layer->sprite.used = p[0];
  layer->visible = p[1];
  layer->zWrite = p[2];
  layer->zEnable = p[3];
  layer->colourOp = LoadI16LE(p + 4);
  layer->billboard = LoadI16LE(p + 6);
  layer->kind = LoadI32LE(p + 8);
  layer->subGroup = LoadI32LE(p + 12);
  layer->parentSlot = LoadI32LE(p + 16);
  layer->slot = LoadI32LE(p + 20);
  layer->cullMode = LoadI32LE(p + 24);
  layer->shadeMode = LoadI32LE(p + 28);
  layer->lighting = LoadI32LE(p + 32);
  layer->subEntry = LoadI32LE(p + 36);
  // The encoder writes an index at offset 40, but it is passed over here: it refers to a holder
  // list that exists only after a load.
  layer->meshIndex = -1;  // filled by loading
  Name(layer->meshName, p + 44, kLayerNameSize);
  Name(layer->textureName, p + 76, kLayerNameSize);
  Floats(layer->centre, p + 108, 3);
  layer->plane = LoadF32LE(p + 120);
  layer->reserved = LoadU32LE(p + 124);
  layer->filter = LoadI32LE(p + 128);
  // A stored filter of zero or less becomes 2, so such a value does not survive a read and a
  // write.
  if (layer->filter <= 0) layer->filter = 2;
  layer->width = LoadF32LE(p + 132);
  layer->height = LoadF32LE(p + 136);
  Floats(layer->u, p + 140, 4);
  Floats(layer->v, p + 156, 4);
  Colour(&layer->material.diffuse, p + 172);
  Colour(&layer->material.ambient, p + 188);
  Colour(&layer->material.specular, p + 204);
  Colour(&layer->material.emissive, p + 220);
  layer->material.power = LoadF32LE(p + 236);
  Name(layer->sprite.amfName, p + 240, kSpNameSize);
  layer->sprite.amfSet = LoadI16LE(p + 264);
  layer->sprite.amfAnim = LoadU16LE(p + 266);
  layer->sprite.amfSheet = LoadI16LE(p + 268);
  layer->sprite.amfTexture = LoadU16LE(p + 270);
  // The base key has the same layout as a track's keys and ends the record: 272 + 116 = 388 bytes.
  DecodeLayerKey(&layer->baseKey, p + 272);
}

// Takes the key count as the file gives it, even negative or too large; ParseEntry checks it
// before allocating keys.
void DecodeLayerTrackHeader(LayerMeshTrack* track, const uint8_t* p) {
  track->kind = LoadU32LE(p);
  track->ownsSelf = LoadU32LE(p + 4);
  track->reserved = LoadU32LE(p + 8);
  track->keyCount = LoadI32LE(p + 12);
  track->rate = LoadI32LE(p + 16);
  track->loopStart = LoadI32LE(p + 20);
  track->endFrame = LoadI32LE(p + 24);
}

namespace {

// Reads one entry at *at into a fresh temporary entry; 0 when it does not fit the data.
int ParseEntry(LayerMeshEntry* entry, const uint8_t* data, uint32_t size, uint32_t* at) {
  // The subtraction is unsigned and relies on *at never passing size. That holds because each
  // advance below comes after a check that the bytes are there.
  if (size - *at < 4) return 0;
  int32_t layerCount = LoadI32LE(data + *at);
  *at += 4;
  // Every layer needs at least its record and track header: a count the rest cannot hold is refused
  // before anything is allocated for it.
  if (layerCount < 0 || (uint64_t)layerCount * (kLayerRecordSize + kLayerTrackHeaderSize) > size - *at) return 0;
  if (!InitLayerMeshEntry(entry, layerCount)) return 0;
  for (int32_t i = 0; i < layerCount; ++i) {
    // The keys of the layers before may have used up what the count check above left for this one.
    if (size - *at < kLayerRecordSize + kLayerTrackHeaderSize) return 0;
    DecodeLayerRecord(&entry->layers[i], data + *at);
    *at += kLayerRecordSize;
    LayerMeshTrack* track = &entry->tracks[i];
    DecodeLayerTrackHeader(track, data + *at);
    *at += kLayerTrackHeaderSize;
    // Kept in a local so that the check, the allocation and the loop all use the file's count,
    // whatever AllocLayerKeys does to the track.
    int32_t keyCount = track->keyCount;
    // Multiplied in 64 bits: 40,000,000 keys need 4,640,000,000 bytes, which in 32 bits would wrap
    // to 345,032,704 and could pass for a count that fits.
    if (keyCount < 0 || (uint64_t)keyCount * kLayerKeySize > size - *at) {
      return 0;
    }
    if (!AllocLayerKeys(track, keyCount)) return 0;
    for (int32_t k = 0; k < keyCount; ++k, *at += kLayerKeySize) DecodeLayerKey(&track->keys[k], data + *at);
  }
  return 1;
}

}  // namespace

int ParseLayerMeshGad(LayerMeshModel* model, const uint8_t* data, uint32_t size) {
  int32_t total = 0;
  // The image holds no group or entry counts, so the model must already be built from the matching
  // header; its entry total decides how many entries are read. Bytes left after the last one are
  // ignored.
  for (int32_t g = 0; g < model->groupCount; ++g) total += model->groups[g].entryCount;
  std::vector<LayerMeshEntry> parsed((size_t)total, LayerMeshEntry{});
  uint32_t at = 0;
  int ok = 1;
  for (int32_t i = 0; i < total && ok; ++i) ok = ParseEntry(&parsed[i], data, size, &at);
  // Only a whole file replaces the model's entries: a damaged or cut one leaves the default entries
  // (as a missing one does) rather than a model of which some entries are read and the rest not.
  int32_t i = 0;
  for (int32_t g = 0; ok && g < model->groupCount; ++g)
    for (int32_t e = 0; ok && e < model->groups[g].entryCount; ++e, ++i)
      ok = CopyLayerMeshEntry(&model->groups[g].entries[e], &parsed[i]);
  // Runs on success and on failure. After a failure this includes the half-read entry and the ones
  // not reached, which are still zero-initialised.
  for (LayerMeshEntry& entry : parsed) FreeLayerMeshEntry(&entry);
  return ok;
}

// ---- writing ----
namespace {

void PutFloats(uint8_t* p, const float* v, int count) {
  for (int i = 0; i < count; ++i) StoreF32LE(p + 4 * i, v[i]);
}
void PutColour(uint8_t* p, const Color4& c) {
  const float v[4] = {c.r, c.g, c.b, c.a};
  PutFloats(p, v, 4);
}
// Writes at most size - 1 characters and no terminator, so the field must already be zeroed by the
// caller. A 40-character name in a 32-byte field is stored as its first 31 characters and a zero.
void PutName(uint8_t* p, const char* name, uint32_t size) {
  const size_t n = strnlen(name, size - 1);
  std::memcpy(p, name, n);
}
// The cast keeps the bit pattern, so -1 is stored as four FF bytes and comes back as -1 through
// LoadI32LE.
void PutI32(uint8_t* p, int32_t v) { StoreU32LE(p, (uint32_t)v); }
void PutI16(uint8_t* p, int16_t v) { StoreU16LE(p, (uint16_t)v); }

}  // namespace

void EncodeLayerMeshHeader(const LayerMeshHeader* h, uint8_t out[kLayerMeshHeaderSize]) {
  std::memset(out, 0, kLayerMeshHeaderSize);
  PutName(out, h->name, sizeof h->name);
  StoreU32LE(out + 24, h->version);
  StoreU32LE(out + 28, h->reserved);
  PutI32(out + 32, h->groupCount);
  PutI32(out + 36, h->entriesPerGroup);
  PutI32(out + 40, h->layersPerEntry);
}

void EncodeLayerKey(const LayerMeshKey* key, uint8_t* p) {
  std::memset(p, 0, kLayerKeySize);
  PutI32(p, key->frame);
  StoreF32LE(p + 4, key->alpha);
  PutFloats(p + 8, key->texOffset, 2);
  PutFloats(p + 16, key->colourA, 4);
  PutFloats(p + 32, key->colourB, 4);
  PutFloats(p + 48, key->colourC, 4);
  PutFloats(p + 64, key->position, 3);
  PutFloats(p + 76, key->rotation, 3);
  PutFloats(p + 88, key->scale, 3);
  PutFloats(p + 100, key->reserved, 3);
  p[112] = key->visible;
  p[113] = key->lit;
  p[114] = key->reservedByte;
  p[115] = key->padding;
}

void EncodeLayerRecord(const LayerMeshLayer* layer, uint8_t* p) {
  // The zero fill supplies the terminators and the unused tails of the three names, which PutName
  // leaves alone.
  std::memset(p, 0, kLayerRecordSize);
  p[0] = layer->sprite.used;
  p[1] = layer->visible;
  p[2] = layer->zWrite;
  p[3] = layer->zEnable;
  PutI16(p + 4, layer->colourOp);
  PutI16(p + 6, layer->billboard);
  PutI32(p + 8, layer->kind);
  PutI32(p + 12, layer->subGroup);
  PutI32(p + 16, layer->parentSlot);
  PutI32(p + 20, layer->slot);
  PutI32(p + 24, layer->cullMode);
  PutI32(p + 28, layer->shadeMode);
  PutI32(p + 32, layer->lighting);
  PutI32(p + 36, layer->subEntry);
  PutI32(p + 40, layer->meshIndex);
  PutName(p + 44, layer->meshName, kLayerNameSize);
  PutName(p + 76, layer->textureName, kLayerNameSize);
  PutFloats(p + 108, layer->centre, 3);
  StoreF32LE(p + 120, layer->plane);
  StoreU32LE(p + 124, layer->reserved);
  PutI32(p + 128, layer->filter);
  StoreF32LE(p + 132, layer->width);
  StoreF32LE(p + 136, layer->height);
  PutFloats(p + 140, layer->u, 4);
  PutFloats(p + 156, layer->v, 4);
  PutColour(p + 172, layer->material.diffuse);
  PutColour(p + 188, layer->material.ambient);
  PutColour(p + 204, layer->material.specular);
  PutColour(p + 220, layer->material.emissive);
  StoreF32LE(p + 236, layer->material.power);
  PutName(p + 240, layer->sprite.amfName, kSpNameSize);
  PutI16(p + 264, layer->sprite.amfSet);
  StoreU16LE(p + 266, layer->sprite.amfAnim);
  PutI16(p + 268, layer->sprite.amfSheet);
  StoreU16LE(p + 270, layer->sprite.amfTexture);
  EncodeLayerKey(&layer->baseKey, p + 272);
}

// Writes entries in the group and entry order that ParseLayerMeshGad reads them in. The image
// carries no marks between entries, so any other order would put data into the wrong ones.
void EncodeLayerMeshGad(const LayerMeshModel* model, std::vector<uint8_t>* out) {
  out->clear();
  for (int32_t g = 0; g < model->groupCount; ++g)
    for (int32_t e = 0; e < model->groups[g].entryCount; ++e) {
      const LayerMeshEntry& entry = model->groups[g].entries[e];
      // Positions are kept as offsets and turned into pointers only after the resize, because
      // growing the vector may move its storage.
      size_t at = out->size();
      out->resize(at + 4);
      PutI32(out->data() + at, entry.layerCount);
      for (int32_t i = 0; i < entry.layerCount; ++i) {
        const LayerMeshTrack& t = entry.tracks[i];
        // Keys not in use stay out of the file; a track without keys reads back as one unused key.
        int32_t used = 0;
        while (used < t.keyCount && t.keys[used].frame != -1) ++used;
        at = out->size();
        // One resize covers the record, track header and used keys. With key frames 0, 10, -1,
        // used is 2 and the layer takes 388 + 28 + 2 * 116 = 648 bytes.
        out->resize(at + kLayerRecordSize + kLayerTrackHeaderSize + (size_t)used * kLayerKeySize);
        uint8_t* p = out->data() + at;
        EncodeLayerRecord(&entry.layers[i], p);
        p += kLayerRecordSize;
        StoreU32LE(p, t.kind);
        StoreU32LE(p + 4, t.ownsSelf);
        StoreU32LE(p + 8, t.reserved);
        // The count of keys written, not t.keyCount; the reader steps over exactly this many keys
        // to find the next layer.
        PutI32(p + 12, used);
        PutI32(p + 16, t.rate);
        PutI32(p + 20, t.loopStart);
        PutI32(p + 24, t.endFrame);
        p += kLayerTrackHeaderSize;
        for (int32_t k = 0; k < used; ++k, p += kLayerKeySize) EncodeLayerKey(&t.keys[k], p);
      }
    }
}
