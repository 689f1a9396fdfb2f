#pragma once
// Builders of PSD files byte by byte, for the tests of the PSD reader: each
// piece is written as the file format lays it out (big-endian numbers,
// 32-bit section lengths), so a test states exactly which bytes it feeds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/files/psd_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace psd_fixture {

struct Bytes {
  std::vector<uint8_t> v;

  Bytes& U8(uint32_t x) {
    v.push_back(uint8_t(x));
    return *this;
  }
  Bytes& U16(uint32_t x) { return U8(x >> 8).U8(x); }
  Bytes& U32(uint32_t x) { return U16(x >> 16).U16(x); }
  Bytes& Tag(const char* four) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(four[i]));
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes& Raw(const Bytes& bytes) { return Raw(bytes.v); }
  Bytes& Zeros(size_t n) {
    v.insert(v.end(), n, 0);
    return *this;
  }
  // A 32-bit length, then the bytes.
  Bytes& Section(const Bytes& inner) { return U32(uint32_t(inner.v.size())).Raw(inner); }
  size_t size() const { return v.size(); }
};

inline Bytes Header(uint32_t channels, uint32_t height, uint32_t width, uint32_t depth, uint32_t mode,
                    uint32_t version = 1) {
  Bytes b;
  b.Tag("8BPS").U16(version).Zeros(6).U16(channels).U32(height).U32(width).U16(depth).U16(mode);
  return b;
}

// One image resource with an empty name, its data padded to an even length.
inline Bytes Resource(uint32_t id, const Bytes& data, const char* signature = "8BIM") {
  Bytes b;
  b.Tag(signature).U16(id).U16(0).Section(data);
  if (data.size() & 1) b.U8(0);
  return b;
}

inline Bytes Resolution(uint32_t horizontal16_16, uint32_t vertical16_16) {
  Bytes d;
  d.U32(horizontal16_16).U16(1).U16(2).U32(vertical16_16).U16(1).U16(2);
  return Resource(1005, d);
}

// A raw thumbnail resource (1036 R, G, B or 1033 B, G, R) of the pixels
// given as 3 bytes each in file order, rows padded to 4 bytes.
inline Bytes RawThumbnail(uint32_t id, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                          uint32_t claimedHeight = 0) {
  const uint32_t rowBytes = (width * 24 + 31) / 32 * 4;
  Bytes d;
  d.U32(0).U32(width).U32(claimedHeight ? claimedHeight : height).U32(rowBytes).U32(rowBytes * height);
  d.U32(rowBytes * height).U16(24).U16(1);
  for (uint32_t y = 0; y < height; ++y) {
    d.v.insert(d.v.end(), pixels.begin() + y * width * 3, pixels.begin() + (y + 1) * width * 3);
    d.Zeros(rowBytes - width * 3);
  }
  return Resource(id, d);
}

// A channel's data: compression word and rows.
struct Channel {
  uint16_t id = 0;
  Bytes data;
  // The length written in the record; 0 means data's size.
  uint32_t declared = 0;
};

inline Channel RawChannel(uint16_t id, const std::vector<uint8_t>& pixels) {
  Channel c;
  c.id = id;
  c.data.U16(0).Raw(pixels);
  return c;
}

// Rows of width bytes packed with PackBits, each row on its own.
inline Channel PackedChannel(uint16_t id, const std::vector<uint8_t>& pixels, int width) {
  Channel c;
  c.id = id;
  c.data.U16(1);
  const int rows = width > 0 ? int(pixels.size()) / width : 0;
  std::vector<std::vector<uint8_t>> packed(static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    neet::CPSDUtil::PackRLE(pixels.data() + size_t(y) * size_t(width), size_t(width), packed[size_t(y)]);
    c.data.U16(uint32_t(packed[size_t(y)].size()));
  }
  for (const auto& row : packed) c.data.Raw(row);
  return c;
}

// An additional layer-information block.
inline Bytes Extra(const char* key, const Bytes& data) {
  Bytes b;
  b.Tag("8BIM").Tag(key).Section(data);
  return b;
}

