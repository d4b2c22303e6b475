// The ".pac" road on arbitrary packs: index, lookups and entry reads through the file helpers.
// fuzz-links: qk_base
#include <string>
#include <vector>

#include "base/file_access.h"
#include "base/heap_block.h"
#include "base/pac_pack.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (MessageBoxRecorderBegin(0), true);
  (void)quiet;
  const FuzzBoxesForgottenAtReturn boxes;
  std::string pack = FuzzWriteScratch("Data.pac", data, size);
  // The scratch folder stands for the game's, given by the system as the game's folder is.
  static const std::string folder = HostToGamePath(FuzzScratchDir()) + "\\Data\\";
  std::vector<std::string> names = {"CityInfo.dat", "CITYINFO.DAT", "a"};
  // Three of the pack's own names (its first, middle and last) reach every road of the lookup; each
  // further one only repeats it, at the price of path resolutions and three reads.
  if (OpenPackFile(pack.c_str())) {
    const uint32_t count = gPackInfo->header.entryCount;
    for (uint32_t i : {0u, count / 2, count - 1})
      if (i < count && (names.size() == 3 || names.back() != gPackInfo->entries[i].name)) names.push_back(gPackInfo->entries[i].name);
    ClosePackFile();
  }
  for (const std::string& name : names) {
    std::string path = folder + name;
    uint8_t* block = nullptr;
    uint32_t count = 0;
    LoadFile(&block, 7, &count, path.c_str());
    FreeBuffer(block);
    // A read inside the entry; the size was asked by LoadFile already.
    uint8_t head[18];
    FileReadAt(path.c_str(), head, 2, sizeof head);
  }
  return 0;
}
