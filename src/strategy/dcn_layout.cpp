/*
 * Loads, stores and frees screen layouts: a header, an array of items, and the pictures they draw
 * from. DcnLoad checks the header against the file size, allocates and decodes the items, loads
 * the images from the file's own folder, and last creates a surface for each usable text box. The
 * read and write functions mirror each other byte by byte, sharing ItemWord's field order. A
 * layout owns its items, surfaces and click map, and DcnFree releases them and leaves it ready to
 * be loaded again.
 */
#include "strategy/dcn_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "base/error_message.h"
#include "base/file_access.h"
#include "graphics/gdi/targa_blit.h"

DcnLayout::~DcnLayout() { DcnFree(this); }

namespace {

// A name field is kept as its 32 bytes; it need not be terminated.
void TakeName(char* out, const uint8_t* in) { memcpy(out, in, kDcnNameBytes); }

// The items' words 0..15 in file order.
int32_t* ItemWord(DcnItem* item, int w) {
  // This order is the file format: reading, writing and DcnSetItem all depend on it, so moving an
  // entry changes the meaning of existing layouts.
  int32_t* words[16] = {&item->inUse, &item->visible, &item->image, &item->type, &item->state,
                        &item->clickMapped, &item->group, &item->id, &item->x, &item->y,
                        &item->sx, &item->sy, &item->w, &item->h, &item->link, &item->linkMode};
  return words[w];
}

// Image names come from the file and are read from the layout's folder: a name that would leave
// the folder is refused.
bool NameStaysInFolder(const char* name) {
  // A leading slash, a drive colon or a double dot is refused. strstr needs a terminated string,
  // so the raw 32-byte field must not be passed here.
  if (name[0] == '\\' || name[0] == '/') return false;
  return !memchr(name, ':', strnlen(name, kDcnNameBytes)) && !strstr(name, "..");
}

void LoadImageFrom(TargaSurface* surface, const char* folder, const char* field) {
  // Released before any check, so an empty or refused name leaves the surface without a picture.
  ReleaseTargaSurface(surface);
  char name[kDcnNameBytes + 1];
  // The precision stops the copy after 32 bytes, since the field may have no terminator of its
  // own.
  snprintf(name, sizeof name, "%.*s", (int)kDcnNameBytes, field);
  if (!name[0]) return;
  if (!NameStaysInFolder(name)) {
    ErrorMessage("DcnLoad", "image name %s leaves the layout folder", name);
    return;
  }
  char path[512];
  snprintf(path, sizeof path, "%s%s", folder, name);
  LoadTargaImage(0, surface, path);
}

}  // namespace

// Little-endian fields at fixed offsets: 24 bytes of numbers, then three names of 32 bytes at 24,
// 56 and 88, ending at byte 120. WriteDcnHeader must use the same offsets.
void ReadDcnHeader(const uint8_t* in, DcnHeader* h) {
  h->version = LoadU16LE(in);
  h->reserved = LoadU16LE(in + 2);
  h->count = LoadU32LE(in + 4);
  h->originX = LoadI32LE(in + 8);
  h->originY = LoadI32LE(in + 12);
  h->current = LoadI32LE(in + 16);
  h->clickMap = LoadU32LE(in + 20);
  TakeName(h->baseImage, in + 24);
  TakeName(h->partImage[0], in + 56);
  TakeName(h->partImage[1], in + 88);
}

void WriteDcnHeader(const DcnHeader* h, uint8_t* out) {
  StoreU16LE(out, h->version);
  StoreU16LE(out + 2, h->reserved);
  StoreU32LE(out + 4, h->count);
  StoreU32LE(out + 8, (uint32_t)h->originX);
  StoreU32LE(out + 12, (uint32_t)h->originY);
  StoreU32LE(out + 16, (uint32_t)h->current);
  StoreU32LE(out + 20, h->clickMap);
  memcpy(out + 24, h->baseImage, kDcnNameBytes);
  memcpy(out + 56, h->partImage[0], kDcnNameBytes);
  memcpy(out + 88, h->partImage[1], kDcnNameBytes);
}