// "luni" of UTF-16 code units; count may claim more units than are given.
inline Bytes Luni(const std::u16string& units, uint32_t count = 0xffffffff) {
  Bytes d;
  d.U32(count == 0xffffffff ? uint32_t(units.size()) : count);
  for (char16_t u : units) d.U16(u);
  return Extra("luni", d);
}

inline Bytes Lsct(uint32_t type, const char* key = nullptr) {
  Bytes d;
  d.U32(type);
  if (key) d.Tag("8BIM").Tag(key);
  return Extra("lsct", d);
}

struct Layer {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<Channel> channels;
  const char* signature = "8BIM";
  const char* key = "norm";
  uint8_t opacity = 255, clipping = 0, flags = 0;
  std::string sjisName;
  Bytes mask;    // mask data, without its length
  Bytes extras;  // additional blocks
  // The extra data length written; 0 means the real one.
  uint32_t declaredExtra = 0;
};

inline Bytes Record(const Layer& l) {
  Bytes b;
  b.U32(uint32_t(l.top)).U32(uint32_t(l.left)).U32(uint32_t(l.bottom)).U32(uint32_t(l.right));
  b.U16(uint32_t(l.channels.size()));
  for (const Channel& c : l.channels) b.U16(c.id).U32(c.declared ? c.declared : uint32_t(c.data.size()));
  b.Tag(l.signature).Tag(l.key).U8(l.opacity).U8(l.clipping).U8(l.flags).U8(0);
  Bytes extra;
  extra.Section(l.mask).U32(0);
  extra.U8(uint32_t(l.sjisName.size())).Raw(std::vector<uint8_t>(l.sjisName.begin(), l.sjisName.end()));
  extra.Zeros((4 - (1 + l.sjisName.size()) % 4) % 4);
  extra.Raw(l.extras);
  b.U32(l.declaredExtra ? l.declaredExtra : uint32_t(extra.size())).Raw(extra);
  return b;
}

// The whole layer and mask section, its length included.
inline Bytes LayerSection(const std::vector<Layer>& layers) {
  Bytes info;
  info.U16(uint32_t(layers.size()));
  for (const Layer& l : layers) info.Raw(Record(l));
  for (const Layer& l : layers)
    for (const Channel& c : l.channels) info.Raw(c.data);
  if (info.size() & 1) info.U8(0);
  Bytes section;
  section.Section(info).U32(0);
  Bytes b;
  b.Section(section);
  return b;
}

// A raw merged picture of the planes given.
inline Bytes RawMerged(const std::vector<std::vector<uint8_t>>& planes) {
  Bytes b;
  b.U16(0);
  for (const auto& p : planes) b.Raw(p);
  return b;
}

// A packed merged picture: every plane's rows of rowBytes packed on their own.
inline Bytes PackedMerged(const std::vector<std::vector<uint8_t>>& planes, int rowBytes) {
  Bytes counts, rows;
  for (const auto& p : planes)
    for (size_t y = 0; y * size_t(rowBytes) < p.size(); ++y) {
      std::vector<uint8_t> packed;
      neet::CPSDUtil::PackRLE(p.data() + y * size_t(rowBytes), size_t(rowBytes), packed);
      counts.U16(uint32_t(packed.size()));
      rows.Raw(packed);
    }
  Bytes b;
  b.U16(1).Raw(counts).Raw(rows);
  return b;
}

// A whole file: header, colour mode data, resources, layer section, merged
// picture. An empty layer section stands for a zero length.
inline std::vector<uint8_t> File(const Bytes& header, const Bytes& colourData, const Bytes& resources,
                                 const Bytes& layers, const Bytes& merged) {
  Bytes b;
  b.Raw(header).Section(colourData).Section(resources);
  if (layers.size() == 0)
    b.U32(0);
  else
    b.Raw(layers);
  b.Raw(merged);
  return b.v;
}

// Writes the bytes into the folder as a new file and returns the path.
// (Rewriting an existing file in place would make ext4 flush it on close,
// which slows loops over many variants tenfold.)
inline std::wstring Save(const testing_support::TempDir& dir, const std::string& name,
                         const std::vector<uint8_t>& bytes) {
  const std::string path = dir.file(name);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  testing_support::WriteFileBytes(path, bytes);
  return neet::utf8_to_unicode(path);
}

}  // namespace psd_fixture
