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
  MessageBoxRecorderClear();
  std::string pack = FuzzWriteScratch("Data.pac", data, size);
  // The scratch folder stands for the game's, given by the system as the game's folder is.
  static const std::string folder = HostToGamePath(FuzzScratchDir()) + "\\Data\\";
  std::vector<std::string> names = {"CityInfo.dat", "CITYINFO.DAT", "a"};
  // A few of the pack's own names reach every road of the lookup; each further one only repeats it,
  // at the price of a path resolution and three reads.
  if (OpenPackFile(pack.c_str())) {
    for (uint32_t i = 0; i < gPackInfo->header.entryCount && i < 8; ++i) names.push_back(gPackInfo->entries[i].name);
    ClosePackFile();
  }
  for (const std::string& name : names) {
    std::string path = folder + name;
    uint8_t* block = nullptr;
    uint32_t count = 0;
    LoadFile(&block, 7, &count, path.c_str());
    FreeBuffer(block);
    uint8_t head[18];
    FileReadAt(path.c_str(), head, 2, sizeof head);
    FileSizeGet(path.c_str());
  }
  return 0;
}