// Sixteen integers fill bytes 0..63, two floats 64..71, and thirteen reserved words 72..123. The
// reserved words are kept so that writing an item back does not lose them.
void ReadDcnItem(const uint8_t* in, DcnItem* item) {
  for (int w = 0; w < 16; ++w) *ItemWord(item, w) = LoadI32LE(in + 4 * w);
  item->word16 = LoadF32LE(in + 64);
  item->word17 = LoadF32LE(in + 68);
  for (int w = 0; w < 13; ++w) item->reserved[w] = LoadI32LE(in + 72 + 4 * w);
}

void WriteDcnItem(const DcnItem* item, uint8_t* out) {
  // ItemWord hands out writable pointers, so a const item has to be copied first.
  DcnItem copy = *item;
  for (int w = 0; w < 16; ++w) StoreU32LE(out + 4 * w, (uint32_t)*ItemWord(&copy, w));
  StoreF32LE(out + 64, item->word16);
  StoreF32LE(out + 68, item->word17);
  for (int w = 0; w < 13; ++w) StoreU32LE(out + 72 + 4 * w, (uint32_t)item->reserved[w]);
}

// Visible but not in use: EachItem and the hit test skip such an item until inUse is set.
DcnItem DcnDefaultItem() {
  DcnItem item = {};
  item.visible = 1;
  item.link = -1;
  item.word16 = 0.1f;
  item.word17 = 1.0f;
  return item;
}

void DcnFreeTextSurfaces(DcnLayout* layout) {
  // Allocated with new[] so that each surface is constructed; the items come from malloc and go
  // through free instead.
  delete[] layout->text;
  layout->text = nullptr;
  layout->textCount = 0;
}

void DcnFreeItems(DcnLayout* layout) {
  free(layout->items);
  layout->items = nullptr;
  // The count goes to 0 together with the array, as loops over the items trust it alone.
  layout->header.count = 0;
}

// Members are reset as they are released, so this can run again, as it does when DcnLoad calls it
// and then DcnAlloc. Apart from the count, the header keeps its values.
void DcnFree(DcnLayout* layout) {
  DcnFreeTextSurfaces(layout);
  DcnFreeItems(layout);
  ReleaseTargaSurface(&layout->base);
  ReleaseTargaSurface(&layout->part[0]);
  ReleaseTargaSurface(&layout->part[1]);
  DcnFreeClickMap(layout);
}

int DcnAlloc(DcnLayout* layout, uint32_t count) {
  DcnFree(layout);
  // The names are blanked because the images they belonged to have just been released.
  layout->header.baseImage[0] = layout->header.partImage[0][0] = layout->header.partImage[1][0] = 0;
  if (count == 0) return 1;
  layout->items = static_cast<DcnItem*>(malloc((size_t)count * sizeof(DcnItem)));
  if (!layout->items) return 0;
  // malloc leaves the memory unset, so each item gets its defaults before the count makes it
  // reachable.
  for (uint32_t i = 0; i < count; ++i) layout->items[i] = DcnDefaultItem();
  layout->header.count = count;
  return 1;
}

// Words 0..15 are integers, while 16 and 17 carry the bit patterns of floats and are copied as
// bytes, not converted. Returns 0 for an index outside the layout.
int DcnSetItem(const int32_t words[18], DcnLayout* layout, uint32_t index) {
  if (index >= layout->header.count) return 0;
  DcnItem* item = &layout->items[index];
  for (int w = 0; w < 16; ++w) *ItemWord(item, w) = words[w];
  memcpy(&item->word16, &words[16], 4);
  memcpy(&item->word17, &words[17], 4);
  return 1;
}

void DcnLoadBaseImage(DcnLayout* layout, const char* folder) {
  LoadImageFrom(&layout->base, folder, layout->header.baseImage);
}

void DcnLoadPartImages(DcnLayout* layout, const char* folder) {
  for (int i = 0; i < 2; ++i) LoadImageFrom(&layout->part[i], folder, layout->header.partImage[i]);
}

