// RIFF/WAVE images in memory: the 44-byte header of the images the decoder makes, and the chunk walk
// that finds the format and the PCM of any image.
#pragma once
#include <cstdint>

#include "platform/sound_device.h"

constexpr uint32_t kWaveHeaderBytes = 44;

// Writes the header of a PCM image of imageSize bytes (the data follows it).
void WaveHeaderWrite(uint8_t* image, uint32_t imageSize, uint32_t channels, uint32_t rate,
                     uint32_t bytesPerSample);

// Checks "RIFF" and "WAVE", then walks the chunks (4-byte name, u32 size, data padded to an even
// length) up to the end the RIFF size gives, never past imageSize, for the "fmt " chunk's format and
// the "data" chunk. 0 when either is missing or a chunk runs past the end.
int WaveImageParse(const uint8_t* image, uint32_t imageSize, PcmFormat* format, const uint8_t** data,
                   uint32_t* dataSize);
