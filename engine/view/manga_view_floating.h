#pragma once
// CMangaViewFloating: the floating pixels of a move or transform of one view.
namespace neet {

class CMangaView;

class CMangaViewFloating {
 public:
  explicit CMangaViewFloating(CMangaView* owner) : view(owner) {}
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
