// AMF sets: construction and reading of ".amf" files.
#include "graphics/d3d/amf_animation.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "base/file_access.h"
#include "base/heap_block.h"

namespace {

// Builds animation sets in memory and converts them from and to a packed little-endian file image:
// a 76-byte header, then for each animation a 56-byte head followed directly by its 12-byte
// frames. ParseAmf completes a separate animation array before it touches the set, so a failure
// changes nothing in the caller's data. ReadAmf only loads the bytes and hands them on, and
// EncodeAmf writes the fields in the order ParseAmf expects. Fresh and parsed animations both pass
// through AmfAnimInit, so they start from the same reset state.
void ResetAnimHead(AmfAnim* anim) {
  memset(anim->name, 0, sizeof anim->name);
  anim->reserved = 0;
  anim->loopStart = -1;
  for (int32_t& e : anim->eventTicks) e = -1;
  anim->x = anim->y = 0;
  anim->length = -1;
}

// Copies a fixed name field, always leaving it terminated (a file may fill it to the last byte).
void CopyName(char* out, const uint8_t* p, size_t size) {
  memcpy(out, p, size);
  out[size - 1] = '\0';
}

}  // namespace

// The null pointer has to be in place first, because AmfAnimInit begins by deleting the frames it
// finds. If the single frame cannot be allocated, the animation stays valid with frameCount 0.
AmfAnim::AmfAnim() : frameCount(0), frames(nullptr) { AmfAnimInit(this, 1); }

AmfAnim::~AmfAnim() { delete[] frames; }

int AmfAnimInit(AmfAnim* anim, int32_t frameCount) {
  delete[] anim->frames;
  anim->frames = nullptr;
  anim->frameCount = 0;
  ResetAnimHead(anim);
  if (frameCount < 0) return 0;
  if (frameCount > 0) {
    anim->frames = new (std::nothrow) AmfFrame[(size_t)frameCount];
    if (!anim->frames) return 0;
    for (int32_t i = 0; i < frameCount; ++i) anim->frames[i] = {-1, -1, 1.0f};
  }
  // Set only once the array exists, so a nonzero count implies frames to index.
  anim->frameCount = frameCount;
  return 1;
}

AmfSet::AmfSet() : reserved(512), imagesPerFrame(1), animCount(0), anims(nullptr) {
  memset(name, 0, sizeof name);
  memset(textureName, 0, sizeof textureName);
  anims = new (std::nothrow) AmfAnim[3];
  if (anims) animCount = 3;
}

AmfSet::~AmfSet() { AmfSetFreeAnims(this); }

void AmfSetFreeAnims(AmfSet* set) {
  delete[] set->anims;
  set->anims = nullptr;
  set->animCount = 0;
}

int AmfSetInitAnims(AmfSet* set, int32_t count) {
  AmfSetFreeAnims(set);
  // Zero is a success without an array and a negative count a failure; the old animations are gone
  // in both cases.
  if (count <= 0) return count == 0;
  set->anims = new (std::nothrow) AmfAnim[(size_t)count];
  if (!set->anims) return 0;
  set->animCount = count;
  return 1;
}

