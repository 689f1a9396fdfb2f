#pragma once
// CPalette: a list of at most 256 colours, compared as whole 32-bit values
// (alpha included).
#include "engine/image/pixel.h"

namespace neet {

class CPalette {
 public:
  static constexpr int kCapacity = 256;

  void Clear() { m_count = 0; }
  // False when the colour is already present; otherwise appends it while
  // there is room and returns true (also when the list is full).
  bool Add(TBpp32 colour);
  // Position of the first equal colour, or −1.
  int Index(TBpp32 colour) const;
  // Appends without searching; nothing when full.
  void AddForce(TBpp32 colour);

  int Count() const { return m_count; }
  TBpp32 Color(int i) const { return m_colours[i]; }

 private:
  TBpp32 m_colours[kCapacity] = {};
  int m_count = 0;
};

}  // namespace neet
