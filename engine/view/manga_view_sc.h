#pragma once
// CMangaViewSC: the scroll cache of one view, rendered tiles reused while
// the user scrolls.
namespace neet {

class CMangaViewSC {
 public:
  CMangaViewSC() = default;
  CMangaViewSC(const CMangaViewSC&) = delete;
  CMangaViewSC& operator=(const CMangaViewSC&) = delete;
};

}  // namespace neet
