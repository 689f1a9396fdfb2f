#pragma once
// CMangaViewSC: the scroll cache of one view, rendered tiles reused while
// the user scrolls.
#include <cstdint>

namespace neet {

class CMangaViewSC {
 public:
  CMangaViewSC() = default;
  void InitScrollCache(int n);
  void ClearScrollCache();
  void ClearScrollCache(int x, int y, int w, int h);
  // Bytes held by the filled slots.
  uint64_t Size(int* filled, int* count) const;
  CMangaViewSC(const CMangaViewSC&) = delete;
  CMangaViewSC& operator=(const CMangaViewSC&) = delete;
};

}  // namespace neet
