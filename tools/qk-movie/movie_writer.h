// Writes a movie of generated pictures and a tone: MPEG-1 video and MPEG audio layer II in an MPEG
// program stream, the kind of file the game's movie player is given. Each second has its own flat
// colour (kMovieColours, round), with a white bar crossing the top quarter of the picture.
#pragma once
#include <cstdint>
#include <string>

struct MovieSpec {
  int width = 320;
  int height = 240;
  int fps = 25;
  double seconds = 3.0;
  int withSound = 1;
  int channels = 2;  // of the tone: 1 or 2
  int sampleRate = 44100;
  double toneHz = 440.0;
};

// 0xRRGGBB colours of the seconds 0, 1, 2, ...
constexpr int kMovieColourCount = 4;
constexpr uint32_t kMovieColours[kMovieColourCount] = {0xDC2828, 0x28C83C, 0x283CDC, 0xDCC828};

// Whether a decoded colour is the written one, within what the lossy codec changes.
inline bool MovieColourClose(uint32_t decoded, uint32_t written) {
  for (int shift : {0, 8, 16}) {
    const int d = (int)(decoded >> shift & 255) - (int)(written >> shift & 255);
    if (d > 16 || d < -16) return false;
  }
  return true;
}

// Writes the movie to a host path. 1/0; error tells what failed.
int WriteMovie(const char* hostPath, const MovieSpec& spec, std::string* error);
