#pragma once
// CMangaViewAux: the guides painted over the canvas of one view.
namespace neet {

class CMangaView;

class CMangaViewAux {
 public:
  explicit CMangaViewAux(CMangaView* owner) : view(owner) {}
  CMangaViewAux(const CMangaViewAux&) = delete;
  CMangaViewAux& operator=(const CMangaViewAux&) = delete;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
