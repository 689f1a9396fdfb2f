// PackBits packing of PSD channel rows: one row of 32760 bytes (the widest
// canvas) of three kinds of content, noise (all literals), line art (long
// runs of paper with short strokes) and a soft gradient (pairs and short
// runs, the packer's worst case of pair splitting).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/files/psd_util.h"

namespace {

constexpr size_t kRow = 32760;

std::vector<uint8_t> Row(int kind) {
  std::vector<uint8_t> row(kRow);
  uint32_t state = 12345;
  for (size_t i = 0; i < kRow; ++i) {
    state = state * 22695477u + 1u;
    switch (kind) {
      case 0: row[i] = uint8_t(state >> 16); break;
      case 1: row[i] = (i % 700) < 6 ? uint8_t(state >> 24) : 255; break;
      default: row[i] = uint8_t(i / 2 + ((state >> 30) & 1)); break;
    }
  }
  return row;
}

void BM_PackRLE(benchmark::State& state) {
  const std::vector<uint8_t> row = Row(int(state.range(0)));
  std::vector<uint8_t> packed;
  packed.reserve(kRow * 3 / 2 + 1);
  for (auto _ : state) {
    packed.clear();
    neet::CPSDUtil::PackRLE(row, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRow));
}
BENCHMARK(BM_PackRLE)->Arg(0)->Arg(1)->Arg(2)->ArgName("noise_lineart_gradient");

void BM_UnpackRow(benchmark::State& state) {
  const std::vector<uint8_t> row = Row(int(state.range(0)));
  std::vector<uint8_t> packed;
  neet::CPSDUtil::PackRLE(row, packed);
  std::vector<uint8_t> out(kRow);
  for (auto _ : state) {
    benchmark::DoNotOptimize(neet::CPSDUtil::UnpackRow(packed.data(), packed.size(), out.data(), kRow));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRow));
}
BENCHMARK(BM_UnpackRow)->Arg(0)->Arg(1)->Arg(2)->ArgName("noise_lineart_gradient");

}  // namespace
