// qk-movie: writes the demo movie, generated pictures and a tone.
//   qk-movie <out file> [seconds] [width height]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "movie_writer.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: qk-movie <out file> [seconds] [width height]\n");
    return 2;
  }
  MovieSpec spec;
  if (argc >= 3) spec.seconds = std::atof(argv[2]);
  if (argc == 5) {
    spec.width = std::atoi(argv[3]);
    spec.height = std::atoi(argv[4]);
  }
  std::string error;
  if (!WriteMovie(argv[1], spec, &error)) {
    std::fprintf(stderr, "qk-movie: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
