// What the fuzz targets share: a scratch file for readers that take a path, and seeds from code.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device3d.h"
#include "platform/message_box.h"

// This process's scratch folder under TMPDIR, removed at exit. The name outlives every static
// destructor, since the removal runs among them.
inline const std::string& FuzzScratchDir() {
  static const std::string* dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* d = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/qk-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzScratchDir(), ec);
    });
    return d;
  }();
  return *dir;
}

// Writes bytes to the scratch file of that name (replacing it); returns its path.
// Plain descriptors: a stream's buffer, allocated and filled under the sanitizers, cost as much as
// a small reader's whole run.
inline std::string FuzzWriteScratch(const char* name, const uint8_t* data, size_t size) {
  std::string path = FuzzScratchDir() + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    for (size_t done = 0; done < size;) {
      const ssize_t n = write(fd, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  }
  return path;
}

// Forgets the boxes an input raised as the input returns. Records left for the next input would be
// allocations the run did not free, which libFuzzer takes for a possible leak and answers by running
// the input again under the leak checker: a scan of the whole heap for every input that raised one.
struct FuzzBoxesForgottenAtReturn {
  FuzzBoxesForgottenAtReturn() = default;
  FuzzBoxesForgottenAtReturn(const FuzzBoxesForgottenAtReturn&) = delete;
  FuzzBoxesForgottenAtReturn& operator=(const FuzzBoxesForgottenAtReturn&) = delete;
  ~FuzzBoxesForgottenAtReturn() { MessageBoxRecorderClear(); }
};

// The process's 3D device, headless, made once. It is made directly rather than by the game's
// DxCreate, which first asks the desktop for its display mode and so starts the desktop video (and
// the system services that brings up): none of the readers fuzzed here needs a desktop.
inline Device3D* FuzzDevice3D() {
  static Graphics3D* graphics = Graphics3DCreate();
  static Device3D* device = [] {
    PresentParams3D params = {};
    params.windowed = 1;
    params.enableAutoDepthStencil = 1;
    params.autoDepthStencilFormat = FORMAT_D24S8;
    Device3D* made = nullptr;
    if (graphics) Graphics3DCreateDevice(graphics, 0, DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING, &params, &made);
    return made;
  }();
  return device;
}

// Writes one seed file into dir.
inline void FuzzWriteSeed(const char* dir, const char* name, const std::string& bytes) {
  if (FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// A target that brings seeds from code writes them in a block:
//   QK_FUZZ_SEEDS(dir) { FuzzWriteSeed(dir, "small", MakeSmallInput()); }
// scripts/fuzz runs each target once with QK_FUZZ_SEED_DIR set (and -runs=0); the block then writes
// its seeds into that folder and the program ends.
#define QK_FUZZ_SEEDS(dir)                                             \
  static void QkFuzzWriteSeeds(const char* dir);                       \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                 \
    if (const char* seedDir = std::getenv("QK_FUZZ_SEED_DIR")) {       \
      QkFuzzWriteSeeds(seedDir);                                       \
      std::exit(0);                                                    \
    }                                                                  \
    return 0;                                                          \
  }                                                                    \
  static void QkFuzzWriteSeeds(const char* dir)
