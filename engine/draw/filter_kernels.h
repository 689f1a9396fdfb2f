#pragma once
// Integer array kernels of the blurs: weighted sums over whole rows of
// interleaved channel values, written so that the compiler turns them into
// vector code. On x86 each kernel is built twice, for AVX2 and for the base
// instruction set, and the faster one that the processor supports is chosen
// when the program starts.
//
// The 32-bit forms compute modulo 2^32: callers keep every true result
// below 2^32 (or use the 64-bit form), and then the results are exact even
// where intermediate differences wrap.
#include <cstddef>
#include <cstdint>

namespace neet::filter_kernels {

// out[i] = w[0] × c[i] + sum over m = 1 .. radius of w[m] × (c[i − m × stride]
// + c[i + m × stride]), for i = 0 .. count − 1. The caller provides the
// stride × radius values before and after the row.
void ConvolveSymmetric(uint32_t* out, const uint32_t* c, ptrdiff_t stride, int count, const uint32_t* w, int radius);
void ConvolveSymmetric(uint64_t* out, const uint32_t* c, ptrdiff_t stride, int count, const uint32_t* w, int radius);

// The same for values of at most 255 and weights of at most 64 (so a pair
// of taps times its weight fits 16 bits): sums of several taps are formed in
// 16-bit lanes, twice as many at a time, and widened.
void ConvolveSymmetricBytes(uint32_t* out, const uint16_t* c, ptrdiff_t stride, int count, const uint32_t* w,
                            int radius);

// acc[i] += w × src[i] for i = 0 .. count − 1.
void AddScaled(uint32_t* acc, const uint32_t* src, uint32_t w, int count);
void AddScaled(uint64_t* acc, const uint32_t* src, uint32_t w, int count);

// acc[i] += high[i] − low[i] for i = 0 .. count − 1 (modulo 2^32): the sum
// of an interval read from two running sums.
void AddDifference(uint32_t* acc, const uint32_t* high, const uint32_t* low, int count);

// acc[i] += w × src[i] in 16-bit lanes (the caller keeps every sum below
// 2^16), and acc32[i] += acc16[i].
void AddScaled(uint16_t* acc, const uint16_t* src, uint16_t w, int count);
void AddWidened(uint32_t* acc32, const uint16_t* acc16, int count);

// The values the 32-bit sums are made of: for each of the count pixels
// (4 bytes b, g, r, a in memory order) the four values a·b, a·g, a·r, a.
void ExpandAlphaWeighted(const uint8_t* pixels, int count, uint32_t* out);
// Each byte widened to one value.
void ExpandBytes(const uint8_t* bytes, int count, uint32_t* out);
void ExpandBytes(const uint8_t* bytes, int count, uint16_t* out);

// The bitwise AND of the count values (all bits set for none).
uint32_t AndAll(const uint32_t* values, int count);
// acc[i] |= values[i] for i = 0 .. count − 1.
void OrInto(uint32_t* acc, const uint32_t* values, int count);

// Running sums along a row of `entries` groups of `channels` values (1 or 4):
// out has one more group, out[0] = 0 and out[e + 1] = out[e] + in[e] per
// channel (modulo 2^32).
void RunningSums(const uint32_t* in, int entries, int channels, uint32_t* out);

// Pixels from alpha-weighted sums, four per pixel in the order
// (a·b, a·g, a·r, a), each below 2^31: pixel j gets colour channel sums / a
// and alpha a / weight[j × weightStep] (weightStep 0: one weight for all),
// or 0 when a is 0; out receives 4 bytes per pixel in memory order.
void FinishAlphaWeighted(const uint32_t* sums, const uint32_t* weights, ptrdiff_t weightStep, uint8_t* out, int count);
// Values sum / weight (sums below 2^31), one byte each; 0 for a sum of 0.
// Value j takes weight j / group × weightStep (group 1 or 4: one weight for
// the four channels of a pixel).
void FinishMean(const uint32_t* sums, const uint32_t* weights, ptrdiff_t weightStep, uint8_t* out, int count,
                int group = 1);

}  // namespace neet::filter_kernels
