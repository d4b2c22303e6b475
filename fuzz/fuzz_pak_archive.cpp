// The ".pak" reader on arbitrary files: header, directory and every entry.
// fuzz-links: qk_base
#include <cstring>
#include <string>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = FuzzWriteScratch("FUZZ.pak", data, size);
  PakArchive archive;
  ClearArchive(&archive);
  if (!OpenArchive(&archive, path.c_str())) return 0;
  for (uint32_t i = 0; i < archive.entryCount && i < 256; ++i) {
    const PakEntry& e = archive.entries[i];
    uint8_t* block = nullptr;
    uint32_t blockSize = 0;
    if (ReadArchiveEntry(&archive, e.name, &block, &blockSize)) {
      // The block is terminated: a text reader may run to the NUL.
      volatile size_t textLength = std::strlen((const char*)block);
      (void)textLength;
    }
    FreeBuffer(block);
    FindArchiveEntry(&archive, PakUpperName(e.name).c_str());
  }
  // Lookups by names the directory may or may not hold: lower case, a leading '.', the input itself.
  FindArchiveEntry(&archive, "qk_init.cs");
  FindArchiveEntry(&archive, ".cs");
  std::string asked((const char*)data, size < 24 ? size : 24);
  FindArchiveEntry(&archive, asked.c_str());
  CloseArchive(&archive);
  return 0;
}