int ParseAmf(AmfSet* set, const uint8_t* data, uint32_t size) {
  if (!data || size < kAmfHeaderSize) return 0;
  // Two 32-byte names and two 4-byte fields precede the count, hence offset 72. A 200-byte image
  // has 124 bytes after the header, room for two heads, so a count of 3 is refused.
  const int32_t animCount = LoadI32LE(data + 72);
  // Every animation needs at least its head: a count the file cannot hold is refused before any
  // allocation.
  if (animCount < 0 || (uint32_t)animCount > (size - kAmfHeaderSize) / kAmfAnimHeadSize) return 0;
  AmfAnim* anims = animCount ? new (std::nothrow) AmfAnim[(size_t)animCount] : nullptr;
  if (animCount && !anims) return 0;
  uint32_t at = kAmfHeaderSize;
  for (int32_t i = 0; i < animCount; ++i) {
    // The count was checked against heads alone, and the frames of earlier animations may have
    // used that room. Since at never passes size, the unsigned subtraction cannot wrap.
    if (size - at < kAmfAnimHeadSize) {
      delete[] anims;
      return 0;
    }
    const uint8_t* head = data + at;
    const int32_t frameCount = LoadI32LE(head + 20);
    at += kAmfAnimHeadSize;
    // Dividing the remaining bytes avoids a product that could overflow: with 30 bytes left, 2
    // frames fit and 3 are refused. On failure, deleting the array also frees the frames of the
    // animations already parsed.
    if (frameCount < 0 || (uint32_t)frameCount > (size - at) / kAmfFrameSize ||
        !AmfAnimInit(&anims[i], frameCount)) {
      delete[] anims;
      return 0;
    }
    AmfAnim& a = anims[i];
    CopyName(a.name, head, sizeof a.name);
    a.reserved = LoadU32LE(head + 16);
    a.loopStart = LoadI32LE(head + 24);
    for (int e = 0; e < 4; ++e) a.eventTicks[e] = LoadI32LE(head + 28 + 4 * e);
    a.x = LoadI32LE(head + 44);
    a.y = LoadI32LE(head + 48);
    a.length = LoadI32LE(head + 52);
    for (int32_t f = 0; f < frameCount; ++f, at += kAmfFrameSize)
      a.frames[f] = {LoadI32LE(data + at), LoadI32LE(data + at + 4), LoadF32LE(data + at + 8)};
  }
  // Nothing can fail from here on, so the old animations are given up only now and the set takes
  // ownership of the new array.
  AmfSetFreeAnims(set);
  CopyName(set->name, data, sizeof set->name);
  CopyName(set->textureName, data + 32, sizeof set->textureName);
  set->reserved = LoadU32LE(data + 64);
  set->imagesPerFrame = LoadI32LE(data + 68);
  set->anims = anims;
  set->animCount = animCount;
  return 1;
}

namespace {

// A NUL-terminated name in a field of `size` bytes, cut to fit and padded with NULs.
void AppendName(std::vector<uint8_t>* out, const char* name, size_t size) {
  // Stopping at size - 1 leaves room for at least one NUL: a 5-character name in a 16-byte field
  // is followed by 11 zeros.
  const size_t n = strnlen(name, size - 1);
  out->insert(out->end(), name, name + n);
  out->insert(out->end(), size - n, 0);
}
}  // namespace

void EncodeAmf(const AmfSet* set, std::vector<uint8_t>* out) {
  out->clear();
  AppendName(out, set->name, sizeof set->name);
  AppendName(out, set->textureName, sizeof set->textureName);
  AppendU32LE(out, set->reserved);
  AppendU32LE(out, (uint32_t)set->imagesPerFrame);
  AppendU32LE(out, (uint32_t)set->animCount);
  for (int32_t i = 0; i < set->animCount; ++i) {
    const AmfAnim& a = set->anims[i];
    AppendName(out, a.name, sizeof a.name);
    AppendU32LE(out, a.reserved);
    AppendU32LE(out, (uint32_t)a.frameCount);
    AppendU32LE(out, (uint32_t)a.loopStart);
    for (int32_t e : a.eventTicks) AppendU32LE(out, (uint32_t)e);
    AppendU32LE(out, (uint32_t)a.x);
    AppendU32LE(out, (uint32_t)a.y);
    AppendU32LE(out, (uint32_t)a.length);
    for (int32_t f = 0; f < a.frameCount; ++f) {
      AppendU32LE(out, (uint32_t)a.frames[f].start);
      AppendU32LE(out, (uint32_t)a.frames[f].image);
      AppendF32LE(out, a.frames[f].scale);
    }
  }
}

int ReadAmf(AmfSet* set, const char* path) {
  const int64_t size = FileSizeGet(path);
  // The lower bound also refuses a negative size, and the upper one keeps the later casts to 32
  // bits exact.
  if (size < (int64_t)kAmfHeaderSize || size > 0x7FFFFFFF) return 0;
  uint8_t* data = static_cast<uint8_t*>(std::malloc((size_t)size));
  if (!data) return 0;
  // ParseAmf copies what it needs into the set, so the buffer can be freed whatever the outcome.
  int ok = FileReadAt(path, data, 0, (uint32_t)size) && ParseAmf(set, data, (uint32_t)size);
  FreeBuffer(data);
  return ok;
}
