// Reading one 4 MiB entry through the archive reader, beside reading the same bytes with plain read():
// the ratio is what the lookup, the unscrambling and the terminated copy cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/heap_block.h"
#include "base/pak_archive.h"

namespace {

constexpr size_t kEntrySize = 4u << 20;

// A scratch archive holding the 4 MiB entry among a few small ones, made once, removed at exit.
struct BenchArchive {
  std::string dir, path;
  PakArchive archive;
  BenchArchive() {
    dir = std::filesystem::temp_directory_path().string() + "/qk-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    path = dir + "/BENCH.pak";
    std::vector<PakSourceEntry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back({"SMALL_" + std::to_string(i) + ".BIN", std::string(100, 's')});
    std::string big(kEntrySize, 0);
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 2654435761u >> 24);
    entries.push_back({"BG_BIG.BMP", big});
    ClearArchive(&archive);
    if (!WriteArchive(path.c_str(), entries) || !OpenArchive(&archive, path.c_str())) std::abort();
  }
  ~BenchArchive() {
    CloseArchive(&archive);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Where the big entry's bytes lie in the file.
  uint32_t BigOffset() const { return archive.entries[archive.entryCount - 1].offset; }
};

BenchArchive& Archive() {
  static BenchArchive a;
  return a;
}

void BM_PakReadEntry(benchmark::State& state) {
  BenchArchive& a = Archive();
  for (auto _ : state) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ReadArchiveEntry(&a.archive, "bg_big.bmp", &data, &size)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(data);
    FreeBuffer(data);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kEntrySize);
}
BENCHMARK(BM_PakReadEntry)->Unit(benchmark::kMicrosecond);

void BM_RawFileRead(benchmark::State& state) {
  BenchArchive& a = Archive();
  for (auto _ : state) {
    char* data = (char*)std::malloc(kEntrySize);
    int fd = ::open(a.path.c_str(), O_RDONLY);
    size_t got = 0;
    if (fd >= 0 && ::lseek(fd, a.BigOffset(), SEEK_SET) >= 0) {
      ssize_t n;
      while (got < kEntrySize && (n = ::read(fd, data + got, kEntrySize - got)) > 0) got += (size_t)n;
    }
    if (fd >= 0) ::close(fd);
    if (got != kEntrySize) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(data);
    std::free(data);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kEntrySize);
}
BENCHMARK(BM_RawFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
