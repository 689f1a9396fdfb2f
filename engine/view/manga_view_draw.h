#pragma once
// CMangaViewDraw: composites the layer stack of the view's document.
namespace neet {

class CMangaView;

class CMangaViewDraw {
 public:
  explicit CMangaViewDraw(CMangaView* owner) : view(owner) {}
  CMangaViewDraw(const CMangaViewDraw&) = delete;
  CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
