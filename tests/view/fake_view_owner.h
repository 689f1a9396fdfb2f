#pragma once
// A view owner for view-state tests: fixed sizes and the zoom ladder of an
// engine-wide settings object (or any other ladder a test points it at).
#include <vector>

#include "engine/document/manga_system.h"
#include "engine/view/manga_view_info.h"

namespace neet {

struct FakeViewOwner : CMangaViewOwner {
  int ClientWidth() const override { return clientW; }
  int ClientHeight() const override { return clientH; }
  int ViewImageWidth() const override { return clientW; }
  int ViewImageHeight() const override { return clientH; }
  int DocWidth() const override { return docW; }
  int DocHeight() const override { return docH; }
  const std::vector<double>& ZoomLadder() const override { return *ladder; }

  int clientW = 800;
  int clientH = 600;
  int docW = 2000;
  int docH = 1500;
  CMangaSystem system;
  const std::vector<double>* ladder = &system.ZoomLadder();
};

}  // namespace neet
