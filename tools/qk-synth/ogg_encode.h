// Ogg Vorbis encoding of 16-bit PCM with libvorbisenc, for the demo's sounds and for test fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a stream carries besides its sound: its serial number (links of a chained file differ in
// it) and the text of one more comment tag, "NOTE=" and the text.
// With headerPageBytes the comment and codebook headers are laid on pages of at most that many
// bytes each, as some writers page them, instead of together on one page.
struct OggEncodeOptions {
  uint32_t serial = 0x514B0001;
  std::string note;
  uint32_t headerPageBytes = 0;
};

// Encodes interleaved PCM (frames x channels values) at the given rate with variable bit rate
// quality -0.1..1. The identification header has the first page to itself; the other two follow
// on the next, as every player expects, unless headerPageBytes asks for smaller pages.
bool EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, std::string& ogg,
                     const OggEncodeOptions& options = OggEncodeOptions());
