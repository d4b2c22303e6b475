// MSZIP blocks of compressed X data, on zlib's raw deflate.
#include <zlib.h>

#include <cstring>

#include "platform/xfile_data.h"

namespace {

constexpr size_t kBlockSize = 32768;  // inflated bytes of a block at most, and the history carried on

uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t ReadU16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back((uint8_t)v);
  out->push_back((uint8_t)(v >> 8));
}

// The history a block starts from: the last 32 KB inflated before it.
void History(const std::vector<uint8_t>& out, const Bytef** start, uInt* length) {
  // With 40000 bytes inflated this is the last 32768 of them, with 10000 it is all of them. The
  // pointer goes into the vector, so it holds only until the next resize.
  const size_t n = out.size() < kBlockSize ? out.size() : kBlockSize;
  *start = out.data() + out.size() - n;
  *length = (uInt)n;
}

}  // namespace

// Takes the data from its header on and leaves only the inflated body in out, without the header.
// Any failure returns 0 with out empty.
int InflateXData(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  out->clear();
  if (size < kXDataHeaderSize + 4) return 0;
  // The total counts the 16-byte header with the data; some writers leave the header out.
  const uint32_t total = ReadU32(data + kXDataHeaderSize);
  // Checked before anything is inflated, since the total is the limit that each block's growth is
  // held to below.
  if (total > kXDataMaxInflated + kXDataHeaderSize) return 0;
  z_stream z = {};
  // Negative window bits select raw deflate, with no zlib header or checksum around a block.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return 0;
  size_t at = kXDataHeaderSize + 4;
  bool ok = true;
  while (ok && at < size) {
    // A block opens with two 16-bit sizes and the letters "CK", six bytes in all.
    if (size - at < 6) {
      ok = false;
      break;
    }
    const uint32_t inflatedSize = ReadU16(data + at), storedSize = ReadU16(data + at + 2);
    at += 4;
    // The stored size counts "CK", so less than 3 leaves no deflate data. The six bytes checked
    // above make both letters readable here.
    if (inflatedSize == 0 || storedSize < 3 || storedSize > size - at || data[at] != 'C' || data[at + 1] != 'K' ||
        out->size() + inflatedSize > total) {
      ok = false;
      break;
    }
    const size_t base = out->size();
    if (base > 0) {
      const Bytef* history;
      uInt length;
      History(*out, &history, &length);
      // Each block is a deflate stream of its own, so the state is reset, but its back-references
      // may reach into earlier output, which the dictionary supplies. This has to come before the
      // resize, which can move the buffer under the history pointer.
      if (inflateReset(&z) != Z_OK || inflateSetDictionary(&z, history, length) != Z_OK) {
        ok = false;
        break;
      }
    }
    out->resize(base + inflatedSize);
    z.next_in = const_cast<Bytef*>(data + at + 2);
    z.avail_in = storedSize - 2;
    z.next_out = out->data() + base;
    z.avail_out = inflatedSize;
    const int r = inflate(&z, Z_FINISH);
    // The stream must end exactly when the promised size is filled; a short block fails.
    ok = r == Z_STREAM_END && z.avail_out == 0;
    at += storedSize;
  }
  inflateEnd(&z);
  // A body of 1000 bytes is accepted with a total of 1016 or of 1000.
  if (ok && out->size() != total && out->size() + kXDataHeaderSize != total) ok = false;
  if (!ok) out->clear();
  return ok;
}

// Appends to out after the header already there. A failure can leave part of the blocks behind,
// which the caller has to clear. An empty body gives the total alone, which InflateXData accepts.
int DeflateXData(const uint8_t* body, size_t size, std::vector<uint8_t>* out) {
  if (size + kXDataHeaderSize > kXDataMaxInflated) return 0;
  const uint32_t total = (uint32_t)(size + kXDataHeaderSize);
  for (int i = 0; i < 4; ++i) out->push_back((uint8_t)(total >> (8 * i)));
  z_stream z = {};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
  // Large enough for a full block to finish in the single deflate call below, even when it does
  // not shrink.
  std::vector<uint8_t> block(compressBound(kBlockSize) + 64);
  bool ok = true;
  // A body of 40000 bytes becomes blocks of 32768 and 7232.
  for (size_t at = 0; ok && at < size; at += kBlockSize) {
    const size_t n = size - at < kBlockSize ? size - at : kBlockSize;
    ok = deflateReset(&z) == Z_OK;
    if (ok && at > 0) {
      // The same history that InflateXData will set for this block; with any other, the
      // back-references would resolve to wrong bytes.
      const size_t h = at < kBlockSize ? at : kBlockSize;
      ok = deflateSetDictionary(&z, body + at - h, (uInt)h) == Z_OK;
    }
    z.next_in = const_cast<Bytef*>(body + at);
    z.avail_in = (uInt)n;
    z.next_out = block.data();
    z.avail_out = (uInt)block.size();
    ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
    // The bytes used in the buffer plus two for "CK", since the stored size counts the letters.
    const size_t stored = block.size() - z.avail_out + 2;
    ok = ok && stored <= 0xFFFF;
    if (!ok) break;
    PutU16(out, n == kBlockSize ? 0x8000 : (uint32_t)n);
    PutU16(out, (uint32_t)stored);
    out->push_back('C');
    out->push_back('K');
    out->insert(out->end(), block.data(), block.data() + stored - 2);
  }
  deflateEnd(&z);
  return ok;
}
