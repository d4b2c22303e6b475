// The movie reader on arbitrary files: open, then play to the end on a hand-driven clock, without
// sound or with the sound track on a hand-mixed device.
// fuzz-links: qk_platform qk_movie_writer
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "movie_writer.h"
#include "platform/clock.h"
#include "platform/movie.h"
#include "platform/sound_device.h"

namespace {

std::string Movie(const char* name, int width, double seconds, int withSound, int channels) {
  MovieSpec spec;
  spec.width = width;
  spec.height = 32;
  spec.fps = 10;
  spec.seconds = seconds;
  spec.withSound = withSound;
  spec.channels = channels;
  spec.sampleRate = 22050;
  const std::string path = FuzzScratchDir() + "/" + name;
  std::string error;
  if (!WriteMovie(path.c_str(), spec, &error)) return std::string();
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
    std::fclose(f);
  }
  return bytes;
}

SoundDevice* Mixer() {
  static SoundDevice* device = [] {
    SoundDevice* d = nullptr;
    SoundDeviceManualMixing(true);
    if (SoundDeviceCreate(&d)) SoundDeviceSetFormat(d, {kPcmFormatTag, 2, 22050, 22050 * 4, 4, 16});
    return d;
  }();
  return device;
}

// Plays the movie for at most a few seconds of its clock, in steps of a tenth of a second.
void Play(const std::string& path, SoundDevice* mixer) {
  MovieStream* movie = nullptr;
  if (!MovieStreamOpen(path.c_str(), &movie)) return;
  if (mixer && MovieStreamAttachAudio(movie, mixer)) MovieStreamSetVolume(movie, 0);
  MovieStreamRun(movie);
  std::vector<int16_t> out(2 * 2205);
  for (int step = 0; step < 40; ++step) {
    MovieStreamAdvance(movie);
    const uint8_t* pixels;
    uint32_t stride;
    int32_t w, h;
    if (MovieStreamFrame(movie, &pixels, &stride) && MovieStreamVideoSize(movie, &w, &h) && h > 0) {
      volatile uint8_t last = pixels[(size_t)(h - 1) * stride + (size_t)w * 4 - 1];  // the picture is whole
      (void)last;
    }
    int32_t code;
    intptr_t p1, p2;
    if (MovieStreamGetEvent(movie, &code, &p1, &p2)) break;
    ClockAdvance(100);
    if (mixer) SoundDeviceMix(mixer, out.data(), 2205);
  }
  MovieStreamClose(movie);
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "silent.mpg", Movie("a.mpg", 40, 0.5, 0, 2));
  FuzzWriteSeed(dir, "stereo.mpg", Movie("b.mpg", 24, 0.5, 1, 2));
  FuzzWriteSeed(dir, "joined.mpg", Movie("c.mpg", 40, 0.3, 1, 2) + Movie("d.mpg", 40, 0.3, 1, 1));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClockSetManual(true, 1000);
  const std::string path = FuzzWriteScratch("movie.pak", data, size);
  // One play an input, with or without the sound track by the input's length: opening a movie is
  // most of what an input costs, and both kinds see every shape of file.
  Play(path, size & 1 ? Mixer() : nullptr);
  return 0;
}
