#pragma once
// CMangaViewFilter: the filter preview work area of one view.
namespace neet {

class CMangaView;

class CMangaViewFilter {
 public:
  explicit CMangaViewFilter(CMangaView* owner) : view(owner) {}
  CMangaViewFilter(const CMangaViewFilter&) = delete;
  CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
