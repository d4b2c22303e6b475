// The TGA file as the image loaders read it: its 18-byte header, where the pixels begin (behind the
// image ID and the colour map) and its run-length packets. The origin bits of the descriptor are not
// read: rows are taken in file order as memory rows (bottom-up), as the game's files are laid out.
//
// Both readers skip the ID and the map and unpack the packets rather than take the bytes from 18 on
// as pixels: TGA files met in practice often carry an image ID and many are run-length packed, and
// read from byte 18 such a picture comes out shifted by its ID or as noise. A plain file (no ID, no
// packets) reads the same either way.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kTgaHeaderBytes = 18;

struct TgaHeader {
  uint32_t idLength;
  uint32_t mapType;       // 1: a colour map follows the ID
  uint32_t imageType;     // 0-3 uncompressed, 9-11 run-length packets
  uint32_t mapLength;     // entries
  uint32_t mapEntryBits;
  uint32_t width, height;
  uint32_t bpp;
  uint32_t descriptor;
};

enum TgaPixelCoding { kTgaUnreadable, kTgaUncompressed, kTgaRunLength };

void TgaReadHeader(const uint8_t* bytes, TgaHeader* header);
// How the pixels are stored; kTgaUnreadable for image types we do not read.
TgaPixelCoding TgaCoding(const TgaHeader& header);
// Image types 3 and 11: one grey level per pixel.
bool TgaIsGrey(const TgaHeader& header);
// Bytes of one colour-map entry (0 without a map).
uint32_t TgaMapEntryBytes(const TgaHeader& header);
// Offset of the colour map (behind the ID) and of the pixels (behind the map).
uint64_t TgaMapOffset(const TgaHeader& header);
uint64_t TgaPixelOffset(const TgaHeader& header);

// Unpacks run-length packets of pixelBytes-byte pixels from src into out, at most `pixels` of them
// (a packet reaching past that is cut). Returns the pixels written: fewer when src runs out.
size_t TgaUnpackRunLength(const uint8_t* src, size_t srcBytes, uint32_t pixelBytes, uint8_t* out, size_t pixels);
// The most bytes a run-length stream of that many pixels can take (every packet one literal pixel).
uint64_t TgaRunLengthMaxBytes(uint64_t pixels, uint32_t pixelBytes);
// The most pixels srcBytes of run-length packets can give (every packet a run of 128).
uint64_t TgaRunLengthMaxPixels(uint64_t srcBytes, uint32_t pixelBytes);
