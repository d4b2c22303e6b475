// The Ogg Vorbis decoder and the RIFF/WAVE walk on arbitrary files: open, streaming reads played
// once or looping, the whole-file decode and the parse of its image.
// fuzz-links: qk_sound qk_synth
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ogg_encode.h"
#include "sound/ogg_decoder.h"
#include "sound/wave_image.h"
#include "synth.h"

QK_FUZZ_SEEDS(dir) {
  const int shapes[3][2] = {{22050, 1}, {44100, 2}, {8000, 1}};
  for (int i = 0; i < 3; ++i) {
    SynthBuffer b = SynthNew(shapes[i][0], shapes[i][1], 0.3);
    SynthAdd(b, kWavePluck, {0.01, 0.1, 0.5, 0.05}, {0, 0.2, 440.0 + 100 * i, 0.5, 0, 0});
    std::string ogg;
    EncodeOggVorbis(SynthToPcm16(b), shapes[i][1], shapes[i][0], 0.1f, ogg);
    FuzzWriteSeed(dir, ("tone" + std::to_string(i) + ".ogg").c_str(), ogg);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static OggDecoder* d = (OggDecoder*)std::malloc(sizeof(OggDecoder));
  std::vector<uint8_t> out(16384);
  // Played once, looping or not by the input's length. A looping stream never ends, so it is read
  // only far enough to cross its loop point a few times (the seeds are shorter than one read), not
  // for the megabyte of sound a stream that ends may give.
  const uint32_t loop = size & 1;
  if (OggDecoderOpen(d, data, (uint32_t)size, loop)) {
    for (int i = 0; i < (loop ? 4 : 64) && !d->ended; ++i)
      if (!OggDecoderRead(d, out.data(), (uint32_t)out.size())) break;
    OggDecoderClose(d);
  }
  uint8_t* image = nullptr;
  uint32_t imageSize = 0;
  if (OggDecodeToWave(data, (uint32_t)size, &image, &imageSize)) {
    PcmFormat format;
    const uint8_t* pcm;
    uint32_t pcmSize;
    WaveImageParse(image, imageSize, &format, &pcm, &pcmSize);
    std::free(image);
  }
  PcmFormat format;
  const uint8_t* pcm;
  uint32_t pcmSize;
  WaveImageParse(data, (uint32_t)size, &format, &pcm, &pcmSize);
  return 0;
}
