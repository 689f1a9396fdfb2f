// The "key: N kB" entries of the kernel's status texts (/proc/meminfo,
// /proc/self/status) that the developer windows read: any text, any key;
// an entry read is a whole number of kilobytes.
#include "app/dev/memory_probe.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  return {"MemTotal:       16318412 kB\nMemFree:         1234 kB\nMemAvailable:    8123456 kB\n",
          "Name:\tzarnip\nVmPeak:\t  123456 kB\nVmSize:\t  120000 kB\n",
          "MemTotal: 99999999999999999999 kB\n",
          "MemTotal:\nMemAvailable:  kB\nMemFree: 12",
          ""};
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view key : {"MemTotal", "MemAvailable", "MemFree", "VmSize", ""}) {
    uint64_t bytes = 1;
    if (neet::ProcKiloBytes(text, key, bytes) && bytes % 1024 != 0) __builtin_trap();
  }
  return 0;
}
