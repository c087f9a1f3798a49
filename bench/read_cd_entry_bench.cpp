#include <benchmark/benchmark.h>

#include <string>

#include "config/site_config_file.h"
#include "platform/console/console.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "platform/fakes/scratch_directory.h"
#include "platform/posix/posix_file_system.h"

namespace tavix {
namespace {

constexpr int kCds = 999;

void WriteSite() {
  std::string bytes = "Night Owl BBS\r\n" + std::to_string(kCds) + "\r\n\r\n";
  for (int cd = 1; cd <= kCds; ++cd) {
    const std::string number = std::to_string(cd);
    bytes += "CD number " + number + "\r\nK" + number + "\r\nC:\\CDROM\\CD" + number +
             "\\EZROM.CFG\r\n>25\r\nE\r\n\r\n";
  }
  ScratchDirectory::WriteFile(kSiteConfigFile, bytes);
}

// What a run does: the header once, then every record in turn, each field read from the top.
void BM_ReadEveryCdEntry(benchmark::State& state) {
  ScratchDirectory folder;
  WriteSite();
  RecordingDisplay display;
  FakeKeyboard keyboard;
  Console console(display, keyboard);
  PosixFileSystem files;
  for (auto _ : state) {
    SiteConfigFile site(files, console);
    site.ReadSiteHeader();
    CdEntry entry;
    for (int cd = 0; cd < kCds; ++cd) {
      entry = site.ReadCdEntry();
    }
    benchmark::DoNotOptimize(entry);
  }
  state.SetItemsProcessed(state.iterations() * kCds);
}
BENCHMARK(BM_ReadEveryCdEntry)->Unit(benchmark::kMillisecond);

// The dearest single call: the last record of the file.
void BM_ReadLastCdEntry(benchmark::State& state) {
  ScratchDirectory folder;
  WriteSite();
  RecordingDisplay display;
  FakeKeyboard keyboard;
  Console console(display, keyboard);
  PosixFileSystem files;
  SiteConfigFile site(files, console);
  site.ReadSiteHeader();
  for (int cd = 0; cd < kCds - 1; ++cd) {
    site.ReadCdEntry();
  }
  for (auto _ : state) {
    SiteConfigFile last = site;  // the cursor stays on the last record
    const CdEntry entry = last.ReadCdEntry();
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(BM_ReadLastCdEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavix

BENCHMARK_MAIN();
