#pragma once
// CMangaViewFilter: the filter preview work area of one view.
#include <cstdint>

namespace neet {

class CMangaView;

class CMangaViewFilter {
 public:
  explicit CMangaViewFilter(CMangaView* owner) : view(owner) {}
  CMangaViewFilter(const CMangaViewFilter&) = delete;
  CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

  // Bytes held by the work images: 65,536 per allocated 32-bit tile, 16,384
  // per 8-bit tile, 2,048 per 1-bit tile and 16,384 per tile of the mask.
  uint64_t WorkBytes() const;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
