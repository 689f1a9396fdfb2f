#include "engine/draw/filter_kernels.h"

#include <algorithm>

// Runtime choice between an AVX2 and a base build of a function (GCC on x86).
// Not under the thread sanitizer: the choosing function runs while the
// program is being loaded, before the sanitizer's runtime is, and the
// instrumented call in it would end the program there.
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(__SANITIZE_THREAD__)
#define FILTER_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define FILTER_KERNEL
#endif

// The vector helpers below are private to this file, so the note that
// passing 32-byte vectors by value depends on AVX concerns no caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace neet::filter_kernels {

namespace {

// Eight lanes, read and written at any alignment.
typedef uint32_t V8 __attribute__((vector_size(32), aligned(4), may_alias));
typedef int32_t V8i __attribute__((vector_size(32)));
typedef float V8f __attribute__((vector_size(32)));
typedef uint8_t V8b __attribute__((vector_size(8)));
typedef uint8_t V32b __attribute__((vector_size(32)));
typedef uint16_t V16h __attribute__((vector_size(32), aligned(2), may_alias));
typedef uint8_t V16b __attribute__((vector_size(16)));

// Rows are only element-aligned: loads and stores go through memcpy, which
// every compiler turns into unaligned vector moves (a reference to a vector
// type may be assumed fully aligned whatever its typedef says).
inline V16h At(const uint16_t* p) {
  V16h v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(uint16_t* p, const V16h& v) { __builtin_memcpy(p, &v, sizeof v); }

// The low bytes of the eight lanes.
inline void LowBytes(uint8_t* out, const V8i& v) {
  const V32b b = reinterpret_cast<const V32b&>(v);
  const V8b low = __builtin_shufflevector(b, b, 0, 4, 8, 12, 16, 20, 24, 28);
  __builtin_memcpy(out, &low, 8);
}

// floor(n / d) lane by lane for 0 <= n < 2^31 and 0 < d < 2^31 with a
// quotient below 2^16: a single-precision quotient, off by at most one,
// corrected with the exact remainder.
// (Vectors pass by reference: the base build has no 32-byte registers.)
inline void Correct(V8i& q, const V8i& n, const V8i& d) {
  const V8i rest = n - q * d;
  q -= rest >= d;  // a true comparison is −1
  q += rest < 0;
}
inline void Quotient(V8i& q, const V8i& n, const V8i& d) {
  q = __builtin_convertvector(__builtin_convertvector(n, V8f) / __builtin_convertvector(d, V8f), V8i);
  Correct(q, n, d);
}
// The same with reciprocal = 1 / d (the product is also off by at most one).
inline void QuotientBy(V8i& q, const V8i& n, const V8i& d, const V8f& reciprocal) {
  q = __builtin_convertvector(__builtin_convertvector(n, V8f) * reciprocal, V8i);
  Correct(q, n, d);
}

inline V8 At(const uint32_t* p) {
  V8 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(uint32_t* p, const V8& v) { __builtin_memcpy(p, &v, sizeof v); }

// Elements per block: the block of out stays in the first-level cache while
// every tap is added to it.
constexpr int kBlock = 1024;

}  // namespace

FILTER_KERNEL
void ConvolveSymmetric(uint32_t* out, const uint32_t* c, ptrdiff_t stride, int count, const uint32_t* w, int radius) {
  const uint32_t w0 = w[0];
  int i = 0;
  // 32 outputs at a time stay in registers while every tap is added.
  for (; i + 32 <= count; i += 32) {
    const uint32_t* p = c + i;
    V8 a0 = At(p) * w0, a1 = At(p + 8) * w0, a2 = At(p + 16) * w0, a3 = At(p + 24) * w0;
    for (int m = 1; m <= radius; ++m) {
      const uint32_t wm = w[m];
      const uint32_t* before = p - m * stride;
      const uint32_t* after = p + m * stride;
      a0 += (At(before) + At(after)) * wm;
      a1 += (At(before + 8) + At(after + 8)) * wm;
      a2 += (At(before + 16) + At(after + 16)) * wm;
      a3 += (At(before + 24) + At(after + 24)) * wm;
    }
    Store(out + i, a0);
    Store(out + i + 8, a1);
    Store(out + i + 16, a2);
    Store(out + i + 24, a3);
  }
  for (; i + 8 <= count; i += 8) {
    const uint32_t* p = c + i;
    V8 a = At(p) * w0;
    for (int m = 1; m <= radius; ++m) a += (At(p - m * stride) + At(p + m * stride)) * w[m];
    Store(out + i, a);
  }
  for (; i < count; ++i) {
    const uint32_t* p = c + i;
    uint32_t a = p[0] * w0;
    for (int m = 1; m <= radius; ++m) a += (p[-m * stride] + p[m * stride]) * w[m];
    out[i] = a;
  }
}

// Adds the 16 lanes of part to the two 8-lane sums.
inline void Widen(V8& low, V8& high, const V16h& part) {
  typedef uint16_t V8h __attribute__((vector_size(16)));
  const V8h a = __builtin_shufflevector(part, part, 0, 1, 2, 3, 4, 5, 6, 7);
  const V8h b = __builtin_shufflevector(part, part, 8, 9, 10, 11, 12, 13, 14, 15);
  low += __builtin_convertvector(a, V8);
  high += __builtin_convertvector(b, V8);
}

FILTER_KERNEL
void ConvolveSymmetricBytes(uint32_t* out, const uint16_t* c, ptrdiff_t stride, int count, const uint32_t* w,
                            int radius) {
  int i = 0;
  // 64 outputs at a time: four 16-lane partial sums, widened into 32-bit
  // sums before they could overflow.
  for (; i + 64 <= count; i += 64) {
    const uint16_t* p = c + i;
    const uint16_t w0 = uint16_t(w[0]);
    V16h a0 = At(p) * w0, a1 = At(p + 16) * w0, a2 = At(p + 32) * w0, a3 = At(p + 48) * w0;
    uint32_t bound = 255 * w[0];  // the largest value a partial sum can hold
    V8 s[8] = {};
    for (int m = 1; m <= radius; ++m) {
      const uint32_t more = 510 * w[m];
      if (bound + more > 65535) {
        Widen(s[0], s[1], a0), Widen(s[2], s[3], a1), Widen(s[4], s[5], a2), Widen(s[6], s[7], a3);
        a0 = a1 = a2 = a3 = V16h{};
        bound = 0;
      }
      const uint16_t wm = uint16_t(w[m]);
      const uint16_t* before = p - m * stride;
      const uint16_t* after = p + m * stride;
      a0 += (At(before) + At(after)) * wm;
      a1 += (At(before + 16) + At(after + 16)) * wm;
      a2 += (At(before + 32) + At(after + 32)) * wm;
      a3 += (At(before + 48) + At(after + 48)) * wm;
      bound += more;
    }
    Widen(s[0], s[1], a0), Widen(s[2], s[3], a1), Widen(s[4], s[5], a2), Widen(s[6], s[7], a3);
    for (int k = 0; k < 8; ++k) Store(out + i + 8 * k, s[k]);
  }
  for (; i + 16 <= count; i += 16) {
    const uint16_t* p = c + i;
    V16h part = At(p) * uint16_t(w[0]);
    uint32_t bound = 255 * w[0];
    V8 low = {}, high = {};
    for (int m = 1; m <= radius; ++m) {
      const uint32_t more = 510 * w[m];
      if (bound + more > 65535) {
        Widen(low, high, part);
        part = V16h{};
        bound = 0;
      }
      part += (At(p - m * stride) + At(p + m * stride)) * uint16_t(w[m]);
      bound += more;
    }
    Widen(low, high, part);
    Store(out + i, low);
    Store(out + i + 8, high);
  }
  for (; i < count; ++i) {
    const uint16_t* p = c + i;
    uint32_t a = p[0] * w[0];
    for (int m = 1; m <= radius; ++m) a += (p[-m * stride] + p[m * stride]) * w[m];
    out[i] = a;
  }
}

void ConvolveSymmetric(uint64_t* out, const uint32_t* c, ptrdiff_t stride, int count, const uint32_t* w, int radius) {
  for (int b = 0; b < count; b += kBlock) {
    const int n = std::min(kBlock, count - b);
    uint64_t* o = out + b;
    const uint32_t* p = c + b;
    for (int i = 0; i < n; ++i) o[i] = uint64_t(p[i]) * w[0];
    for (int m = 1; m <= radius; ++m) {
      const uint64_t wm = w[m];
      const uint32_t* before = p - m * stride;
      const uint32_t* after = p + m * stride;
      for (int i = 0; i < n; ++i) o[i] += (uint64_t(before[i]) + after[i]) * wm;
    }
  }
}

FILTER_KERNEL
void ExpandAlphaWeighted(const uint8_t* pixels, int count, uint32_t* out) {
  const V8i one = {1, 1, 1, 1, 1, 1, 1, 1};
  int j = 0;
  for (; j + 2 <= count; j += 2) {
    V8b bytes;
    __builtin_memcpy(&bytes, pixels + 4 * j, 8);
    const V8i v = __builtin_convertvector(bytes, V8i);
    // {a, a, a, 1} for each of the two pixels.
    const V8i alpha = __builtin_shufflevector(v, one, 3, 3, 3, 8, 7, 7, 7, 8);
    Store(out + 4 * j, V8(v * alpha));
  }
  for (; j < count; ++j) {
    const uint32_t a = pixels[4 * j + 3];
    out[4 * j] = a * pixels[4 * j];
    out[4 * j + 1] = a * pixels[4 * j + 1];
    out[4 * j + 2] = a * pixels[4 * j + 2];
    out[4 * j + 3] = a;
  }
}

FILTER_KERNEL
void ExpandBytes(const uint8_t* bytes, int count, uint32_t* out) {
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    V8b b;
    __builtin_memcpy(&b, bytes + j, 8);
    Store(out + j, __builtin_convertvector(b, V8));
  }
  for (; j < count; ++j) out[j] = bytes[j];
}

FILTER_KERNEL
void ExpandBytes(const uint8_t* bytes, int count, uint16_t* out) {
  int j = 0;
  for (; j + 16 <= count; j += 16) {
    V16b b;
    __builtin_memcpy(&b, bytes + j, 16);
    Store(out + j, __builtin_convertvector(b, V16h));
  }
  for (; j < count; ++j) out[j] = bytes[j];
}

FILTER_KERNEL
void FinishAlphaWeighted(const uint32_t* sums, const uint32_t* weights, ptrdiff_t weightStep, uint8_t* out, int count) {
  int j = 0;
  for (; j + 2 <= count; j += 2) {
    const V8i s = V8i(At(sums + 4 * j));
    const V8i w = {int32_t(weights[j * weightStep]), int32_t(weights[(j + 1) * weightStep])};
    V8i d = __builtin_shufflevector(s, w, 3, 3, 3, 8, 7, 7, 7, 9);
    d = d < 1 ? 1 : d;  // a = 0 makes every sum 0, and 0 / 1 = 0
    V8i q;
    Quotient(q, s, d);
    LowBytes(out + 4 * j, q);
  }
  for (; j < count; ++j) {
    const uint32_t* p = sums + 4 * j;
    const uint32_t a = p[3];
    uint8_t* o = out + 4 * j;
    if (a == 0) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    o[0] = uint8_t(p[0] / a);
    o[1] = uint8_t(p[1] / a);
    o[2] = uint8_t(p[2] / a);
    o[3] = uint8_t(a / weights[j * weightStep]);
  }
}

FILTER_KERNEL
void FinishMean(const uint32_t* sums, const uint32_t* weights, ptrdiff_t weightStep, uint8_t* out, int count,
                int group) {
  const int32_t single = int32_t(weights[0]);
  const V8i constant = {single, single, single, single, single, single, single, single};
  V8i lastWeights = {};
  V8f reciprocal = {};
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    V8i w = constant;
    if (group == 4 && weightStep != 0) {
      const int32_t w0 = int32_t(weights[(j / 4) * weightStep]), w1 = int32_t(weights[(j / 4 + 1) * weightStep]);
      w = V8i{w0, w0, w0, w0, w1, w1, w1, w1};
    } else if (group == 1 && weightStep == 1) {
      w = V8i(At(weights + j));
    } else if (weightStep != 0) {
      for (int k = 0; k < 8; ++k) w[k] = int32_t(weights[((j + k) / group) * weightStep]);
    }
    w = w < 1 ? 1 : w;
    // Neighbouring pixels mostly share their weight: one reciprocal serves
    // many vectors.
    if (__builtin_memcmp(&w, &lastWeights, sizeof w) != 0) {
      lastWeights = w;
      reciprocal = 1.0f / __builtin_convertvector(w, V8f);
    }
    V8i q;
    QuotientBy(q, V8i(At(sums + j)), w, reciprocal);
    LowBytes(out + j, q);
  }
  for (; j < count; ++j) {
    const uint32_t w = weights[(j / group) * weightStep];
    out[j] = sums[j] == 0 || w == 0 ? 0 : uint8_t(sums[j] / w);
  }
}

