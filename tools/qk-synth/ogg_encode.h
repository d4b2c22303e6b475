// Ogg Vorbis encoding of 16-bit PCM with libvorbisenc, for the demo's sounds and for test fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes interleaved PCM (frames x channels values) at the given rate with variable bit rate
// quality -0.1..1. The three headers come on the first two pages, as every player expects.
bool EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, std::string& ogg);
