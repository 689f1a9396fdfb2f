#pragma once
// CMangaViewEvent: navigation of one view (scroll, zoom, rotation).
namespace neet {

class CMangaView;

class CMangaViewEvent {
 public:
  explicit CMangaViewEvent(CMangaView* owner) : view(owner) {}
  CMangaViewEvent(const CMangaViewEvent&) = delete;
  CMangaViewEvent& operator=(const CMangaViewEvent&) = delete;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