FILTER_KERNEL
uint32_t AndAll(const uint32_t* values, int count) {
  V8 all = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
  int i = 0;
  for (; i + 8 <= count; i += 8) all &= At(values + i);
  uint32_t result = ~0u;
  for (int k = 0; k < 8; ++k) result &= all[k];
  for (; i < count; ++i) result &= values[i];
  return result;
}

FILTER_KERNEL
void OrInto(uint32_t* acc, const uint32_t* values, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) Store(acc + i, At(acc + i) | (At(values + i)));
  for (; i < count; ++i) acc[i] |= values[i];
}

FILTER_KERNEL
void RunningSums(const uint32_t* in, int entries, int channels, uint32_t* out) {
  typedef uint32_t V4 __attribute__((vector_size(16), aligned(4), may_alias));
  if (channels == 4) {
    V4 sum = {0, 0, 0, 0};
    __builtin_memcpy(out, &sum, sizeof sum);
    for (int e = 0; e < entries; ++e) {
      V4 next;
      __builtin_memcpy(&next, in + 4 * e, sizeof next);
      sum += next;
      __builtin_memcpy(out + 4 * (e + 1), &sum, sizeof sum);
    }
    return;
  }
  for (int c = 0; c < channels; ++c) out[c] = 0;
  const int n = entries * channels;
  for (int e = 0; e < n; ++e) out[e + channels] = out[e] + in[e];
}

