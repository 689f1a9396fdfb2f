// The main of a fuzz target built without libFuzzer: runs the target's seeds
// once (the CTest test that keeps every target building and its seeds
// passing), or the files named on the command line (to replay what a
// fuzzer found, in a plain or sanitizer build); `--seeds FOLDER` writes the
// seeds there instead.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_target.h"

int main(int argc, char** argv) {
  int runs = 0;
  if (argc == 3 && std::string(argv[1]) == "--seeds") {
    for (const std::string& seed : neet::fuzz::FuzzSeeds()) {
      const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(runs++);
      if (!std::ofstream(path, std::ios::binary).write(seed.data(), std::streamsize(seed.size()))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
    std::printf("%d seeds written\n", runs);
    return 0;
  }
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[i]);
        return 1;
      }
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++runs;
    }
  } else {
    for (const std::string& seed : neet::fuzz::FuzzSeeds()) {
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
      ++runs;
    }
  }
  std::printf("%d inputs ran\n", runs);
  return runs > 0 ? 0 : 1;
}
