// qk-synth: makes the demo's sounds as Ogg Vorbis files.
//
//   qk-synth list                    the names of the built-in sounds
//   qk-synth make NAME OUT.ogg       synthesises the built-in sound NAME
//   qk-synth encode IN.wav OUT.ogg   encodes a 16-bit PCM WAVE file (e.g. a line spoken by espeak-ng)
//   qk-synth tone SEED OUT.ogg       a speech-like stand-in for a voice line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ogg_encode.h"
#include "presets.h"
#include "sound/wave_image.h"
#include "tool_files.h"

namespace {

const char kUsage[] =
    "usage: qk-synth list\n"
    "       qk-synth make NAME OUT.ogg       synthesise a built-in sound\n"
    "       qk-synth encode IN.wav OUT.ogg   encode a 16-bit PCM WAVE file\n"
    "       qk-synth tone SEED OUT.ogg       a speech-like stand-in for a voice line\n";

// An empty file succeeds and adds nothing; the data goes in after whatever bytes already holds.
bool ReadWholeFile(const char* path, std::string& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  // fread returns 0 both at the end of the file and on an error, so the stream's error flag tells
  // them apart. It has to be read before fclose.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The common last step of make, encode and tone. Encoding finishes in memory first, so a refused
// format leaves the output file untouched. The result is the process's exit code.
int Write(const std::vector<int16_t>& pcm, int channels, int rate, float quality, const char* out) {
  std::string ogg;
  if (!EncodeOggVorbis(pcm, channels, rate, quality, ogg)) return ToolFail("qk-synth", "the encoder refused the format");
  if (!WriteToolFile(out, ogg)) return ToolFail("qk-synth", std::string("cannot write ") + out);
  return 0;
}

int Encode(const char* in, const char* out) {
  std::string bytes;
  if (!ReadWholeFile(in, bytes)) return ToolFail("qk-synth", std::string("cannot read ") + in);
  PcmFormat format;
  const uint8_t* data;
  uint32_t size;
  // The || stops at a failed parse, so format is read only after a successful one. Mono and stereo
  // pass; a 24-bit file is refused.
  if (!WaveImageParse((const uint8_t*)bytes.data(), (uint32_t)bytes.size(), &format, &data, &size) ||
      format.formatTag != kPcmFormatTag || format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2)
    return ToolFail("qk-synth", std::string(in) + " is no 16-bit PCM WAVE file");
  // size counts bytes, so an odd last byte is dropped: 7 bytes give 3 samples, and 6 bytes are
  // copied.
  std::vector<int16_t> pcm(size / 2);
  std::memcpy(pcm.data(), data, pcm.size() * 2);
  return Write(pcm, format.channels, (int)format.samplesPerSec, 0.2f, out);
}

}  // namespace

// Each command needs its exact number of arguments. A wrong count matches no branch and falls
// through to the usage text with exit code 2, whereas a command that fails returns 1.
int main(int argc, char** argv) {
  ToolInit();
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) {
    for (const SynthPreset& p : SynthPresets()) std::printf("%s\n", p.name);
    return 0;
  }
  if (command == "make" && argc == 4) {
    const SynthPreset* preset = FindSynthPreset(argv[2]);
    if (!preset) return ToolFail("qk-synth", std::string("no built-in sound ") + argv[2]);
    const SynthBuffer b = preset->make();
    return Write(SynthToPcm16(b), b.channels, b.rate, preset->quality, argv[3]);
  }
  if (command == "encode" && argc == 4) return Encode(argv[2], argv[3]);
  if (command == "tone" && argc == 4) {
    // atoi gives 0 for text that is no number, so such a SEED counts as seed 0.
    const SynthBuffer b = SynthVoiceTone(std::atoi(argv[2]));
    return Write(SynthToPcm16(b), b.channels, b.rate, 0.2f, argv[3]);
  }
  const bool help = command == "--help" || command == "-h";
  std::fputs(kUsage, help ? stdout : stderr);
  return help ? 0 : 2;
}