FILTER_KERNEL
void AddScaled(uint32_t* acc, const uint32_t* src, uint32_t w, int count) {
  int i = 0;
  if (w == 1) {
    for (; i + 8 <= count; i += 8) Store(acc + i, At(acc + i) + (At(src + i)));
    for (; i < count; ++i) acc[i] += src[i];
    return;
  }
  for (; i + 8 <= count; i += 8) Store(acc + i, At(acc + i) + (At(src + i) * w));
  for (; i < count; ++i) acc[i] += src[i] * w;
}

void AddScaled(uint64_t* acc, const uint32_t* src, uint32_t w, int count) {
  for (int i = 0; i < count; ++i) acc[i] += uint64_t(src[i]) * w;
}

FILTER_KERNEL
void AddScaled(uint16_t* acc, const uint16_t* src, uint16_t w, int count) {
  int i = 0;
  if (w == 1) {
    for (; i + 16 <= count; i += 16) Store(acc + i, At(acc + i) + (At(src + i)));
    for (; i < count; ++i) acc[i] = uint16_t(acc[i] + src[i]);
    return;
  }
  for (; i + 16 <= count; i += 16) Store(acc + i, At(acc + i) + (At(src + i) * w));
  for (; i < count; ++i) acc[i] = uint16_t(acc[i] + src[i] * w);
}

FILTER_KERNEL
void AddWidened(uint32_t* acc32, const uint16_t* acc16, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    V8 low = At(acc32 + i), high = At(acc32 + i + 8);
    Widen(low, high, At(acc16 + i));
    Store(acc32 + i, low);
    Store(acc32 + i + 8, high);
  }
  for (; i < count; ++i) acc32[i] += acc16[i];
}

FILTER_KERNEL
void AddDifference(uint32_t* acc, const uint32_t* high, const uint32_t* low, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) Store(acc + i, At(acc + i) + (At(high + i) - At(low + i)));
  for (; i < count; ++i) acc[i] += high[i] - low[i];
}

}  // namespace neet::filter_kernels