// Gives each text box a number, kept in its state, that indexes the text array. Boxes without a
// usable image use up a number too but keep an empty surface, so that the numbering still matches
// the array.
int DcnCreateTextSurfaces(DcnLayout* layout) {
  DcnFreeTextSurfaces(layout);
  int32_t n = 0;
  for (uint32_t i = 0; i < layout->header.count; ++i) n += layout->items[i].type == kDcnTextBox;
  if (n == 0) return 1;
  layout->text = new TargaSurface[n];
  layout->textCount = n;
  int32_t next = 0;
  for (uint32_t i = 0; i < layout->header.count; ++i) {
    DcnItem& item = layout->items[i];
    if (item.type != kDcnTextBox) continue;
    TargaSurface* surface = &layout->text[next];
    item.state = next++;
    if (item.image != 0 && item.image != 1) continue;  // no image: the item takes no text
    const TargaSurface* image = &layout->part[item.image];
    // Only a rectangle inside the image has a background to keep (and text to take).
    if (!image->pixels || item.w <= 0 || item.h <= 0 || item.sx < 0 || item.sy < 0 ||
        (int64_t)item.sx + item.w > TargaWidth(image) || (int64_t)item.sy + item.h > TargaHeight(image)) {
      continue;
    }
    if (!CreateTargaSurface(surface, 0, 0, item.w, item.h, 32)) continue;
    // The box starts with its piece of the part image as background.
    BlitNoAlpha(image, surface, 0, 0, item.sx, item.sy, item.w, item.h, 1.0);
  }
  return 1;
}

int DcnLoad(DcnLayout* layout, const char* path) {
  DcnFree(layout);
  // Set back to defaults first, so a failed load does not leave the previous layout's header
  // behind.
  layout->header = DcnHeader();
  uint8_t head[kDcnHeaderBytes] = {};
  DcnHeader header;
  if (FileReadAt(path, head, 0, kDcnHeaderBytes)) ReadDcnHeader(head, &header);
  if (header.version != 1) return 0;
  // The item count comes from the file: it must not promise more items than the file holds.
  const int64_t size = FileSizeGet(path);
  // Computed in 64 bits, because a large count times the item size could wrap in 32 bits and pass
  // the test.
  if (header.count && (uint64_t)kDcnHeaderBytes + (uint64_t)header.count * kDcnItemBytes > (uint64_t)(size < 0 ? 0 : size)) {
    return ErrorMessage("DcnLoad", "%s: %u items do not fit in %lld bytes", path, header.count, (long long)size);
  }
  if (!DcnAlloc(layout, header.count)) return 0;
  // Has to follow DcnAlloc, which blanks the image names in the layout's header; they are needed
  // again below.
  layout->header = header;
  if (header.count) {
    const uint32_t bytes = header.count * kDcnItemBytes;
    // Zeroed, so items that a short read does not reach decode as not in use.
    uint8_t* raw = static_cast<uint8_t*>(calloc(bytes, 1));
    if (!raw) return 0;
    FileReadAt(path, raw, kDcnHeaderBytes, bytes);
    for (uint32_t i = 0; i < header.count; ++i) ReadDcnItem(raw + (size_t)i * kDcnItemBytes, &layout->items[i]);
    free(raw);
  }
  char folder[512];
  snprintf(folder, sizeof folder, "%s", path);
  char* slash = strrchr(folder, '\\');
  if (slash) {
    // Cut after the last backslash, which stays so that an image name can be appended:
    // Frame\City01.dcn gives Frame\. A path without one gives an empty folder.
    slash[1] = 0;
  } else {
    folder[0] = 0;
  }
  DcnLoadBaseImage(layout, folder);
  DcnLoadPartImages(layout, folder);
  // Comes last because the text surfaces copy their backgrounds from the part images loaded just
  // above.
  return DcnCreateTextSurfaces(layout);
}

// A layout without items loads successfully in DcnLoad but counts as a failure for a screen.
int DcnLoadScreen(DcnLayout* layout, const char* path) {
  return DcnLoad(layout, path) && layout->header.count > 0;
}
