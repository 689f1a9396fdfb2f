/*
 * Keeps a fixed-capacity colour list in insertion order, searched linearly; Add refuses
 * duplicates, while AddForce stores them and ignores colours once full.
 */
#include "engine/image/palette.h"

namespace neet {

bool CPalette::Add(TBpp32 colour) {
  if (Index(colour) >= 0) return false;
  AddForce(colour);
  return true;
}

int CPalette::Index(TBpp32 colour) const {
  for (int i = 0; i < m_count; ++i)
    if (m_colours[i] == colour) return i;
  return -1;
}

void CPalette::AddForce(TBpp32 colour) {
  if (m_count < kCapacity) m_colours[m_count++] = colour;
}

}  // namespace neet
